#pragma once
// The exit on a waypoint: an enemy that enters this waypoint's trigger volume
// and was sent to this very waypoint leaves the game, without score and
// without penalty. Enemies walking to other waypoints pass through.

#include "engine/core/component.h"

namespace Game {

class EnemyEndTrigger : public engine::Component {
public:
  void OnOverlapBegin(engine::Collider& other) override;
};

}  // namespace Game
