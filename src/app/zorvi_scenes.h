#pragma once
// What the game's executable wires together: the scenes, the sound, and the
// start-up timing report.

#include <cstdint>
#include <memory>
#include <string>

#include "app/zorvi_options.h"
#include "engine/engine.h"

namespace zorvi::sdl {
class PictureFiles;
}

namespace zorvi::app {

// Registers the scenes, creates the scene controller and asks for the first
// scene: the table when the options name one, else the main menu. With
// autoplay the computer plays the player's seat. A table is opened only when
// the balance covers its boot, as the menu asks; otherwise nothing is loaded,
// the reason goes to stderr and the answer is false.
bool set_up_scenes(engine::Engine& engine, const Options& options);

// Why the balance does not open a table of `boot` coins; empty when it does.
std::string table_refusal(std::int64_t boot);

// Opens the audio device and installs it as the game's sound output for its
// lifetime; silent (with a log line) when there is no device.
class AudioGuard {
 public:
  AudioGuard();
  ~AudioGuard();
  AudioGuard(const AudioGuard&) = delete;
  AudioGuard& operator=(const AudioGuard&) = delete;

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};

// The desktop's mobile services (house ads, local notifications) installed
// for its lifetime: make it after the stored settings and before the engine.
// A screenshot runs without them (so a game's moments come as before, with
// no ad to wait on) unless it draws an ad (--panel interstitial|video) or
// ZORVI_SCREENSHOT_ADS=1 is set, and never reaches the desktop's
// notification service.
class MobileServicesGuard {
 public:
  explicit MobileServicesGuard(const Options& options);
  ~MobileServicesGuard();
  MobileServicesGuard(const MobileServicesGuard&) = delete;
  MobileServicesGuard& operator=(const MobileServicesGuard&) = delete;

 private:
  struct Impl;
  Impl* impl_ = nullptr;
};

// Installs the decoder of the player's own pictures for its lifetime (and,
// with a display, the desktop's file chooser); the textures draw its
// pictures (ArtTextures::set_own_pictures(files())).
class PictureGuard {
 public:
  explicit PictureGuard(bool with_chooser);
  ~PictureGuard();
  PictureGuard(const PictureGuard&) = delete;
  PictureGuard& operator=(const PictureGuard&) = delete;
  const sdl::PictureFiles* files() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Folder for pictures kept between runs ($XDG_CACHE_HOME/zorvi/pictures, an
// absolute XDG_CACHE_HOME only, or
// ~/.cache/zorvi/pictures; empty when neither is known or ZORVI_NO_CACHE is
// set), and a stamp of this build of the game.
std::string picture_cache_folder();
std::string build_stamp();
// The pictures drawn when the game was built: "pictures" beside the
// executable ("" when the executable cannot be found).
std::string built_pictures_folder();

// Whether the named moment of the game (see --moment) is happening now.
// Unknown names never happen.
class MomentWatch {
 public:
  explicit MomentWatch(std::string name) : name_(std::move(name)) {}
  bool now();

 private:
  bool tablePanelShown();
  std::string name_;
  void* subscribed_to_ = nullptr;
  bool trick_decided_ = false;
  bool asked_ = false;  // the quit question or the coins warning asked for
};

void mark_process_start();
// Writes the time from process start to now on stderr.
void report_first_frame();

}  // namespace zorvi::app
