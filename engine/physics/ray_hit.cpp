#include "engine/physics/ray_hit.h"

namespace engine {

std::string_view QueryTriggerInteractionName(QueryTriggerInteraction value) {
  switch (value) {
    case QueryTriggerInteraction::UseGlobal: return "UseGlobal";
    case QueryTriggerInteraction::Ignore: return "Ignore";
    case QueryTriggerInteraction::Collide: return "Collide";
  }
  return "Unknown";
}

}  // namespace engine
