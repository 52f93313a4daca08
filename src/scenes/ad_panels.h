#pragma once
// The mobile services in the running game: a kept root "AdCanvas" (sorted
// above the scenes, below the toast) whose host advances the installed
// services once a frame, stops the table's time while an ad covers the
// screen and gives it back when the ad closes, and, on the desktop, draws
// the house ads the services decide on:
//   - "Interstitial": over the whole window, our own advertisement of a
//     table, a theme or a reward; a countdown, then a close button at 3 s;
//   - "Video": a 5 s countdown with a bar; the close button is there from
//     the start (closing before the end earns nothing), and says so;
//   - "Banner1" / "Banner2": the two networks' strips at the top right.
// The panels only show what the services say and pass the player's close
// and click back; the services raise the events.
//
//   platform::DesktopMobileServices services(store, now, notifier);
//   platform::set_mobile_services(&services);
//   build_mobile_services(engine, &services);

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "platform/mobile_services_desktop.h"

namespace zorvi::game {

class MobileServicesHost : public engine::Behaviour {
 public:
  static constexpr const char* kRootName = "AdCanvas";
  static constexpr int kSortOrder = 900;  // above the scenes, below the toast

  // The ads the panels draw; nullptr: the host only advances and pauses.
  platform::DesktopMobileServices* desktop = nullptr;

  engine::GameObject* interstitial = nullptr;
  engine::GameObject* video = nullptr;
  engine::GameObject* banners[2] = {nullptr, nullptr};  // first network, second network

  // Whether the host holds the time scale at 0 for an ad now.
  bool pausing() const { return pausing_; }

  // Nothing for the services to do now, and a wake-up is set for when
  // there is (so that the frame loop may sleep meanwhile).
  bool idle() const override;

 protected:
  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  void pause_for_ads(bool covering);
  void draw();
  void draw_interstitial(const platform::DesktopMobileServices::OpenAd* ad);
  void draw_video(const platform::DesktopMobileServices::OpenAd* ad);
  void draw_banners();

  bool pausing_ = false;
  double resume_scale_ = 1;
  int shown_serial_ = -1;  // the ad whose texts are written
  int banner_serial_[2] = {-1, -1};
  engine::Event<const std::string&>::Token loaded_token_ = 0;
  double advanced_at_ = -1;  // the real time the services were last advanced to
  engine::SequenceHandle wake_;
  double wake_at_ = 0;       // the real time wake_ ends
};

// Builds the kept root with the host, the panels (hidden) and the local
// notifications' manager; returns the host. `desktop` may be nullptr.
MobileServicesHost* build_mobile_services(engine::Engine& engine, platform::DesktopMobileServices* desktop);

// The house ads, in turn: text-table keys of the title and the line, and
// the picture.
struct HouseAd {
  const char* title;
  const char* line;
  const char* picture;
  float width, height;  // of the picture on the full-screen ads
};
const HouseAd& house_ad(int serial);

}  // namespace zorvi::game
