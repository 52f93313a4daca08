#include "engine/scene.h"

#include "engine/engine.h"

#include "engine/log.h"

namespace zorvi::engine {

void SceneManager::register_scene(const std::string& name, Builder build) {
  builders_[name] = std::move(build);
}

bool SceneManager::load_scene(const std::string& name) {
  if (!has_scene(name)) {
    Log::error("load_scene: no scene named '", name, "'");
    return false;
  }
  pending_ = name;
  return true;
}

void SceneManager::perform_pending(Engine& engine) {
  if (pending_.empty()) return;
  std::string name = std::move(pending_);
  pending_.clear();
  scene_unloading.raise(active_);
  std::vector<GameObject*> doomed;
  for (auto& root : engine.roots())
    if (!root->dont_destroy_on_load()) doomed.push_back(root.get());
  for (GameObject* o : doomed) engine.destroy(o);
  engine.finish_destruction();
  active_ = name;
  // A scene's pace is its own: each starts at the authored timings.
  engine.set_pace(1);
  Builder build = builders_[name];  // a copy: the builder may register scenes
  build(engine);
  scene_loaded.raise(active_);
}

}  // namespace zorvi::engine
