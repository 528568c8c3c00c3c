/*
 * Turns its node a little each frame by multiplying one rotation per enabled flag onto the node's
 * local rotation.
 */
#include "game/garden/props/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_node.h"
#include "engine/core/world.h"

void rotate::OnUpdate() {
  // Scaled by frame time: at speed 90, a 0.02 s frame turns each enabled axis 1.8 degrees.
  const float degrees = speed * world().time().frameTime();
  const engine::Vec3 x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
  // One turn after the other, each about the object's own axis.
  const struct {
    bool on;
    engine::Vec3 axis;
    float sign;
  } turns[] = {{ForwardX, x, 1.0f},  {ForwardY, y, 1.0f},  {ForwardZ, z, 1.0f},
               {ReverseX, x, -1.0f}, {ReverseY, y, -1.0f}, {ReverseZ, z, -1.0f}};
  engine::SceneNode& self = node();
  for (const auto& turn : turns)
    if (turn.on)
      self.localRotation(self.localRotation() * glm::angleAxis(glm::radians(turn.sign * degrees), turn.axis));
}
