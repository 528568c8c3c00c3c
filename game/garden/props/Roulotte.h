#pragma once
// The caravan prop. Before its first frame its look takes the family
// texture: the renderers below `model` (or its own object) that draw
// `material` get their own copy of it with textureFamily as main texture
// (content materials are shared and read-only). Its other settings are
// kept for the rest of the kit and drive nothing here.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class Roulotte : public engine::Component {
public:
  static inline int hourStart = 8;
  static inline int hourEnd = 22;
  static constexpr float vitesse = 1.0f / 30.0f;

  bool dayTime = false;
  engine::Ref<engine::SceneObject> model;
  engine::Ref<engine::SceneObject> startPosition;
  engine::Ref<engine::SceneObject> endPosition;
  engine::Ref<engine::SceneObject> axe1;
  engine::Ref<engine::SceneObject> axe2;
  float ratio = 0.1f;
  const engine::Texture* textureFamily = nullptr;
  const engine::Texture* textureAdult = nullptr;
  const engine::Material* material = nullptr;

  template <class V>
  void Fields(V& v) {
    v("dayTime", dayTime);
    v("model", model);
    v("startPosition", startPosition);
    v("endPosition", endPosition);
    v("axe1", axe1);
    v("axe2", axe2);
    v("ratio", ratio);
    v("textureFamily", textureFamily);
    v("textureAdult", textureAdult);
    v("material", material);
  }

  void OnStart() override;

  // The caravan's own copy of `material`, once OnStart made it.
  const std::shared_ptr<engine::Material>& painted() const { return _painted; }

private:
  std::shared_ptr<engine::Material> _painted;
};
