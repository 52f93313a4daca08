/*
 * Carries scene objects through attachment, activation, reparenting and destruction, and turns
 * each change into behaviour callbacks. An activation change runs down the tree through
 * refresh_active, which has the components go live or dead; going live hands a behaviour to the
 * engine, to be started or updated. State flags are written before the callbacks they lead to,
 * because a callback may re-enter this code and change them again, so several loops go by index
 * and test the state anew. Destruction marks the whole subtree first, which turns its weak
 * references null, while the destructors later detach sequences and behaviours from the engine.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace zorvi::engine {

// --- Object ------------------------------------------------------------------

Object::~Object() {
  if (alive_) *alive_ = false;
}

void Object::mark_destroyed() {
  destroyed_ = true;
  if (alive_) *alive_ = false;
}

// Made on first request, so an object nobody references allocates no token. One first asked for
// after destruction starts out false, so a late ObjectRef is null at once. Since the flag is
// shared, it can still be read after the object is freed.
const std::shared_ptr<bool>& Object::token() const {
  if (!alive_) alive_ = std::allocate_shared<bool>(detail::PoolAllocator<bool>{}, !destroyed_);
  return alive_;
}

// --- Component and Behaviour -------------------------------------------------

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Behaviour::update() { update_is_default_ = true; }

void Behaviour::set_enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  GameObject* go = game_object();
  // Before awake has run, or while the object is inactive, only the flag changes; go_live reads it
  // when the object next becomes active.
  if (!go || !go->active_in_hierarchy() || go->is_destroyed() || !awoken_) return;
  if (on)
    go_live();
  else
    go_dead();
}

SequenceHandle Behaviour::start_sequence(Sequence seq) {
  return game_object()->start_sequence(std::move(seq));
}

void Behaviour::invoke(std::string name, double delay, std::function<void()> fn, double repeat) {
  engine().invoke(this, std::move(name), delay, std::move(fn), repeat);
}

void Behaviour::cancel_invoke(const std::string& name) { engine().cancel_invoke(this, name); }

bool Behaviour::is_invoking(const std::string& name) const { return engine().is_invoking(this, name); }

void Behaviour::on_message(std::string name, std::function<void()> fn) {
  messages_.emplace_back(std::move(name), std::move(fn));
}

bool Behaviour::handles_message(std::string_view name) const {
  for (auto& m : messages_)
    if (m.first == name) return true;
  return false;
}

bool Behaviour::receive(std::string_view name) {
  bool any = false;
  for (std::size_t i = 0; i < messages_.size(); ++i)
    if (messages_[i].first == name) {
      // The handler is copied and the loop goes by index because a handler may call on_message,
      // which can reallocate messages_ while it runs. A matching entry counts as handled even when
      // its function is empty.
      auto fn = messages_[i].second;
      any = true;
      if (fn) fn();
    }
  return any;
}

void Wakers::add(Behaviour* b) {
  if (!b) return;
  // One pass: a behaviour mostly adds itself again each time it sleeps. A
  // reference gone dead never answers `b`; the dead ones go when one is added.
  bool dead = false;
  for (const auto& r : list_) {
    const Behaviour* x = r.get();
    if (x == b) return;
    dead = dead || !x;
  }
  if (dead) std::erase_if(list_, [](const ObjectRef<Behaviour>& r) { return !r.get(); });
  list_.emplace_back(b);
}

void Wakers::wake() const {
  // By index: a woken behaviour may add itself to another list, not this one.
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (Behaviour* b = list_[i].get()) b->wake();
}

void Behaviour::sleep() {
  if (asleep_ || is_destroyed()) return;
  asleep_ = true;
  if (listed_) engine().unlist(this);
}

void Behaviour::wake() {
  if (!asleep_) return;
  asleep_ = false;
  // A behaviour that is not live or not yet started only loses its asleep flag here; go_live
  // decides how it enters the engine.
  if (live_ && started_ && !is_destroyed()) engine().list_for_update(this);
}

void Behaviour::go_live() {
  if (live_ || is_destroyed() || !enabled_) return;
  // Set ahead of on_enable, so that a set_enabled(false) made inside that callback finds a live
  // behaviour and runs the matching on_disable.
  live_ = true;
  asleep_ = false;  // enabled again: it looks for itself
  if (!started_)
    engine().queue_start(this);
  else
    engine().list_for_update(this);
  on_enable();
}

void Behaviour::go_dead() {
  if (!live_) return;
  live_ = false;
  on_disable();
}

// --- GameObject --------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Goes over a copy, so the loop stays valid if stopping a runner alters sequences_. The owner is
  // cleared first because this object is already being torn down.
  for (detail::Runner* r : std::vector<detail::Runner*>(sequences_)) {
    r->owner = nullptr;
    engine_->stop_runner(r);
  }
  sequences_.clear();
  // Must happen in the destructor body, while the components still exist; components_ itself is
  // freed only afterwards.
  for (auto& c : components_)
    if (Behaviour* b = c->as_behaviour()) engine_->unregister_behaviour(b);
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  if (components_.empty()) components_.reserve(4);  // most objects carry one to three
  Component* raw = c.get();
  components_.push_back(std::move(c));
  Behaviour* b = raw->as_behaviour();
  if (!b) return;
  engine_->register_behaviour(b);
  if (!active_in_hierarchy_ || is_destroyed()) return;
  // Set before the call, so awake runs once even if it toggles the object's activity. It may also
  // deactivate or destroy the object, hence the second test before going live.
  b->awoken_ = true;
  b->awake();
  if (active_in_hierarchy_ && !is_destroyed()) b->go_live();
}

void GameObject::wake_on_change(Behaviour* b) {
  if (!wakers_) wakers_ = std::make_unique<Wakers>();
  wakers_->add(b);
}

void GameObject::go_live_components() {
  // The size is read again each pass because awake or on_enable may add components. One added to
  // an active object has already gone live in attach, and go_live then returns early for it.
  for (std::size_t i = 0; i < components_.size() && active_in_hierarchy_; ++i) {
    Behaviour* b = components_[i]->as_behaviour();
    if (!b || b->is_destroyed()) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      b->awake();
    }
    if (active_in_hierarchy_) b->go_live();
  }
}

void GameObject::go_dead_components() {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Behaviour* b = components_[i]->as_behaviour()) b->go_dead();
}

void GameObject::mark_destroyed_tree() {
  mark_destroyed();
  if (parent_) parent_->children_changed();
  stop_all_sequences();
  for (auto& c : components_) c->mark_destroyed();
  for (auto& ch : children_) ch->mark_destroyed_tree();
}

void GameObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  // A root has no parent to restrict it, so its own flag alone decides.
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::refresh_active(bool parent_active) {
  bool now = parent_active && active_self_;
  // An unchanged result ends the walk here. With a child switched off by its own flag,
  // reactivating the parent gives true && false, equal to the stored false, so the child's whole
  // subtree is left alone.
  if (now == active_in_hierarchy_) return;
  active_in_hierarchy_ = now;
  if (wakers_) wakers_->wake();
  if (now) {
    if (!is_destroyed()) go_live_components();
  } else {
    stop_all_sequences();
    go_dead_components();
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (active_in_hierarchy_ != now) return;  // a callback flipped us back
    children_[i]->refresh_active(now);
  }
}

ObjectList& GameObject::sibling_list() {
  return parent_ ? parent_->children_ : engine_->root_list();
}

bool GameObject::is_descendant_of(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::set_parent(GameObject* new_parent, bool keep_world) {
  if (new_parent == parent_) return;
  if (new_parent == this || (new_parent && new_parent->is_descendant_of(this))) {
    Log::error("set_parent: ", name_, " cannot go under its own descendant");
    return;
  }
  if (is_destroyed() || (new_parent && new_parent->is_destroyed())) {
    Log::warning("set_parent: ", name_, " or its new parent is destroyed");
    return;
  }
  // The world values to keep, worked out only when they are kept.
  Vec3 pos, scale;
  Quat rot;
  if (keep_world) {
    pos = transform_.position();
    rot = transform_.rotation();
    scale = transform_.lossy_scale();
  }

  // Looked for from the end: an object moved on is mostly one added last.
  auto& from = sibling_list();
  // base() of a reverse iterator points one past the element it refers to, hence the - 1: with the
  // object last of three, base() is index 3 and the result index 2.
  auto it = std::find_if(from.rbegin(), from.rend(), [this](auto& p) { return p.get() == this; }).base() - 1;
  // Ownership is taken out before the erase, which would otherwise delete this object in the
  // middle of its own method.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  if (parent_) parent_->children_changed();
  // Has to precede the next sibling_list() call, which chooses the list by parent_.
  parent_ = new_parent;
  sibling_list().push_back(std::move(self));
  if (parent_) parent_->children_changed();
  transform_.changed();  // world values now come from the new parent

  if (keep_world) {
    transform_.set_position(pos);
    transform_.set_rotation(rot);
    // The local scale is the kept world scale divided by the new parent's: 2 under a parent of
    // scale 4 becomes 0.5.
    Vec3 parent_scale = new_parent ? new_parent->transform_.lossy_scale() : Vec3::one();
    transform_.set_local_scale(scale.divided(parent_scale));
  }
  refresh_active(new_parent ? new_parent->active_in_hierarchy_ : true);
}

GameObject* GameObject::find_child(std::string_view path) const {
  // For "Panel/Title" the slash is at 5, so "Panel" is matched here and "Title" is passed on. The
  // first live child of that name settles the result: if the rest is not found under it, a later
  // sibling with the same name is not tried.
  std::size_t slash = path.find('/');
  std::string_view name = path.substr(0, slash);
  for (auto& c : children_)
    if (c->name_ == name && !c->is_destroyed())
      return slash == std::string_view::npos ? c.get() : c->find_child(path.substr(slash + 1));
  return nullptr;
}

std::size_t GameObject::sibling_index() const {
  auto& list = const_cast<GameObject*>(this)->sibling_list();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void GameObject::set_sibling_index(std::size_t to) {
  auto& list = sibling_list();
  std::size_t from = sibling_index();
  // Too large an index means the last place. The subtraction relies on the list holding at least
  // this object; on an empty list it would wrap around.
  to = std::min(to, list.size() - 1);
  if (from != to && parent_) parent_->children_changed();
  // Rotating only the span between both places keeps the others in order. In A B C D, moving index
  // 0 to 2 gives B C A D, and moving index 3 to 1 gives A D B C.
  if (from < to)
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  else if (to < from)
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

void GameObject::set_as_last_sibling() { set_sibling_index(sibling_list().size() - 1); }

std::size_t GameObject::send_message(std::string_view name) {
  if (!active_in_hierarchy_ || is_destroyed()) return 0;
  std::size_t handled = 0;
  // Counts behaviours, not handlers: two handlers of the same name on one behaviour add 1. Sizes
  // are read again each pass, as handlers may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (Behaviour* b = components_[i]->as_behaviour(); b && !b->is_destroyed())
      handled += b->receive(name) ? 1 : 0;
  for (std::size_t i = 0; i < children_.size(); ++i) handled += children_[i]->send_message(name);
  return handled;
}

SequenceHandle GameObject::start_sequence(Sequence seq) {
  return engine_->start_sequence(this, std::move(seq));
}

void GameObject::stop_all_sequences() {
  if (sequences_.empty()) return;
  for (detail::Runner* r : std::vector<detail::Runner*>(sequences_)) engine_->stop_runner(r);
}

}  // namespace zorvi::engine
