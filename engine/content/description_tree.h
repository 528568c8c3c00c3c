#pragma once
// An ObjectDescription as the object it will become: an instance shows its
// template's tree followed by what the instance adds.

#include <string_view>
#include <vector>

#include "engine/content/object_description.h"

namespace engine {

std::string_view EffectiveName(const ObjectDescription& desc);
std::vector<const ObjectDescription*> EffectiveChildren(const ObjectDescription& desc);
std::vector<const ComponentType*> EffectiveComponents(const ObjectDescription& desc);

}  // namespace engine
