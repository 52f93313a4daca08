/*
 * Works out where a scene object stands in the world from its local values and its parent chain,
 * caching the result. Setters store a local value and call changed(), which marks the object and
 * its descendants stale; the next world query runs refresh(), which brings the ancestors up to
 * date first. That order keeps the rule that a fresh transform has only fresh ancestors, on which
 * mark_stale() relies.
 */
#include "engine/transform.h"

#include "engine/game_object.h"

namespace zorvi::engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::mark_stale() {
  stale_ = true;
  for (const auto& child : owner_->children()) child->transform().changed();
}

void Transform::refresh() const {
  if (const Transform* p = parent()) {
    p->world();
    // With a parent at x 10 scaled by 2 and no rotation, local x 3 lands at 16.
    world_position_ = p->world_position_ + p->world_rotation_ * p->world_scale_.scaled(local_position_);
    world_rotation_ = (p->world_rotation_ * local_rotation_).normalized();
    world_scale_ = p->world_scale_.scaled(local_scale_);
  } else {
    world_position_ = local_position_;
    world_rotation_ = local_rotation_;
    world_scale_ = local_scale_;
  }
  stale_ = false;
}

void Transform::set_position(Vec3 world) {
  const Transform* p = parent();
  local_position_ = p ? p->inverse_transform_point(world) : world;
  changed();
}

void Transform::set_rotation(Quat world) {
  const Transform* p = parent();
  local_rotation_ = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
  changed();
}

void Transform::rotate(Vec3 degrees) {
  local_rotation_ = (local_rotation_ * Quat::from_euler(degrees)).normalized();
  changed();
}

Vec3 Transform::transform_point(Vec3 local) const {
  return position() + rotation() * lossy_scale().scaled(local);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
  return (rotation().inverse() * (world - position())).divided(lossy_scale());
}

bool Transform::contains_point(Vec2 world) const {
  if (size_.x <= 0 || size_.y <= 0) return false;
  Vec3 local = inverse_transform_point({world.x, world.y, position().z});
  // Size 200 with pivot 0.5 spans local x from -100 to 100, edges included.
  float left = -pivot_.x * size_.x;
  float bottom = -pivot_.y * size_.y;
  return local.x >= left && local.x <= left + size_.x && local.y >= bottom &&
         local.y <= bottom + size_.y;
}

}  // namespace zorvi::engine
