#include "sdl/frontend.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/application.hpp"
#include "sdl/input.hpp"

namespace zorvi::sdl {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 24;

double seconds_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

WindowedLoop::WindowedLoop(engine::Engine& engine, Window& window, TextureProvider& textures)
    : engine_(engine), window_(window), renderer_(window.renderer(), textures) {}

void WindowedLoop::apply_application_state() {
  auto& app = engine_.application();
  int never_sleep = app.sleep_timeout == engine::SleepTimeout::NeverSleep ? 1 : 0;
  if (never_sleep != sleep_state_) {
    sleep_state_ = never_sleep;
    if (never_sleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}

bool WindowedLoop::step_frame(double dt, bool force_draw) {
  engine_.frame(dt);
  ++stats_.frames;
  apply_application_state();
  list_.build(engine_, engine_.time().unscaled_time);
  if (!force_draw && shown_ && list_.fingerprint() == presented_fingerprint_) return false;
  renderer_.draw(list_, window_.mapping());
  if (!shown_) {
    window_.show();
    shown_ = true;
  }
  SDL_RenderPresent(window_.renderer());
  presented_fingerprint_ = list_.fingerprint();
  ++stats_.presented;
  return true;
}

void WindowedLoop::run() {
  InputTranslator input;
  const Clock::time_point began = Clock::now();
  Clock::time_point last = began;
  Clock::time_point next = began;
  bool redraw = true;
  while (!engine_.application().quit_requested) {
    // Sleep in the event wait until the next frame is due.
    auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    SDL_Event e;
    bool got = wait_ms > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(wait_ms)) != 0 : SDL_PollEvent(&e) != 0;
    bool quit = false;
    while (got) {
      EventResult r = input.handle(e, engine_, window_);
      if (r == EventResult::Quit) quit = true;
      if (r == EventResult::Redraw) redraw = true;
      got = SDL_PollEvent(&e) != 0;
    }
    if (quit) break;
    Clock::time_point now = Clock::now();
    if (now < next) continue;
    int fps = engine_.application().target_frame_rate;
    if (fps <= 0) fps = kDefaultFrameRate;
    auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next += step;
    if (next < now) next = now + step;  // fell behind: do not try to catch up
    bool first = !shown_;
    if (step_frame(seconds_between(last, now), redraw)) redraw = false;
    last = now;
    if (first && shown_) {
      stats_.first_present_seconds = seconds_between(began, Clock::now());
      if (on_first_present) on_first_present();
    }
  }
}

OffscreenRun::OffscreenRun(engine::Engine& engine, TextureProvider& textures, double step)
    : engine_(engine), renderer_(target_.renderer(), textures), step_(step > 0 ? step : 1.0 / 24.0) {
  engine_.set_max_delta_time(std::max(step_, 1.0 / 3.0));
}

void OffscreenRun::run_for(double seconds, const std::function<void()>& each_frame) {
  auto frames = static_cast<std::uint64_t>(std::ceil(seconds / step_ - 1e-9));
  for (std::uint64_t i = 0; i < frames && !engine_.application().quit_requested; ++i) {
    if (each_frame) each_frame();
    engine_.frame(step_);
  }
}

bool OffscreenRun::run_until(const std::function<bool()>& done, double max_seconds) {
  for (double t = 0; t < max_seconds && !engine_.application().quit_requested; t += step_) {
    engine_.frame(step_);
    if (done()) return true;
  }
  return false;
}

const DrawList& OffscreenRun::draw() {
  list_.build(engine_, engine_.time().unscaled_time);
  renderer_.draw(list_, target_.mapping());
  return list_;
}

}  // namespace zorvi::sdl
