// What a frame shows, as a flat list: one entry per visible image, label and
// particle effect of the scene, in draw order (roots in order, each tree
// depth-first in sibling order, a parent before its children). Building it
// needs no SDL, so tests can ask where things are drawn without a display,
// and its fingerprint tells the front-end whether anything changed since the
// frame it last presented.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace zorvi::sdl {

// Picture id of a plain rectangle in the image's tint (overlays, bars).
inline constexpr const char* kSolidPicture = "solid";

enum class DrawKind : std::uint8_t { Picture, Text, Particles };

struct DrawItem {
  DrawKind kind = DrawKind::Picture;
  // Corners in canvas units: bottom-left, bottom-right, top-right, top-left
  // of the object's rectangle as its world transform places it.
  std::array<engine::Vec2, 4> corners{};
  // Size of the rectangle in canvas units before rotation (for choosing the
  // pixel size of the picture).
  engine::Vec2 size{};
  engine::Color color = engine::Color::white();  // tint, alpha times the groups' alpha
  std::string picture;                           // Picture: id
  const engine::Label* label = nullptr;          // Text: the label (valid while the frame is built)
  float font_scale = 1;                          // Text: world scale applied to the font size
  float age = 0;                                 // Particles: seconds since the effect began
  std::uint64_t seed = 0;                        // Particles: varies the sparks per effect
  const engine::GameObject* object = nullptr;
  std::uint32_t nth = 0;        // which of its object's items (an object may draw an image and a label)
  std::uint64_t signature = 0;  // changes whenever anything this item shows changes

  engine::Vec2 centre() const {
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
};

class DrawList {
 public:
  // Rebuilds the list from the engine's scene. `now` is the unscaled time
  // used to age particle effects.
  void build(const engine::Engine& engine, double now);
  const std::vector<DrawItem>& items() const { return items_; }
  // Changes whenever anything drawn changes (position, picture, text, tint...).
  std::uint64_t fingerprint() const { return fingerprint_; }
  // Whether a particle effect is playing (its sparks move every frame).
  bool animating() const { return animating_; }

  // The topmost item drawn for that object (null if none).
  const DrawItem* find(const engine::GameObject* obj) const;

  // World position, rotation and scale of an object, composed the way the
  // runtime's Transform composes them.
  struct World {
    engine::Vec3 position{};
    engine::Quat rotation{};
    engine::Vec3 scale = engine::Vec3::one();
    World child(const engine::Transform& local) const;
    engine::Vec2 point(float x, float y) const;
  };

 private:
  // Walks the tree once, top-down, so each object's world values cost the
  // same however deep it sits.
  void visit(const engine::GameObject* obj, float alpha, const World& parent, bool root);
  void add_image(const engine::GameObject* obj, const engine::Image& img, float alpha, const World& w);
  void add_label(const engine::GameObject* obj, const engine::Label& label, float alpha, const World& w);
  void add_particles(const engine::GameObject* obj, const engine::ParticleEffect& fx, float alpha, const World& w);

  enum class Kind : std::uint8_t { Other, Group, Image, Label, Particles, DerivedImage, DerivedLabel };
  Kind kind_of(const engine::Component& c);
  // The next item of the list being built: a slot of the last frame's list
  // reused where there is one (its picture id keeps its memory), so that a
  // frame like the one before allocates nothing.
  DrawItem& next_item();

  struct EffectClock {
    const engine::ParticleEffect* effect;
    std::uint64_t plays;
    double started;
    bool seen;
  };
  std::vector<DrawItem> items_;
  std::size_t count_ = 0;  // items of the list being built
  std::vector<EffectClock> effects_;
  std::unordered_map<const std::type_info*, Kind> kinds_;  // by dynamic type
  // The answers last looked up, by a few bits of the type's address: most
  // components are found here without hashing.
  struct RecentKind {
    const std::type_info* type = nullptr;
    Kind kind = Kind::Other;
  };
  std::array<RecentKind, 64> recent_kinds_{};
  std::uint64_t fingerprint_ = 0;
  bool animating_ = false;
  double now_ = 0;
};

// Corners of a rectangle given in the object's local units (x, y of the
// bottom-left corner, then width and height), in world canvas units.
std::array<engine::Vec2, 4> world_corners(const engine::Transform& t, float x, float y, float w, float h);

}  // namespace zorvi::sdl
