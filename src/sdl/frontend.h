// Runs the engine in a window at the frame rate the game asks for (24 by
// default), sleeping in the event wait between frames and drawing only when
// what is seen has changed (after a second with nothing new it ticks slower
// until something changes or input arrives, and with nothing moving it
// sleeps in one go until the engine has something due, or until input, a
// signal or another thread's wake_loop()); or at virtual time offscreen, for
// screenshots.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "sdl/damage.h"
#include "sdl/draw_list.h"
#include "sdl/renderer.h"
#include "sdl/textures.h"
#include "sdl/window.h"

namespace zorvi::sdl {

struct FrameStats {
  std::uint64_t frames = 0;     // engine frames run
  std::uint64_t presented = 0;  // frames drawn and presented
  std::uint64_t partial = 0;    // of those, drawn only where they changed
  double first_present_seconds = -1;  // since the front-end began running
  // Seconds spent running engine frames, building draw lists, drawing and presenting.
  double engine_seconds = 0, list_seconds = 0, draw_seconds = 0, present_seconds = 0;
  double partial_pixels = 0;  // pixels drawn again by partial frames, in all
};

class WindowedLoop {
 public:
  WindowedLoop(engine::Engine& engine, Window& window, TextureProvider& textures);

  // Runs until the window is closed or the game asks to quit.
  void run();
  // Called once right after the first frame is presented.
  std::function<void()> on_first_present;
  const FrameStats& stats() const { return stats_; }

 private:
  void apply_application_state();
  bool step_frame(double dt, bool force_draw);
  // While the game catches up (a resumed game playing again what it had
  // shown), frames of `step` back to back, undrawn, for at most `budget`
  // real seconds: the steps of a window's frames, so that what was due in
  // one order comes in that order again.
  void catch_up(double step, double budget);

  engine::Engine& engine_;
  Window& window_;
  TextureProvider& textures_;
  SceneRenderer renderer_;
  DrawList list_;
  std::vector<DrawnItem> on_screen_;  // what the screen shows now
  std::vector<PixelRect> owed_;       // drawn with stand-in pictures: draw again
  int generation_ = -1;
  FrameStats stats_;
  std::uint64_t presented_fingerprint_ = 0;
  bool shown_ = false;
  int sleep_state_ = -1;
  int idle_frames_ = 0;
  double stats_every_ = 0;  // seconds between figures on stderr ($ZORVI_STATS); 0: none
  std::chrono::steady_clock::time_point stats_at_;
};

// Runs `seconds` of virtual time at a fixed step, then draws the frame into
// a 1920 x 1080 surface. `each_frame` runs before every frame (autoplay,
// scripted clicks).
class OffscreenRun {
 public:
  OffscreenRun(engine::Engine& engine, TextureProvider& textures, double step = 1.0 / 24.0,
               int width = static_cast<int>(kCanvasWidth), int height = static_cast<int>(kCanvasHeight));
  // The textures made with this run's renderer go before the renderer does.
  ~OffscreenRun();
  OffscreenRun(const OffscreenRun&) = delete;
  OffscreenRun& operator=(const OffscreenRun&) = delete;

  void run_for(double seconds, const std::function<void()>& each_frame = {});
  // Frames until `done` holds (checked after each frame); false after `max_seconds`.
  bool run_until(const std::function<bool()>& done, double max_seconds);
  // Draws the current scene; returns the draw list used.
  const DrawList& draw();
  void save_png(const std::string& path) { target_.save_png(path); }
  OffscreenTarget& target() { return target_; }
  const DrawList& list() const { return list_; }

 private:
  engine::Engine& engine_;
  TextureProvider& textures_;
  OffscreenTarget target_;
  SceneRenderer renderer_;
  DrawList list_;
  double step_;
};

}  // namespace zorvi::sdl
