// Position, rotation and scale of a scene object, relative to its parent.
#pragma once

#include "engine/math.h"

namespace zorvi::engine {

class GameObject;

// World values compose the parent's: world rotation = parent rotation * local,
// world position = parent position + parent rotation * (parent scale * local
// position), world scale = product of the scales along the chain (no shear).
// UI objects also carry anchors, a pivot and a size in canvas units, kept as
// plain state for the front-end and for hit testing.
//
// World values are kept once worked out, and worked out again only after a
// change of this transform, of an ancestor's or of the parent: a query costs
// a few loads, and the values are those the formulas above give, bit for bit.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* game_object() const { return owner_; }
  Transform* parent() const;

  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    changed();
  }
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) {
    local_rotation_ = q.normalized();
    changed();
  }
  Vec3 local_euler_angles() const { return local_rotation_.to_euler(); }
  void set_local_euler_angles(Vec3 degrees) {
    local_rotation_ = Quat::from_euler(degrees);
    changed();
  }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    changed();
  }

  Vec3 position() const { return world().world_position_; }
  void set_position(Vec3 world);
  Quat rotation() const { return world().world_rotation_; }
  void set_rotation(Quat world);
  Vec3 euler_angles() const { return rotation().to_euler(); }
  void set_euler_angles(Vec3 degrees) { set_rotation(Quat::from_euler(degrees)); }
  Vec3 lossy_scale() const { return world().world_scale_; }
  // Turns about the object's own axes by the given Euler degrees.
  void rotate(Vec3 degrees);
  void translate(Vec3 world_delta) { set_position(position() + world_delta); }

  // Local point -> world point, and back.
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;

  Vec2 anchor_min() const { return anchor_min_; }
  Vec2 anchor_max() const { return anchor_max_; }
  void set_anchors(Vec2 min, Vec2 max) {
    anchor_min_ = min;
    anchor_max_ = max;
  }
  // Pivot in [0, 1] of the size; (0.5, 0.5) is the centre.
  Vec2 pivot() const { return pivot_; }
  void set_pivot(Vec2 p) { pivot_ = p; }
  Vec2 size() const { return size_; }
  void set_size(Vec2 s) { size_ = s; }
  // Whether the world point lies in the object's rectangle (size around the
  // pivot, scaled and rotated about z with the object). False for size 0.
  bool contains_point(Vec2 world) const;

 private:
  friend class GameObject;
  // Marks the world values of this transform and of its descendants stale.
  // A stale transform's descendants are all stale, so the walk stops there.
  void changed() {
    if (!stale_) mark_stale();
  }
  void mark_stale();
  const Transform& world() const {
    if (stale_) refresh();
    return *this;
  }
  void refresh() const;

  GameObject* owner_;
  mutable Vec3 world_position_{};
  mutable Quat world_rotation_{};
  mutable Vec3 world_scale_ = Vec3::one();
  mutable bool stale_ = true;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_ = Vec3::one();
  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_{};
};

}  // namespace zorvi::engine
