// The frame loop: owns the scene objects, behaviours, sequences and time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runner.h"
#include "engine/scene.h"
#include "engine/sequence.h"

namespace zorvi::engine {

// Clocks of the engine. Scaled time stops while the scale is 0; unscaled
// (real) time always advances by the frame's step.
struct TimeState {
  double time = 0;
  double unscaled_time = 0;
  double delta_time = 0;
  double unscaled_delta_time = 0;
  double time_scale = 1;
  // A second factor on scaled time that the game's own scale changes do not
  // touch: the player's chosen pace of the table (1 plays the authored
  // timings exactly).
  double pace = 1;
  double max_delta_time = 1.0 / 3.0;  // longer steps are clamped
  std::uint64_t frame_count = 0;      // number of the frame being run; 0 before the first
};

// One engine per process, or per test. The most recently constructed live
// engine is Engine::current(), which the static helpers (Time, destroy,
// create_object) use.
//
// One frame, in this order:
//   1. time advances by the step (scaled by time_scale);
//   2. input events queued since the last frame are dispatched;
//   3. update phase: start() of behaviours not started yet, then update() of
//      every active and enabled behaviour, in the order they were added;
//   4. sequence phase: delayed calls due, then sequences due, in start order;
//   5. start() of what became live since the update phase, then the render
//      callback;
//   6. end-of-frame waits, in start order, then start() of what they made
//      live (the front-end draws after the frame);
//   7. destruction of what was destroyed this frame, then a requested scene
//      load (the old scene's objects are destroyed, the builder runs, the
//      scene-loaded event is raised).
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();

  // Runs one frame of `dt` real seconds.
  void frame(double dt);
  Phase phase() const { return phase_; }

  const TimeState& time() const { return time_; }
  void set_time_scale(double s);
  // Wakes `b` whenever the time scale changes (the table paused or going on).
  void wake_on_time_scale(Behaviour* b) { time_scale_followers_.add(b); }
  void set_pace(double p) { time_.pace = p > 0 ? p : 1; }
  void set_max_delta_time(double s) { time_.max_delta_time = s; }

  // Scene objects. A root object belongs to the engine, a child to its parent.
  GameObject* create(std::string name, GameObject* parent = nullptr);
  // Destroys at the end of the frame; its sequences (and its descendants')
  // end now and it reports is_destroyed() from now on.
  void destroy(GameObject* obj);
  // Destroys one component at the end of the frame (on_disable, on_destroy).
  void destroy(Component* c);
  const ObjectList& roots() const { return roots_; }
  // First active object of that name / tag, depth-first in draw order.
  GameObject* find(const std::string& name) const;
  GameObject* find_with_tag(const std::string& tag) const;
  std::vector<GameObject*> find_objects_with_tag(const std::string& tag) const;

  SceneManager& scenes() { return scenes_; }
  InputSystem& input() { return input_; }
  void push_input(InputEvent e) { input_.push(std::move(e)); }
  ApplicationState& application() { return application_; }
  // Local date and time; a SystemClock unless set (tests set a FakeClock).
  Clock& clock() { return *clock_; }
  void set_clock(std::shared_ptr<Clock> c);

  // Delayed calls by name, owned by a behaviour: `fn` runs in the sequence
  // phase of the first later frame whose scaled time has advanced by `delay`
  // (then every `repeat` seconds if repeat > 0). They keep running while the
  // behaviour is disabled or its object inactive, and end with its object.
  void invoke(Behaviour* owner, std::string name, double delay, std::function<void()> fn,
              double repeat = 0);
  // Cancels the calls of that name, or all of the owner's for an empty name.
  void cancel_invoke(Behaviour* owner, const std::string& name = {});
  bool is_invoking(const Behaviour* owner, const std::string& name = {}) const;

  void set_render_callback(std::function<void(Engine&)> fn) { render_ = std::move(fn); }

  // Headless only: advances the clocks (and the frame count) over at most
  // `max_frames` frames of step `dt` in which nothing would run, exactly as
  // that many frames would, and stops before the first frame in which
  // anything is due. A frame counts as idle when no input is queued, no
  // start() is pending, every updating behaviour says idle(), every sequence
  // waits on scaled or real seconds (no frame, end-of-frame or condition
  // wait), nothing is to be destroyed or loaded and no render callback is
  // set. Returns the number of frames skipped (0 when anything needs frames).
  std::uint64_t skip_idle_frames(double dt, std::uint64_t max_frames);
  // For a loop that sleeps between frames: the real seconds until a frame
  // can change anything, INFINITY when only input can (0 while anything
  // needs every frame). Idle as for skip_idle_frames, except that a sequence
  // waiting on a condition does not count: conditions read state that only
  // running code changes, so they are looked at again after the next input
  // or due wait.
  double seconds_until_due() const;
  // For such a loop after it slept `seconds` since its last frame (having
  // been told that nothing was due before), at a frame rate of one `step`:
  // the frames that would have run meanwhile pass by the clocks alone, as
  // skip_idle_frames passes them, except that neither a sequence waiting on
  // a condition nor what changed while the loop slept (input that woke it,
  // a behaviour that reads the wall clock) holds them: the next frame that
  // runs looks at those. Whatever falls due in the sleep runs in its own
  // frame, as it would have. Returns the real seconds left for the caller's
  // next frame: less than two steps (all of `seconds` when it is shorter).
  double pass_slept_time(double seconds, double step);

  SequenceHandle start_sequence(GameObject* owner, Sequence seq);
  std::size_t running_sequence_count() const;
  // For debugging: "object: name" of each running sequence in start order,
  // with " > inner" when it waits inside a nested one.
  std::vector<std::string> running_sequence_names() const;

  // Internal, used by the scene objects and sequences.
  void register_behaviour(Behaviour* b);
  void unregister_behaviour(Behaviour* b);
  void queue_start(Behaviour* b) { to_start_.push_back(b); }
  // A started behaviour that is live again takes its place in the update order.
  void list_for_update(Behaviour* b);
  void unlist(Behaviour* b);  // out of the update list (it sleeps)
  void stop_runner(detail::Runner* r);
  void note_end_of_frame_wait() { ++end_of_frame_waits_; }
  // A sequence now waits as `r` says: keeps the sequence phase's bound on
  // when anything can next be due up to date.
  void note_wait(const detail::Runner& r);
  ObjectList& root_list() { return roots_; }
  // Runs the destruction of everything destroyed so far (scene loads).
  void finish_destruction() { run_destruction(); }

 private:
  void resume(detail::Runner* r);
  void finish(detail::Runner* r);
  bool due(detail::Runner& r);
  void run_updates();
  void run_starts(std::size_t n);
  // Runs every start() still queued (in the render phase, and after the
  // end-of-frame waits).
  void start_before_drawing();
  bool idle_now() const;
  std::uint64_t pass_frames(double dt, std::uint64_t max_frames, bool slept);
  void run_sequences();
  void run_end_of_frame();
  std::uint64_t steps_since_wait(const detail::Runner& r) const;
  void catch_up_steps();
  void run_destruction();
  void destroy_now(GameObject* obj);
  void compact();
  void teardown();
  void run_invokes();
  void destroy_component_now(Component* c);
  template <typename Fn>
  void for_each_active(Fn&& fn) const;

  struct Invocation {
    ObjectRef<Behaviour> owner;
    const Behaviour* key;
    std::string name;
    double due;
    double repeat;
    std::uint64_t set_frame;
    std::uint64_t serial;
    std::function<void()> fn;
    bool cancelled = false;
  };

  TimeState time_;

  Wakers time_scale_followers_;
  Phase phase_ = Phase::Idle;
  ObjectList roots_;
  // The behaviours that update: live, started and not known to keep the
  // base update(), in registration order. One that stops being live leaves
  // it at its next turn; nulls are compacted at the end of the frame.
  std::vector<Behaviour*> behaviours_;
  std::uint64_t next_behaviour_serial_ = 1;
  std::size_t update_index_ = 0;  // during the update pass: the one updating
  std::size_t update_end_ = 0;    // and the end of the pass
  bool updating_ = false;
  std::vector<Behaviour*> to_start_;
  bool behaviours_dirty_ = false;
  std::deque<detail::Runner> runner_pool_;
  std::vector<detail::Runner*> free_runners_;
  std::vector<detail::Runner*> runners_;  // in start order
  bool runners_dirty_ = false;
  std::size_t end_of_frame_waits_ = 0;  // an upper bound: skip the pass at 0
  // A bound on the sequence phase: no sequence is due before these times
  // unless one waits for a frame or a condition. Made again by each full
  // pass, lowered by each new wait; a stale bound is only ever too early.
  bool frame_waits_ = true;
  double next_scaled_due_ = 0;
  double next_real_due_ = 0;
  std::uint64_t next_serial_ = 1;
  std::vector<GameObject*> pending_destroy_;
  std::vector<Component*> pending_component_destroy_;
  std::vector<Invocation> invocations_;
  std::uint64_t next_invoke_serial_ = 1;
  SceneManager scenes_;
  InputSystem input_;
  ApplicationState application_;
  std::shared_ptr<Clock> clock_;
  std::function<void(Engine&)> render_;
  Engine* previous_ = nullptr;
  bool tearing_down_ = false;
};

// Static access to the current engine's clocks.
struct Time {
  static double time();
  static double unscaled_time();
  static double delta_time();
  static double unscaled_delta_time();
  static double time_scale();
  static void set_time_scale(double s);
  static double pace();
  static void set_pace(double p);
  static std::uint64_t frame_count();
};

// Helpers on the current engine.
GameObject* create_object(std::string name, GameObject* parent = nullptr);
void destroy(GameObject* obj);
void destroy(Component* c);
GameObject* find_with_tag(const std::string& tag);
std::vector<GameObject*> find_objects_with_tag(const std::string& tag);
// The current engine's clock, or the system clock when there is no engine.
Clock& clock();

// Static access to the current engine's input.
struct Input {
  static bool back_pressed();
};

// A template is a factory that builds a ready object under a parent.
using Template = std::function<GameObject*(GameObject* parent)>;
GameObject* instantiate(const Template& tpl, GameObject* parent = nullptr);

}  // namespace zorvi::engine
