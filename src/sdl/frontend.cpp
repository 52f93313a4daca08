#include "sdl/frontend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/application.h"
#include "sdl/event_wait.h"
#include "sdl/input.h"

namespace zorvi::sdl {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultFrameRate = 24;
// After this many frames in a row with nothing new to show, the loop ticks
// at kIdleFrameRate until something changes or input arrives (input is
// handled at once whatever the rate).
constexpr int kIdleAfterFrames = 24;
constexpr int kIdleFrameRate = 8;

double seconds_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

}  // namespace

WindowedLoop::WindowedLoop(engine::Engine& engine, Window& window, TextureProvider& textures)
    : engine_(engine), window_(window), textures_(textures), renderer_(window.renderer(), textures) {
  window_.on_renderer_lost = [this] {
    renderer_.drop_base();
    textures_.clear();
  };
  // On only while a text field is edited (SDL turns it on at start).
  SDL_StopTextInput();
  textures_.set_target_format(window_.target_format());
  renderer_.set_target_format(window_.target_format());
  renderer_.set_target_surface(window_.surface());
}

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
  Clock::time_point t0 = Clock::now();
  engine_.frame(dt);
  Clock::time_point t1 = Clock::now();
  stats_.engine_seconds += seconds_between(t0, t1);
  ++stats_.frames;
  apply_application_state();
  follow_text_field(window_.mapping());
  list_.build(engine_, engine_.time().unscaled_time);
  if (window_.renderer_generation() != generation_) {
    generation_ = window_.renderer_generation();
    renderer_.set_target(window_.renderer());
    textures_.set_target_format(window_.target_format());
    renderer_.set_target_format(window_.target_format());
    renderer_.set_target_surface(window_.surface());
    force_draw = true;
  }
  Clock::time_point t2 = Clock::now();
  stats_.list_seconds += seconds_between(t1, t2);
  if (!force_draw && shown_ && list_.fingerprint() == presented_fingerprint_ && owed_.empty()) return false;
  const CanvasMapping& mapping = window_.mapping();
  std::vector<DrawnItem> now = summarize(list_, mapping);
  bool partial = !force_draw && shown_ && window_.partial_present();
  std::vector<PixelRect> rects;
  if (partial) {
    rects = damage(on_screen_, now);
    rects.insert(rects.end(), owed_.begin(), owed_.end());
    long long changed = 0;
    for (const PixelRect& r : rects) changed += area(r);
    // Most of the screen changed: one full frame costs less.
    if (changed * 10 > 6LL * mapping.pixel_width() * mapping.pixel_height()) partial = false;
    if (partial) stats_.partial_pixels += static_cast<double>(changed);
  }
  if (partial)
    renderer_.draw_region(list_, mapping, rects);
  else
    renderer_.draw(list_, mapping);
  // What a stand-in picture showed is drawn again in the next frame, exactly
  // or with the picture that has come meanwhile.
  owed_ = renderer_.stand_ins();
  if (!shown_) {
    window_.show();
    shown_ = true;
  }
  Clock::time_point t3 = Clock::now();
  stats_.draw_seconds += seconds_between(t2, t3);
  window_.present(partial ? &rects : nullptr);
  stats_.present_seconds += seconds_between(t3, Clock::now());
  on_screen_ = std::move(now);
  presented_fingerprint_ = list_.fingerprint();
  ++stats_.presented;
  if (partial) ++stats_.partial;
  return true;
}

void WindowedLoop::catch_up(double step, double budget) {
  const Clock::time_point from = Clock::now();
  while (engine_.application().catching_up && !engine_.application().quit_requested &&
         seconds_between(from, Clock::now()) < budget) {
    engine_.frame(step);
    ++stats_.frames;
  }
}

void WindowedLoop::run() {
  InputTranslator input;
  EventWait waiter(window_.sdl());
  const Clock::time_point began = Clock::now();
  Clock::time_point last = began;
  Clock::time_point next = began;
  std::uint64_t waits = 0;
  stats_at_ = began;
  if (const char* every = std::getenv("ZORVI_STATS")) stats_every_ = std::atof(every);
  bool redraw = true;
  bool asleep = false;  // the last frame found nothing due before `next`
  while (!engine_.application().quit_requested) {
    // Sleep until the next frame is due or input may have come.
    // Rounded up: waking early would spin through the last millisecond.
    // No frame due at all: sleep until input comes.
    const bool forever = next == Clock::time_point::max();
    const auto wait_ms = forever ? -1
                                 : std::clamp<long long>(
                                       std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count(), 0,
                                       24 * 3600 * 1000);
    SDL_Event e;
    ++waits;
    bool got = waiter.wait(static_cast<int>(wait_ms)) && SDL_PollEvent(&e) != 0;
    bool quit = false;
    bool active = false;
    bool work = false;
    while (got) {
      if (e.type == wake_event_type() && e.type != 0) {
        work = true;  // another thread left something: a frame looks
        got = SDL_PollEvent(&e) != 0;
        continue;
      }
      EventResult r = input.handle(e, engine_, window_);
      if (r == EventResult::Quit) quit = true;
      if (r == EventResult::Redraw) redraw = true;
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_KEYDOWN ||
          r == EventResult::Redraw)
        active = true;
      got = SDL_PollEvent(&e) != 0;
    }
    if (quit) break;
    Clock::time_point now = Clock::now();
    if (active) idle_frames_ = 0;
    if (engine_.input().pending() > 0 || redraw || work) next = now;  // answer input in this frame
    if (now < next) continue;
    int fps = engine_.application().target_frame_rate;
    if (fps <= 0) fps = kDefaultFrameRate;
    if (idle_frames_ >= kIdleAfterFrames) fps = std::min(fps, kIdleFrameRate);
    auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next += step;
    if (next < now) next = now + step;  // fell behind: do not try to catch up
    bool first = !shown_;
    if (stats_every_ > 0 && seconds_between(stats_at_, now) >= stats_every_) {
      std::fprintf(stderr,
                   "zorvi: %llu frames, %llu presented (%llu in part), %llu waits; ms in engine %.0f, lists %.0f, "
                   "drawing %.0f (of which %d pictures %.0f), presenting %.0f; %.0f pixels a partial frame; "
                   "longest picture wait %.1f\n",
                   static_cast<unsigned long long>(stats_.frames), static_cast<unsigned long long>(stats_.presented),
                   static_cast<unsigned long long>(stats_.partial), static_cast<unsigned long long>(waits),
                   stats_.engine_seconds * 1000, stats_.list_seconds * 1000, stats_.draw_seconds * 1000,
                   textures_.pictures_drawn(), textures_.picture_seconds() * 1000, stats_.present_seconds * 1000, stats_.partial ? stats_.partial_pixels / stats_.partial : 0.0,
                   textures_.longest_picture_wait() * 1000);
      stats_at_ = now;
    }
    // Catching up, every frame (the drawn one too) is one step of the frame
    // rate, whatever time the undrawn ones took.
    double dt = seconds_between(last, now);
    if (asleep) {
      // The frames slept through pass by the engine's clocks; what fell due
      // in them runs in its own frame.
      dt = engine_.pass_slept_time(dt, 1.0 / fps);
      asleep = false;
    }
    if (engine_.application().catching_up) {
      catch_up(1.0 / fps, 0.05);
      dt = 1.0 / fps;
      redraw = true;
      now = Clock::now();
    }
    if (step_frame(dt, redraw)) {
      waiter.presented();
      redraw = false;
      idle_frames_ = 0;
    } else {
      ++idle_frames_;
    }
    last = now;
    // Nothing new on the screen and nothing moving: no frame until the engine
    // has something due (a timed wait) or input comes.
    if (engine_.application().catching_up) {
      next = now;  // on with the catching up at once
    } else if (shown_ && owed_.empty() && !list_.animating()) {
      // Slept in one go, until the next timed wait or for ever; the frame
      // after it passes the slept time (Engine::pass_slept_time).
      const double due = engine_.seconds_until_due();
      if (std::isinf(due)) {
        next = Clock::time_point::max();
        asleep = true;
      } else if (due > 1.0 / fps) {
        next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
        asleep = true;
      }
    }
    if (first && shown_) {
      stats_.first_present_seconds = seconds_between(began, Clock::now());
      if (on_first_present) on_first_present();
    }
  }
}

OffscreenRun::OffscreenRun(engine::Engine& engine, TextureProvider& textures, double step, int width, int height)
    : engine_(engine), textures_(textures), target_(width, height), renderer_(target_.renderer(), textures), step_(step > 0 ? step : 1.0 / 24.0) {
  renderer_.set_target_surface(target_.surface());
  engine_.set_max_delta_time(std::max(step_, 1.0 / 3.0));
}

OffscreenRun::~OffscreenRun() { textures_.clear(); }

void OffscreenRun::run_for(double seconds, const std::function<void()>& each_frame) {
  auto frames = static_cast<std::uint64_t>(std::ceil(seconds / step_ - 1e-9));
  for (std::uint64_t i = 0; i < frames && !engine_.application().quit_requested; ++i) {
    if (each_frame) each_frame();
    engine_.frame(step_);
    list_.build(engine_, engine_.time().unscaled_time);  // keeps the particles' clocks as a window would
  }
}

bool OffscreenRun::run_until(const std::function<bool()>& done, double max_seconds) {
  for (double t = 0; t < max_seconds && !engine_.application().quit_requested; t += step_) {
    engine_.frame(step_);
    list_.build(engine_, engine_.time().unscaled_time);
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
