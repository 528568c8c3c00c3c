/*
 * Resolves a spec against the template it instances, recursing from root to root until one has no
 * template. The returned pointers and name view borrow from the specs, which must outlive them.
 */
#include "engine/content/spec_tree.h"

#include "engine/content/template.h"

namespace engine {

std::string_view EffectiveName(const ObjectSpec& spec) {
  // A name that is set, even an empty one, hides the template's.
  if (spec.props.name) return *spec.props.name;
  if (spec.instanceOf) return EffectiveName(spec.instanceOf->root());
  return {};
}

std::vector<const ObjectSpec*> EffectiveChildren(const ObjectSpec& spec) {
  std::vector<const ObjectSpec*> out;
  if (spec.instanceOf) out = EffectiveChildren(spec.instanceOf->root());
  for (const ObjectSpec& c : spec.children) out.push_back(&c);
  return out;
}

std::vector<const ComponentType*> EffectiveComponents(const ObjectSpec& spec) {
  std::vector<const ComponentType*> out;
  if (spec.instanceOf) out = EffectiveComponents(spec.instanceOf->root());
  for (const ComponentSpec& c : spec.components) out.push_back(c.type);
  return out;
}

}  // namespace engine
