#include "engine/transform.h"

#include "engine/game_object.h"

namespace zorvi::engine {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transform_point(local_position_) : local_position_;
}

void Transform::set_position(Vec3 world) {
  const Transform* p = parent();
  local_position_ = p ? p->inverse_transform_point(world) : world;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? (p->rotation() * local_rotation_).normalized() : local_rotation_;
}

void Transform::set_rotation(Quat world) {
  const Transform* p = parent();
  local_rotation_ = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::lossy_scale() const {
  const Transform* p = parent();
  return p ? p->lossy_scale().scaled(local_scale_) : local_scale_;
}

void Transform::rotate(Vec3 degrees) {
  local_rotation_ = (local_rotation_ * Quat::from_euler(degrees)).normalized();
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
  float left = -pivot_.x * size_.x;
  float bottom = -pivot_.y * size_.y;
  return local.x >= left && local.x <= left + size_.x && local.y >= bottom &&
         local.y <= bottom + size_.y;
}

}  // namespace zorvi::engine
