/*
 * Answers requests for an object, or for a component on it, by path. Both resolvers send the path
 * through the shared WalkObjectPath and the component choice through PickComponent, so checking
 * descriptions and building real objects follow the same rules and give the same messages. They
 * differ in what they feed in: descriptions offer type prototypes and yield a bare success, real
 * trees offer live components and yield pointers. The resolvers keep pointers into the tree they
 * are given, so that tree must outlive them and stay in place.
 */
#include "engine/content/object_resolvers.h"

#include <fmt/format.h>

#include "engine/content/description_tree.h"
#include "engine/content/registry.h"
#include "engine/content/template.h"

namespace engine {

namespace {

// Keeps the order of the nodes, which matters because the path walk takes the first sibling with a
// matching name.
std::vector<const SceneObject*> ChildrenOf(const SceneObject* o) {
  std::vector<const SceneObject*> out;
  for (const SceneNode* n : o->node().children()) out.push_back(&n->object());
  return out;
}

std::string_view NameOf(const SceneObject* o) { return o->name(); }
std::string_view DescriptionNameOf(const ObjectDescription* s) { return EffectiveName(*s); }

// The registered name of the component type a field holds, if it has one.
std::string_view WantedName(const ObjectRequest& request, const Registry& registry) {
  // An empty result covers two cases, no wanted type and a wanted type that isn't registered;
  // PickComponent then words its message without a type name.
  if (!request.wanted) return {};
  return content_detail::ComponentTypeName(registry, std::type_index(*request.wanted));
}

// Picks the component a request names among an object's components, given as
// (registered type, instance) pairs. Returns the index, or -1 with `error`.
int PickComponent(const ObjectRequest& request,
                  const std::vector<std::pair<const ComponentType*, const Component*>>& candidates,
                  const Registry& registry, std::string& error) {
  if (!request.typeName.empty()) {
    const ComponentType* named = registry.FindComponentType(request.typeName);
    if (!named) {
      error = fmt::format("unknown component type \"{}\"", request.typeName);
      return -1;
    }
    // Asking the prototype before searching separates a type the field can't hold from a type the
    // object merely lacks, so each gets its own message.
    if (request.accepts && !request.accepts(named->prototype())) {
      const std::string_view wanted = WantedName(request, registry);
      error = wanted.empty() ? fmt::format("this field can't hold {} components", request.typeName)
                             : fmt::format("this field holds {} components, not {}", wanted, request.typeName);
      return -1;
    }
    // Compares registered types by identity, so a component of a derived class doesn't answer to
    // its base's name. With two of the same type the first counts.
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i].first == named) return static_cast<int>(i);
    error = fmt::format("object \"{}\" has no {} component", request.path, request.typeName);
    return -1;
  }
  // Calls `accepts` without testing it, so a request with no type name must have one. Both
  // resolvers ensure this by returning early when `accepts` is empty.
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (request.accepts(*candidates[i].second)) return static_cast<int>(i);
  const std::string_view wanted = WantedName(request, registry);
  error = wanted.empty() ? fmt::format("object \"{}\" has no component this field can hold", request.path)
                         : fmt::format("object \"{}\" has no {} component", request.path, wanted);
  return -1;
}

}  // namespace

DescriptionResolver::DescriptionResolver(const ObjectDescription& templateRoot, std::string where)
    : root_(&templateRoot) {
  scope_.fromRoot = true;
  scope_.where = std::move(where);
}

DescriptionResolver::DescriptionResolver(const std::vector<ObjectDescription>& sceneRoots) {
  scope_.where = "this scene";
  // Stores the addresses of the vector's elements, so the vector must not grow or be reallocated
  // while this resolver is in use.
  for (const ObjectDescription& r : sceneRoots) sceneRoots_.push_back(&r);
}

const ObjectDescription* DescriptionResolver::Find(std::string_view path, std::string& error) const {
  return content_detail::WalkObjectPath<ObjectDescription>(
      path, scope_, root_, sceneRoots_, [](const ObjectDescription* s) { return EffectiveChildren(*s); },
      DescriptionNameOf, error);
}

ObjectFound DescriptionResolver::Resolve(const ObjectRequest& request, const Registry& registry, std::string& error) {
  const ObjectDescription* desc = Find(request.path, error);
  if (!desc) return {};
  // Without `accepts` the request is for an object alone, so finding it is enough and no component
  // is looked up.
  if (!request.accepts) return {true, nullptr, nullptr};
  std::vector<std::pair<const ComponentType*, const Component*>> candidates;
  for (const ComponentType* t : EffectiveComponents(*desc)) candidates.emplace_back(t, &t->prototype());
  if (PickComponent(request, candidates, registry, error) < 0) return {};
  return {true, nullptr, nullptr};
}

TreeResolver::TreeResolver(SceneObject& templateRoot, std::string where) : root_(&templateRoot) {
  scope_.fromRoot = true;
  scope_.where = std::move(where);
}

TreeResolver::TreeResolver(const std::vector<SceneObject*>& sceneRoots) {
  scope_.where = "this scene";
  for (SceneObject* r : sceneRoots) sceneRoots_.push_back(r);
}

ObjectFound TreeResolver::Resolve(const ObjectRequest& request, const Registry& registry, std::string& error) {
  const SceneObject* found =
      content_detail::WalkObjectPath<SceneObject>(request.path, scope_, root_, sceneRoots_, ChildrenOf, NameOf, error);
  if (!found) return {};
  // The tree being built is the caller's own, so handing out mutable objects is fine.
  auto* object = const_cast<SceneObject*>(found);
  if (!request.accepts) return {true, object, nullptr};
  std::vector<std::pair<const ComponentType*, const Component*>> candidates;
  // Components that are no longer alive are left out, so PickComponent's index counts within
  // `candidates` and not within the object's list. With a dead A followed by a live B, B has index
  // 0.
  for (const auto& c : object->components())
    if (c->alive()) candidates.emplace_back(registry.TypeOf(*c), c.get());
  const int index = PickComponent(request, candidates, registry, error);
  if (index < 0) return {};
  return {true, object, const_cast<Component*>(candidates[static_cast<std::size_t>(index)].second)};
}

namespace content_detail {

std::string InstanceWhere(const Template& of) { return fmt::format("this instance of \"{}\"", of.name()); }

std::string InstanceTargetText(const Template& of, std::string_view path) {
  return path.empty() ? "the root of " + InstanceWhere(of)
                      : fmt::format("object \"{}\" of {}", path, InstanceWhere(of));
}

// Needs instanceOf to be set, as it is dereferenced for the message text. Both "" and "." give the
// instance itself; "Label" gives its first child of that name.
const ObjectDescription* FindInInstance(const ObjectDescription& instance, std::string_view path, std::string& error) {
  PathScope scope{true, InstanceWhere(*instance.instanceOf), true};
  return WalkObjectPath<ObjectDescription>(
      path, scope, &instance, {}, [](const ObjectDescription* s) { return EffectiveChildren(*s); }, DescriptionNameOf,
      error);
}

SceneObject* FindInInstance(SceneObject& instance, const Template& of, std::string_view path, std::string& error) {
  PathScope scope{true, InstanceWhere(of), true};
  // The walk works on const nodes; casting back is fine because the caller passed in the instance
  // as mutable.
  return const_cast<SceneObject*>(WalkObjectPath<SceneObject>(path, scope, &instance, {}, ChildrenOf, NameOf, error));
}

}  // namespace content_detail

}  // namespace engine
