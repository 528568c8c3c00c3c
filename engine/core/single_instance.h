#pragma once
// Class-wide single instances: the first component to claim the slot keeps it;
// a later one destroys its own scene object. A slot whose object is gone reads
// empty, so a new instance can claim it.

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

template <class T>
bool ClaimSingleInstance(Ref<T>& slot, T& self) {
  if (slot && slot.get() != &self) {
    self.world().Destroy(self.object());
    return false;
  }
  slot = Ref<T>(&self);
  return true;
}

}  // namespace engine
