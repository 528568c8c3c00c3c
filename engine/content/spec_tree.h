#pragma once
// An ObjectSpec as the object it will become: an instance shows its
// template's tree followed by what the instance adds.

#include <string_view>
#include <vector>

#include "engine/content/object_spec.h"

namespace engine {

std::string_view EffectiveName(const ObjectSpec& spec);
std::vector<const ObjectSpec*> EffectiveChildren(const ObjectSpec& spec);
std::vector<const ComponentType*> EffectiveComponents(const ObjectSpec& spec);

}  // namespace engine
