// Scene objects, their components and behaviours, and weak references.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <memory>
#include <string_view>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/pool.h"
#include "engine/sequence.h"
#include "engine/transform.h"

namespace zorvi::engine {

class Engine;
class GameObject;
class Component;

namespace detail {
struct Runner;
}

// A scene object's children (and the engine's roots) and its components.
using ObjectList = std::vector<std::unique_ptr<GameObject>, detail::PoolAllocator<std::unique_ptr<GameObject>>>;
using ComponentList = std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;

// Base of everything the scene owns. Knows whether it was destroyed and hands
// out the liveness token that ObjectRef checks.
class Object {
 public:
  ZORVI_POOLED_ALLOCATION
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // True from the moment destroy() is called on it (or on an ancestor).
  bool is_destroyed() const { return destroyed_; }

 private:
  friend class GameObject;
  friend class Engine;
  void mark_destroyed();
  template <typename T>
  friend class ObjectRef;
  const std::shared_ptr<bool>& token() const;
  mutable std::shared_ptr<bool> alive_;  // made on first ObjectRef
  bool destroyed_ = false;
};

// A weak reference to a scene object or component: get() is nullptr once the
// target is destroyed (from the destroy() call on, not only after removal).
template <typename T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* p) : ptr_(p), alive_(p ? p->token() : nullptr) {}  // NOLINT: implicit by design
  T* get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = ObjectRef(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

class Behaviour;

// Behaviours to wake (Behaviour::wake) when something they follow changes.
// Weak: a behaviour destroyed since it was added is passed over.
class Wakers {
 public:
  Wakers() = default;
  Wakers(const Wakers&) = delete;
  Wakers& operator=(const Wakers&) = delete;
  ~Wakers() { wake(); }  // what it followed is gone: each looks again
  // Adds `b` once (a second add of the same behaviour does nothing).
  void add(Behaviour* b);
  void wake() const;

 private:
  std::vector<ObjectRef<Behaviour>> list_;
};

class Component : public Object {
 public:
  GameObject* game_object() const { return owner_; }
  Transform& transform() const;
  Engine& engine() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  // This component as a behaviour, or nullptr: the runtime's own test of
  // the lifecycle, without a dynamic_cast.
  virtual Behaviour* as_behaviour() { return nullptr; }
  GameObject* owner_ = nullptr;
};

namespace detail {

// dynamic_cast<T*> of a component, answered once per (dynamic type, T): the
// answer (not a T, or where its T part lies) is kept per thread, keyed by the
// type_info of the component's dynamic type, and asked again only when the
// table of T is full. Same result as dynamic_cast, for a fraction of its cost.
struct CastEntry {
  const std::type_info* type;
  std::ptrdiff_t offset;  // of the T part from the Component part; kNotA when not a T
};
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;

template <typename T>
struct CastTable {
  static constexpr std::size_t kSize = 64;  // open addressing, kept at most three quarters full
  static inline thread_local CastEntry entries[kSize] = {};
  static inline thread_local std::size_t count = 0;
};

inline std::size_t cast_slot(const std::type_info* type, std::size_t size) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull >> 58) &
         (size - 1);
}

template <typename T>
T* component_cast(Component* c) {
  if (!c) return nullptr;
  const std::type_info* type = &typeid(*c);
  if constexpr (std::is_base_of_v<Component, T>)
    if (type == &typeid(T)) return static_cast<T*>(c);  // the exact type: the common question
  // Nothing derives from a final T: any other dynamic type is not a T.
  if constexpr (std::is_final_v<T>) return nullptr;
  using Table = CastTable<std::remove_cv_t<T>>;
  std::size_t i = cast_slot(type, Table::kSize);
  for (; Table::entries[i].type; i = (i + 1) & (Table::kSize - 1))
    if (Table::entries[i].type == type) {
      const std::ptrdiff_t off = Table::entries[i].offset;
      return off == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
    }
  T* t = dynamic_cast<T*>(c);
  if (Table::count < Table::kSize * 3 / 4) {
    ++Table::count;
    Table::entries[i] = {
        type, t ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(t)) - reinterpret_cast<char*>(c) : kNotA};
  }
  return t;
}

}  // namespace detail

// A component with the lifecycle:
//   awake      once, when the object is first active in the hierarchy (at once
//              when added to an active object);
//   on_enable  each time it becomes enabled and active in the hierarchy;
//   start      once, before its first update and before its object is next
//              drawn: at the next update phase, or, when it became live
//              later in a frame, before that frame is drawn;
//   update     each frame, while enabled and active;
//   on_disable each time it stops being enabled-and-active, and before
//              on_destroy;
//   on_destroy once, when its object is removed (only if awake ran).
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and its object active in the hierarchy, not destroyed.
  bool is_active_and_enabled() const { return live_; }

  // Starts a sequence owned by this behaviour's object.
  SequenceHandle start_sequence(Sequence seq);

  // Delayed calls by name (see Engine::invoke).
  void invoke(std::string name, double delay, std::function<void()> fn, double repeat = 0);
  void cancel_invoke(const std::string& name = {});
  bool is_invoking(const std::string& name = {}) const;

  // Handles the named message sent with GameObject::send_message.
  void on_message(std::string name, std::function<void()> fn);
  bool handles_message(std::string_view name) const;

  // Back in the frame's walk after sleep(); nothing when awake. Woken during
  // the update phase, it is updated in this phase when it comes after the
  // behaviour updating now, else from the next frame: just when it would have
  // reacted had it looked in every frame.
  void wake();
  bool asleep() const { return asleep_; }
  // What idle() answers now: for checks that nothing asleep has work to do.
  bool says_idle() const { return idle(); }

 protected:
  // Out of the frame's walk (no update(), no idle() asked, so it counts as
  // idle) until wake(), or until it is enabled and active again. For a
  // behaviour whose update() would do nothing until what it follows changes,
  // once it has asked that to wake it (a Wakers list): it then costs nothing
  // in the frames between.
  void sleep();

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update();
  virtual void on_disable() {}
  virtual void on_destroy() {}
  // Whether update() would do nothing now and go on doing nothing until
  // other code changes what it reads (time passing does not count). The
  // headless driver, when told to skip idle frames, skips a frame only while
  // every updating behaviour is idle; the default keeps the fixed step for
  // as long as this behaviour updates.
  virtual bool idle() const { return false; }

 private:
  friend class GameObject;
  friend class Engine;
  Behaviour* as_behaviour() override { return this; }
  void go_live();
  void go_dead();
  bool receive(std::string_view name);
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool update_is_default_ = false;  // set by the base update(): skip from then on
  bool listed_ = false;             // in the engine's list of what updates
  bool asleep_ = false;             // out of that list until woken
  std::uint64_t serial_ = 0;        // order of registration: the update order
};

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }

  // Activation. Deactivating ends the sequences of every object that stops
  // being active in the hierarchy and calls on_disable on its behaviours.
  void set_active(bool on);
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Hierarchy. Children are kept in sibling order (the draw order).
  GameObject* parent() const { return parent_; }
  void set_parent(GameObject* new_parent, bool keep_world = true);
  const ObjectList& children() const { return children_; }
  std::size_t child_count() const { return children_.size(); }
  // Changes whenever a child is added, removed, moved in sibling order or
  // destroyed: a layout that depends on the children compares it.
  std::uint64_t children_version() const { return children_version_; }
  // Wakes `b` whenever children_version() changes or this object becomes
  // active or inactive in the hierarchy.
  void wake_on_change(Behaviour* b);
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // A child by name, or a descendant by a path of names "Panel/Title".
  GameObject* find_child(std::string_view path) const;
  std::size_t sibling_index() const;
  void set_sibling_index(std::size_t i);
  void set_as_first_sibling() { set_sibling_index(0); }
  void set_as_last_sibling();
  bool is_descendant_of(const GameObject* ancestor) const;

  // Components.
  template <typename T, typename... Args>
  T* add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = detail::component_cast<T>(c.get()); t && !t->is_destroyed()) return t;
    return nullptr;
  }
  template <typename T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = get_component<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const {
    std::vector<T*> out;
    collect_in_children(out, include_inactive);
    return out;
  }
  const ComponentList& components() const { return components_; }

  // Calls the handlers of `name` on every behaviour of this object and its
  // active descendants (parent first, in sibling order; disabled behaviours
  // included, inactive objects skipped). Returns how many handled it.
  std::size_t send_message(std::string_view name);

  // Sequences owned by this object.
  SequenceHandle start_sequence(Sequence seq);
  void stop_all_sequences();
  std::size_t sequence_count() const { return sequences_.size(); }

  // Kept alive when a scene is replaced. Only roots are looked at: set it on
  // the root of what must survive.
  void set_dont_destroy_on_load(bool on) { dont_destroy_on_load_ = on; }
  bool dont_destroy_on_load() const { return dont_destroy_on_load_; }

 private:
  friend class Engine;
  friend class Behaviour;
  void attach(std::unique_ptr<Component> c);
  // Marks this object, its components and its descendants destroyed and
  // ends their sequences.
  void mark_destroyed_tree();
  void refresh_active(bool parent_active);
  void go_live_components();
  void go_dead_components();
  template <typename T>
  void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (auto& c : components_)
      if (auto* t = detail::component_cast<T>(c.get()); t && !t->is_destroyed()) out.push_back(t);
    for (auto& ch : children_) ch->collect_in_children(out, include_inactive);
  }
  ObjectList& sibling_list();
  void children_changed() {
    ++children_version_;
    if (wakers_) wakers_->wake();
  }

  Engine* engine_;
  std::string name_;
  std::string tag_;
  GameObject* parent_ = nullptr;
  ObjectList children_;
  ComponentList components_;
  std::vector<detail::Runner*> sequences_;
  std::uint64_t children_version_ = 0;
  std::unique_ptr<Wakers> wakers_;  // made by the first wake_on_change
  Transform transform_{this};
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool dont_destroy_on_load_ = false;
};

}  // namespace zorvi::engine
