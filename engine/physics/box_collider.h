#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
  Vec3 center{0.0f};  // in the node's local space
  Vec3 size{1.0f};    // full edge lengths along the node's local axes

  ColliderShape worldShape() const override;
  ColliderShape localShape() const override;

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("size", size);
    v("isTrigger", isTrigger);
  }
};

}  // namespace engine
