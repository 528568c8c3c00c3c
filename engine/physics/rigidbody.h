#pragma once
// Marks a scene object as a body that the game moves. There are no dynamics:
// every body is moved by setting its node's placement, which the physics
// world picks up at the next query or frame, so a kinematic body and a
// non-kinematic one behave alike. Trigger enters need no rigidbody on either
// side (see physics_world.h); the component exists so content and code can
// state how a body is meant to move.

#include "engine/core/component.h"

namespace engine {

class Rigidbody : public Component {
public:
  bool isKinematic = false;
  // Kept for content that sets it; nothing falls, so it has no effect.
  bool useGravity = true;

  template <class V>
  void Fields(V& v) {
    v("isKinematic", isKinematic);
    v("useGravity", useGravity);
  }
};

}  // namespace engine
