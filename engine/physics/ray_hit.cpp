/*
 * Gives the listed name of a TriggerHits value through EnumName.
 */
#include "engine/physics/ray_hit.h"

namespace engine {

std::string_view TriggerHitsName(TriggerHits value) { return EnumName(value); }

}  // namespace engine
