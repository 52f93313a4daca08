// Scenes: registered builders, loaded by name.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/event.h"

namespace zorvi::engine {

class Engine;

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  // Replaces any builder of that name.
  void register_scene(const std::string& name, Builder build);
  bool has_scene(const std::string& name) const { return builders_.count(name) != 0; }
  // Asks for the scene; it replaces the current one at the end of this frame
  // (after the destruction phase), or of the next frame when asked between
  // frames. The last request of a frame wins. An unknown name is logged and
  // ignored (returns false).
  bool load_scene(const std::string& name);
  const std::string& active_scene_name() const { return active_; }
  bool load_pending() const { return !pending_.empty(); }

  // Raised with the scene's name once its builder has run.
  Event<const std::string&> scene_loaded;
  // Raised with the name of the scene being left, when a load is carried
  // out and before its roots are destroyed: what is to outlive the scene can
  // still be moved out of it.
  Event<const std::string&> scene_unloading;

  // Internal: the engine calls this at the end of each frame.
  void perform_pending(Engine& engine);

 private:
  std::map<std::string, Builder> builders_;
  std::string pending_;
  std::string active_;
};

}  // namespace zorvi::engine
