#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
  // In the node's local space.
  Vec3 center() const { return center_; }
  void center(Vec3 c) { SetField(center_, c); }
  // Full edge lengths along the node's local axes.
  Vec3 size() const { return size_; }
  void size(Vec3 s) { SetField(size_, s); }

  ColliderShape worldShape() const override;

  template <class V>
  void Fields(V& v) {
    v("center", center_);
    v("size", size_);
    v("isTrigger", isTrigger_);
  }

private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace engine
