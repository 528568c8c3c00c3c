/*
 * Holds a sphere's centre and radius, passes changes through SetField and offers both, with the
 * trigger flag, to field visitors.
 */
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
  // In the node's local space.
  Vec3 center() const { return center_; }
  void center(Vec3 c) { SetField(center_, c); }
  float radius() const { return radius_; }
  // The sign is not checked here; worldShape takes the absolute value.
  void radius(float r) { SetField(radius_, r); }

  ColliderShape worldShape() const override;

  template <class V>
  void Fields(V& v) {
    v("center", center_);
    v("radius", radius_);
    v("isTrigger", isTrigger_);
  }

private:
  Vec3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
