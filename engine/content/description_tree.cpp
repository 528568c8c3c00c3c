/*
 * Views a description as if its templates were already expanded, recursing through instanceOf so
 * that a template whose root is itself an instance contributes too.
 */
#include "engine/content/description_tree.h"

#include "engine/content/template.h"

namespace engine {

std::string_view EffectiveName(const ObjectDescription& desc) {
  if (desc.props.name) return *desc.props.name;
  if (desc.instanceOf) return EffectiveName(desc.instanceOf->root());
  return {};
}

// Template children come first. The pointers are borrowed, so the descriptions must stay in place
// while the result is used.
std::vector<const ObjectDescription*> EffectiveChildren(const ObjectDescription& desc) {
  std::vector<const ObjectDescription*> out;
  if (desc.instanceOf) out = EffectiveChildren(desc.instanceOf->root());
  for (const ObjectDescription& c : desc.children) out.push_back(&c);
  return out;
}

std::vector<const ComponentType*> EffectiveComponents(const ObjectDescription& desc) {
  std::vector<const ComponentType*> out;
  if (desc.instanceOf) out = EffectiveComponents(desc.instanceOf->root());
  for (const ComponentDescription& c : desc.components) out.push_back(c.type);
  return out;
}

}  // namespace engine
