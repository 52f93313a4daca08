#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"

namespace zorvi::engine {
namespace {
thread_local Engine* g_current = nullptr;
// Waits compare sums of steps; this absorbs the rounding of those sums.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine() : previous_(g_current) {
  clock_ = std::make_shared<SystemClock>();
  g_current = this;
}

Engine::~Engine() {
  teardown();
  if (g_current == this) g_current = previous_;
}

Engine* Engine::current() { return g_current; }

void Engine::teardown() {
  tearing_down_ = true;
  for (detail::Runner* r : runners_) {
    r->running = false;  // nothing of ours is on the stack now
    finish(r);
  }
  invocations_.clear();
  // on_destroy may create or destroy more objects; give it a few rounds.
  for (int round = 0; round < 8 && !roots_.empty(); ++round) {
    for (auto& root : roots_) destroy(root.get());
    run_destruction();
  }
  roots_.clear();
  runners_.clear();
}

// --- objects -----------------------------------------------------------------

GameObject* Engine::create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->active_in_hierarchy_ = parent->active_in_hierarchy_;
    if (parent->is_destroyed()) raw->mark_destroyed();  // goes with its parent
    parent->children_.push_back(std::move(obj));
    parent->children_changed();
  } else {
    roots_.push_back(std::move(obj));
  }
  return raw;
}

void Engine::destroy(GameObject* obj) {
  if (!obj || obj->is_destroyed()) return;
  obj->mark_destroyed_tree();
  pending_destroy_.push_back(obj);
}

void Engine::destroy(Component* c) {
  if (!c || c->is_destroyed()) return;
  c->mark_destroyed();
  pending_component_destroy_.push_back(c);
}

void Engine::run_destruction() {
  while (!pending_destroy_.empty() || !pending_component_destroy_.empty()) {
    std::vector<Component*> components;
    components.swap(pending_component_destroy_);
    for (Component* c : components) destroy_component_now(c);
    std::vector<GameObject*> batch;
    batch.swap(pending_destroy_);
    for (GameObject* o : batch) destroy_now(o);
  }
}

void Engine::destroy_component_now(Component* c) {
  GameObject* o = c->game_object();
  if (Behaviour* b = c->as_behaviour()) {
    b->go_dead();
    if (b->awoken_) {
      b->awoken_ = false;
      b->on_destroy();
    }
    unregister_behaviour(b);
  }
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Engine::destroy_now(GameObject* obj) {
  // The tree's list is kept from one call to the next (a call made from an
  // on_destroy below takes a list of its own).
  thread_local std::vector<std::vector<GameObject*>> spare_trees;
  std::vector<GameObject*> tree;
  if (!spare_trees.empty()) {
    tree.swap(spare_trees.back());
    spare_trees.pop_back();
  }
  struct GiveBack {
    std::vector<GameObject*>& tree;
    ~GiveBack() {
      tree.clear();
      spare_trees.push_back(std::move(tree));
    }
  } give_back{tree};
  tree.push_back(obj);
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (auto& ch : tree[i]->children_) tree.push_back(ch.get());
  for (GameObject* o : tree) {
    o->stop_all_sequences();
    o->go_dead_components();
  }
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (Behaviour* b = o->components_[i]->as_behaviour(); b && b->awoken_) {
        b->awoken_ = false;
        b->on_destroy();
      }
  auto& list = obj->sibling_list();
  auto it = std::find_if(list.begin(), list.end(), [obj](auto& p) { return p.get() == obj; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> doomed = std::move(*it);
  list.erase(it);
  if (GameObject* p = obj->parent()) p->children_changed();
  doomed.reset();
}

// Visits active, live objects depth-first in draw order until fn returns true.
template <typename Fn>
void Engine::for_each_active(Fn&& fn) const {
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->active_in_hierarchy() || o->is_destroyed()) continue;
    if (fn(o)) return;
    auto& ch = o->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
  }
}

GameObject* Engine::find(const std::string& name) const {
  GameObject* found = nullptr;
  for_each_active([&](GameObject* o) { return o->name() == name && (found = o); });
  return found;
}

GameObject* Engine::find_with_tag(const std::string& tag) const {
  GameObject* found = nullptr;
  for_each_active([&](GameObject* o) { return o->tag() == tag && (found = o); });
  return found;
}

std::vector<GameObject*> Engine::find_objects_with_tag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for_each_active([&](GameObject* o) {
    if (o->tag() == tag) out.push_back(o);
    return false;
  });
  return out;
}

void Engine::set_clock(std::shared_ptr<Clock> c) {
  clock_ = c ? std::move(c) : std::make_shared<SystemClock>();
}

// --- delayed calls -----------------------------------------------------------

void Engine::invoke(Behaviour* owner, std::string name, double delay, std::function<void()> fn,
                    double repeat) {
  if (!owner || owner->is_destroyed() || !fn) return;
  invocations_.push_back({owner, owner, std::move(name), time_.time + std::max(delay, 0.0),
                          std::max(repeat, 0.0), time_.frame_count, next_invoke_serial_++,
                          std::move(fn)});
}

void Engine::cancel_invoke(Behaviour* owner, const std::string& name) {
  for (auto& inv : invocations_)
    if (inv.key == owner && (name.empty() || inv.name == name)) inv.cancelled = true;
}

bool Engine::is_invoking(const Behaviour* owner, const std::string& name) const {
  for (auto& inv : invocations_)
    if (inv.key == owner && !inv.cancelled && inv.owner && (name.empty() || inv.name == name))
      return true;
  return false;
}

void Engine::run_invokes() {
  if (invocations_.empty()) return;
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < invocations_.size(); ++i) {
    const Invocation& inv = invocations_[i];
    if (!inv.cancelled && inv.owner && inv.set_frame < time_.frame_count &&
        time_.time >= inv.due - kTimeEpsilon)
      due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
    const Invocation &x = invocations_[a], &y = invocations_[b];
    return x.due != y.due ? x.due < y.due : x.serial < y.serial;
  });
  for (std::size_t i : due) {
    Invocation& inv = invocations_[i];  // calls only append, so the index holds
    if (inv.cancelled || !inv.owner) continue;
    std::function<void()> fn = inv.fn;
    if (inv.repeat > 0) {
      inv.due += inv.repeat;
      inv.set_frame = time_.frame_count;
    } else {
      inv.cancelled = true;
    }
    fn();
  }
  std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled || !inv.owner; });
}

// --- behaviours --------------------------------------------------------------

void Engine::register_behaviour(Behaviour* b) { b->serial_ = next_behaviour_serial_++; }

void Engine::unregister_behaviour(Behaviour* b) {
  if (b->listed_) {
    for (Behaviour*& entry : behaviours_)
      if (entry == b) entry = nullptr;
    b->listed_ = false;
    behaviours_dirty_ = true;
  }
  for (auto& s : to_start_)
    if (s == b) s = nullptr;
}

void Engine::unlist(Behaviour* b) {
  for (Behaviour*& entry : behaviours_)
    if (entry == b) {
      entry = nullptr;
      break;
    }
  b->listed_ = false;
  behaviours_dirty_ = true;
}

void Engine::list_for_update(Behaviour* b) {
  if (b->listed_ || b->update_is_default_ || b->asleep_) return;
  // After the last listed behaviour registered before it.
  std::size_t at = behaviours_.size();
  while (at > 0 && (!behaviours_[at - 1] || behaviours_[at - 1]->serial_ > b->serial_)) --at;
  behaviours_.insert(behaviours_.begin() + static_cast<std::ptrdiff_t>(at), b);
  b->listed_ = true;
  if (updating_) {
    // As with one list of every behaviour: one that comes after the one
    // updating now is updated in this pass, one before it from the next.
    if (at <= update_index_) ++update_index_;
    ++update_end_;
  }
}

// The first `n` start()s queued, in the order their behaviours became live;
// those queued meanwhile wait for the next call.
void Engine::run_starts(std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = to_start_[i];
    if (!b || !b->live_ || b->started_ || b->is_destroyed()) continue;
    b->started_ = true;
    list_for_update(b);
    b->start();
  }
  to_start_.erase(to_start_.begin(), to_start_.begin() + static_cast<std::ptrdiff_t>(n));
}

void Engine::start_before_drawing() {
  // A start() that makes more behaviours live starts those too.
  while (!to_start_.empty()) run_starts(to_start_.size());
}

void Engine::run_updates() {
  run_starts(to_start_.size());

  updating_ = true;
  update_end_ = behaviours_.size();
  for (update_index_ = 0; update_index_ < update_end_; ++update_index_) {
    Behaviour* b = behaviours_[update_index_];
    if (!b) continue;
    if (!b->live_) {
      // Out of the list until it is live again.
      behaviours_[update_index_] = nullptr;
      b->listed_ = false;
      behaviours_dirty_ = true;
      continue;
    }
    if (b->is_destroyed()) continue;
    b->update();
    // The base update() marks a behaviour that does not override it: it
    // leaves the list for good.
    if (b->update_is_default_ && b->listed_) {
      for (std::size_t k = update_index_; k < behaviours_.size(); ++k)
        if (behaviours_[k] == b) {
          behaviours_[k] = nullptr;
          break;
        }
      b->listed_ = false;
      behaviours_dirty_ = true;
    }
  }
  updating_ = false;
}

bool Engine::idle_now() const {
  if (phase_ != Phase::Idle || tearing_down_ || render_ || input_.pending() != 0) return false;
  if (!pending_destroy_.empty() || !pending_component_destroy_.empty() || scenes_.load_pending()) return false;
  for (const Behaviour* b : to_start_)
    if (b && b->live_ && !b->started_ && !b->is_destroyed()) return false;
  for (const Behaviour* b : behaviours_)
    if (b && b->live_ && b->started_ && !b->is_destroyed() && !b->idle()) return false;
  return true;
}

double Engine::seconds_until_due() const {
  using detail::WaitKind;
  if (!idle_now()) return 0;
  double due = INFINITY;
  const double scale = time_.time_scale;
  auto scaled = [&](double at) {
    if (scale > 0) due = std::min(due, std::max(0.0, (at - time_.time) / scale));
  };
  for (const detail::Runner* r : runners_) {
    if (!r->active) continue;
    if (r->wait == WaitKind::ScaledTime)
      scaled(r->deadline);
    else if (r->wait == WaitKind::RealTime)
      due = std::min(due, std::max(0.0, r->deadline - time_.unscaled_time));
    else if (r->wait != WaitKind::Condition)
      return 0;  // a frame or end-of-frame wait
  }
  for (const Invocation& inv : invocations_)
    if (!inv.cancelled && inv.owner) scaled(inv.due);
  return due;
}

std::uint64_t Engine::skip_idle_frames(double dt, std::uint64_t max_frames) {
  return pass_frames(dt, max_frames, /*slept=*/false);
}

double Engine::pass_slept_time(double seconds, double step) {
  if (!(seconds > 0)) return 0;
  if (!(step > 0)) return seconds;
  step = std::min(step, time_.max_delta_time);
  // Left for the frame the caller runs next: at least one step, less than
  // two. Frames that must run in the sleep are few (one for each thing that
  // fell due while the sleeper overslept); past kMaxRun the rest is left to
  // the caller's frame, which clamps it, as after any long stall.
  constexpr int kMaxRun = 48;
  int run = 0;
  while (seconds >= 2 * step - kTimeEpsilon && phase_ == Phase::Idle && !tearing_down_ &&
         !application_.quit_requested && run < kMaxRun) {
    const auto whole = static_cast<std::uint64_t>(std::floor(seconds / step + kTimeEpsilon));
    // Until a frame runs here, nothing has run since the loop was told
    // that nothing was due: only the due times can hold the clocks. After
    // one has run, the frames pass as any idle frames do.
    const std::uint64_t passed = pass_frames(step, whole - 1, /*slept=*/run == 0);
    seconds -= static_cast<double>(passed) * step;
    if (seconds < 2 * step - kTimeEpsilon || input_.pending() != 0) break;
    // Something fell due before the end of the sleep (the sleeper woke
    // late): its frame runs, undrawn, and the rest is passed again.
    frame(step);
    seconds -= step;
    ++run;
  }
  return std::max(seconds, 0.0);
}

std::uint64_t Engine::pass_frames(double dt, std::uint64_t max_frames, bool slept) {
  if (max_frames == 0) return 0;
  using detail::WaitKind;
  // The first moments at which something is due: nothing runs before.
  if (!(dt >= 0)) dt = 0;
  dt = std::min(dt, time_.max_delta_time);
  const double delta = dt * time_.time_scale * time_.pace;
  double scaled = INFINITY, real = INFINITY;
  // The last frame that may pass: the tweens' passive moments end there.
  std::uint64_t last_frame = UINT64_MAX;
  bool steps = false;
  for (const detail::Runner* r : runners_) {
    if (!r->active) continue;
    if (r->wait == WaitKind::ScaledTime)
      scaled = std::min(scaled, r->deadline);
    else if (r->wait == WaitKind::RealTime)
      real = std::min(real, r->deadline);
    else if (r->wait == WaitKind::Steps && !r->running && r->steps_delta == delta) {
      last_frame = std::min(last_frame, r->steps_last_frame);
      steps = true;
    } else if (slept && r->wait == WaitKind::Condition)
      continue;  // looked at in the first frame after the sleep
    else
      return 0;  // a frame, end-of-frame or condition wait, or a tween worked out for another frame time
  }
  if (last_frame <= time_.frame_count) return 0;
  // The state a sleeper left was idle, and nothing has run since: what
  // says otherwise now (input that woke it, a behaviour that reads the
  // wall clock) is for the frame after the sleep.
  if (slept && (phase_ != Phase::Idle || tearing_down_ || render_)) return 0;
  for (const Invocation& inv : invocations_)
    if (!inv.cancelled && inv.owner) scaled = std::min(scaled, inv.due);
  // Most frames that run have something due at the next step: found from
  // the clocks, before the walk over the behaviours.
  if (time_.time + delta >= scaled - kTimeEpsilon || time_.unscaled_time + dt >= real - kTimeEpsilon) return 0;
  if (!slept && !idle_now()) return 0;
  // The clocks move exactly as frame() moves them, one step at a time.
  std::uint64_t skipped = 0;
  while (skipped < max_frames && time_.frame_count < last_frame) {
    const double next_time = time_.time + delta;
    const double next_unscaled = time_.unscaled_time + dt;
    if (next_time >= scaled - kTimeEpsilon || next_unscaled >= real - kTimeEpsilon) break;
    ++time_.frame_count;
    time_.unscaled_delta_time = dt;
    time_.delta_time = delta;
    time_.unscaled_time = next_unscaled;
    time_.time = next_time;
    ++skipped;
  }
  if (skipped != 0 && steps) catch_up_steps();
  return skipped;
}

std::uint64_t Engine::steps_since_wait(const detail::Runner& r) const {
  const std::uint64_t first = detail::first_end_of_frame(r);
  return time_.frame_count >= first ? time_.frame_count - first + 1 : 0;
}

// The end of the last frame passed over, for the tweens alone: each is
// resumed once with the moments it missed, so that what they set is what
// the frames would have left. They only step: none may end here.
void Engine::catch_up_steps() {
  phase_ = Phase::EndOfFrame;
  const std::size_t n = runners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::Runner* r = runners_[i];
    if (!r->active || r->running || r->wait != detail::WaitKind::Steps) continue;
    const std::uint64_t due = steps_since_wait(*r);
    if (due == 0) continue;
    r->steps_due = due;
    resume(r);
    if (!r->active || r->wait != detail::WaitKind::Steps)
      Log::error("a sequence waiting on frame_steps did more than step in frames passed over: ", r->root.promise().name);
  }
  phase_ = Phase::Idle;
}

// --- sequences ---------------------------------------------------------------

SequenceHandle Engine::start_sequence(GameObject* owner, Sequence seq) {
  if (!seq.valid()) return {};
  if (!owner || owner->is_destroyed() || !owner->active_in_hierarchy() || tearing_down_) {
    Log::warning("sequence '", seq.name(), "' not started: its object is inactive or destroyed");
    return {};
  }
  detail::Runner* r;
  if (!free_runners_.empty()) {
    r = free_runners_.back();
    free_runners_.pop_back();
  } else {
    r = &runner_pool_.emplace_back();
  }
  *r = detail::Runner{};
  r->engine = this;
  r->owner = owner;
  r->root = seq.release();
  r->leaf = r->root;
  r->serial = next_serial_++;
  r->active = true;
  r->root.promise().runner = r;
  runners_.push_back(r);
  owner->sequences_.push_back(r);
  std::uint64_t serial = r->serial;
  resume(r);
  return {r, serial};
}

void Engine::resume(detail::Runner* r) {
  r->running = true;
  r->wait = detail::WaitKind::None;
  r->condition = nullptr;
  r->leaf.resume();
  r->running = false;
  if (r->failed || r->root.done() || r->stop_requested) finish(r);
}

void Engine::stop_runner(detail::Runner* r) { finish(r); }

void Engine::finish(detail::Runner* r) {
  if (!r->active) return;
  if (r->running) {
    r->stop_requested = true;
    return;
  }
  r->active = false;
  if (GameObject* o = r->owner) {
    auto& list = o->sequences_;
    auto it = std::find(list.begin(), list.end(), r);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  }
  r->owner = nullptr;
  r->condition = nullptr;
  r->leaf = nullptr;
  Sequence::Handle h = std::exchange(r->root, nullptr);
  runners_dirty_ = true;
  h.destroy();
}

std::size_t Engine::running_sequence_count() const {
  return static_cast<std::size_t>(
      std::count_if(runners_.begin(), runners_.end(), [](auto* r) { return r->active; }));
}

std::vector<std::string> Engine::running_sequence_names() const {
  std::vector<std::string> out;
  for (const detail::Runner* r : runners_) {
    if (!r->active) continue;
    std::string s = (r->owner ? r->owner->name() : std::string("?")) + ": " + r->root.promise().name;
    if (r->leaf && r->leaf != r->root) s += " > " + r->leaf.promise().name;
    out.push_back(std::move(s));
  }
  return out;
}

bool Engine::due(detail::Runner& r) {
  using detail::WaitKind;
  if (r.wait_frame >= time_.frame_count) return false;
  switch (r.wait) {
    case WaitKind::Frame:
      return true;
    case WaitKind::ScaledTime:
      return time_.time >= r.deadline - kTimeEpsilon;
    case WaitKind::RealTime:
      return time_.unscaled_time >= r.deadline - kTimeEpsilon;
    case WaitKind::Condition:
      return !r.condition || r.condition();
    default:
      return false;
  }
}

void Engine::note_wait(const detail::Runner& r) {
  using detail::WaitKind;
  switch (r.wait) {
    case WaitKind::ScaledTime: next_scaled_due_ = std::min(next_scaled_due_, r.deadline); break;
    case WaitKind::RealTime: next_real_due_ = std::min(next_real_due_, r.deadline); break;
    case WaitKind::EndOfFrame:
    case WaitKind::Steps: break;  // the end-of-frame pass has its own count
    default: frame_waits_ = true; break;
  }
}

void Engine::run_sequences() {
  // Nothing can be due yet: the pass would look at every sequence for nothing.
  if (!frame_waits_ && time_.time < next_scaled_due_ - kTimeEpsilon &&
      time_.unscaled_time < next_real_due_ - kTimeEpsilon)
    return;
  frame_waits_ = false;
  next_scaled_due_ = INFINITY;
  next_real_due_ = INFINITY;
  std::size_t n = runners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::Runner* r = runners_[i];
    if (!r->active) continue;
    if (!r->running && due(*r)) {
      resume(r);  // a new wait of it is noted as it suspends
      continue;
    }
    note_wait(*r);
  }
}

void Engine::run_end_of_frame() {
  if (end_of_frame_waits_ == 0) return;
  end_of_frame_waits_ = 0;  // waits made during the pass count again
  std::size_t n = runners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    detail::Runner* r = runners_[i];
    if (!r->active || r->running) continue;
    if (r->wait != detail::WaitKind::EndOfFrame && r->wait != detail::WaitKind::Steps) continue;
    bool earlier = r->wait_frame < time_.frame_count ||
                   (r->wait_frame == time_.frame_count && r->wait_phase < Phase::EndOfFrame);
    if (!earlier) continue;
    if (r->wait == detail::WaitKind::Steps) r->steps_due = steps_since_wait(*r);
    resume(r);
  }
}

// --- the frame ---------------------------------------------------------------

void Engine::compact() {
  if (behaviours_dirty_) {
    std::size_t out = 0;
    for (Behaviour* b : behaviours_)
      if (b) behaviours_[out++] = b;
    behaviours_.resize(out);
    behaviours_dirty_ = false;
  }
  if (runners_dirty_) {
    std::size_t out = 0;
    for (detail::Runner* r : runners_) {
      if (r->active)
        runners_[out++] = r;
      else
        free_runners_.push_back(r);
    }
    runners_.resize(out);
    runners_dirty_ = false;
  }
}

void Engine::set_time_scale(double s) {
  const double scale = s < 0 ? 0 : s;
  if (scale == time_.time_scale) return;
  time_.time_scale = scale;
  time_scale_followers_.wake();
}

void Engine::frame(double dt) {
  if (phase_ != Phase::Idle) {
    Log::error("Engine::frame called from inside a frame; ignored");
    return;
  }
  if (!(dt >= 0)) dt = 0;
  dt = std::min(dt, time_.max_delta_time);
  ++time_.frame_count;
  time_.unscaled_delta_time = dt;
  time_.delta_time = dt * time_.time_scale * time_.pace;
  time_.unscaled_time += dt;
  time_.time += time_.delta_time;

  phase_ = Phase::Input;
  input_.dispatch(*this);
  phase_ = Phase::Update;
  run_updates();
  phase_ = Phase::Sequences;
  run_invokes();
  run_sequences();
  phase_ = Phase::Render;
  // What became live since the update phase (shown by an update, a
  // sequence, a tween's end) starts before it is drawn: nothing is drawn as
  // authored before its start() has run (a label's language). Its first
  // update() comes in the next frame, as before.
  start_before_drawing();
  if (render_) render_(*this);
  phase_ = Phase::EndOfFrame;
  run_end_of_frame();
  start_before_drawing();  // the front-end draws after the frame
  phase_ = Phase::Destruction;
  run_destruction();
  scenes_.perform_pending(*this);
  compact();
  phase_ = Phase::Idle;
}

// --- static helpers ----------------------------------------------------------

namespace {
const TimeState* time_state() {
  Engine* e = Engine::current();
  return e ? &e->time() : nullptr;
}
}  // namespace

// One look-up of the current engine each (the tweens ask in every step).
double Time::time() {
  const TimeState* t = time_state();
  return t ? t->time : 0;
}
double Time::unscaled_time() {
  const TimeState* t = time_state();
  return t ? t->unscaled_time : 0;
}
double Time::delta_time() {
  const TimeState* t = time_state();
  return t ? t->delta_time : 0;
}
double Time::unscaled_delta_time() {
  const TimeState* t = time_state();
  return t ? t->unscaled_delta_time : 0;
}
double Time::time_scale() {
  const TimeState* t = time_state();
  return t ? t->time_scale : 1;
}
double Time::pace() {
  const TimeState* t = time_state();
  return t ? t->pace : 1;
}
void Time::set_pace(double p) {
  if (Engine* e = Engine::current()) e->set_pace(p);
}
void Time::set_time_scale(double s) {
  if (Engine* e = Engine::current()) e->set_time_scale(s);
}
std::uint64_t Time::frame_count() {
  const TimeState* t = time_state();
  return t ? t->frame_count : 0;
}

GameObject* create_object(std::string name, GameObject* parent) {
  Engine* e = parent ? &parent->engine() : Engine::current();
  return e ? e->create(std::move(name), parent) : nullptr;
}

void destroy(GameObject* obj) {
  if (obj) obj->engine().destroy(obj);
}

void destroy(Component* c) {
  if (c && c->game_object()) c->engine().destroy(c);
}

GameObject* find_with_tag(const std::string& tag) {
  Engine* e = Engine::current();
  return e ? e->find_with_tag(tag) : nullptr;
}

std::vector<GameObject*> find_objects_with_tag(const std::string& tag) {
  Engine* e = Engine::current();
  return e ? e->find_objects_with_tag(tag) : std::vector<GameObject*>{};
}

Clock& clock() {
  static SystemClock system;
  Engine* e = Engine::current();
  return e ? e->clock() : system;
}

bool Input::back_pressed() {
  Engine* e = Engine::current();
  return e && e->input().back_pressed(e->time().frame_count);
}

namespace {
ApplicationState* app() {
  static thread_local ApplicationState fallback;
  Engine* e = Engine::current();
  return e ? &e->application() : &fallback;
}
}  // namespace

void ApplicationState::set_close_handler(const void* owner, std::function<bool()> handler) {
  close_owner = owner;
  close_handler = std::move(handler);
}

void ApplicationState::clear_close_handler(const void* owner) {
  if (close_owner != owner) return;
  close_owner = nullptr;
  close_handler = nullptr;
}

bool ApplicationState::request_close() {
  // A copy: the handler may clear or replace itself while it runs.
  const std::function<bool()> handler = close_handler;
  if (handler && handler()) return false;
  quit_requested = true;
  return true;
}

void Application::quit() { app()->quit_requested = true; }
bool Application::request_close() { return app()->request_close(); }
bool Application::quit_requested() { return app()->quit_requested; }
void Application::set_target_frame_rate(int fps) { app()->target_frame_rate = fps; }
int Application::target_frame_rate() { return app()->target_frame_rate; }
void Application::set_sleep_timeout(SleepTimeout t) { app()->sleep_timeout = t; }
SleepTimeout Application::sleep_timeout() { return app()->sleep_timeout; }
void Application::set_multi_touch(bool on) { app()->multi_touch = on; }
bool Application::multi_touch() { return app()->multi_touch; }

GameObject* instantiate(const Template& tpl, GameObject* parent) {
  if (!tpl) {
    Log::error("instantiate: empty template");
    return nullptr;
  }
  return tpl(parent);
}

}  // namespace zorvi::engine
