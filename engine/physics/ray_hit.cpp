/*
 * Gives the text name of a trigger interaction through EnumName.
 */
#include "engine/physics/ray_hit.h"

namespace engine {

std::string_view QueryTriggerInteractionName(QueryTriggerInteraction value) { return EnumName(value); }

}  // namespace engine
