#pragma once
// The wandering cow of the farm: every 30 to 120 s of game time it picks a
// random point of the rectangle spanned by its two zone points, turns to it
// and walks there at 0.1 units per second, stopping within 0.5 units.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}  // namespace engine

class Cow : public engine::Component {
public:
  // Opposite corners of the cow's zone on the ground.
  engine::Ref<engine::SceneObject> PointZone0;
  engine::Ref<engine::SceneObject> PointZone1;
  // Has the boolean parameter "move".
  engine::Ref<engine::Animator> animator;
  // Two alternative models, not switched here.
  engine::Ref<engine::SceneObject> cowModel;
  engine::Ref<engine::SceneObject> stagModel;
  engine::Vec3 axeX{0.0f};
  engine::Vec3 axeZ{0.0f};
  // Game time of the next walk; the first one starts at once.
  float alarm = -1.0f;
  // Remaining distance to the destination; 0 when standing.
  float dist = 0.0f;
  engine::Vec3 destination{0.0f};

  template <class V>
  void Fields(V& v) {
    v("PointZone0", PointZone0);
    v("PointZone1", PointZone1);
    v("animator", animator);
    v("cowModel", cowModel);
    v("stagModel", stagModel);
    v("axeX", axeX);
    v("axeZ", axeZ);
    v("alarm", alarm);
    v("destination", destination);
  }

  // "move" = dist > 0.01.
  void RefreshModel();

  void OnStart() override;
  void OnUpdate() override;

private:
  // A uniform point of the zone's rectangle at the cow's height; the
  // current destination when a zone point is missing.
  engine::Vec3 RandomPointOfZone() const;
};
