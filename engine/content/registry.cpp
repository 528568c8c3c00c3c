/*
 * Keeps the registered component, record and asset types and answers questions about them by name
 * or C++ type, searching in registration order. Claim notes clashes and unusable names while types
 * are being registered, and Problems adds the faults found by describing their fields. Invoke goes
 * from a live component to its registered type, then to the method, and calls it once the argument
 * fits. The tag and path searches at the end serve the scene requirements that component types can
 * state.
 */
#include "engine/content/registry.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

const MethodInfo* ComponentType::FindMethod(std::string_view name) const {
  for (const MethodInfo& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

// Stops at the first refusal. The stock text is used when a validator refuses without a message,
// so `error` should come in empty or an older text would pass for the reason. A type without
// validators passes.
bool ComponentType::Validate(const Component& component, std::string& error) const {
  for (const Validator& v : validators_)
    if (!v(component, error)) {
      if (error.empty()) error = "refused the scene";
      return false;
    }
  return true;
}

// Makes all its checks before returning, so one registration can add several problems. It must run
// before the new type is stored, or the type would clash with itself.
bool Registry::Claim(std::string_view kind, const std::string& name, std::type_index type) {
  bool ok = true;
  if (name.empty() || name.find_first_of(":./ ") != std::string::npos) {
    problems_.push_back(
        fmt::format("{} name \"{}\" can't be written in content (no ':', '.', '/' or spaces)", kind, name));
    ok = false;
  }
  // Components, records and asset kinds share one set of names: a record "Enemy" clashes with a
  // component "Enemy".
  const bool nameTaken =
      std::any_of(components_.begin(), components_.end(), [&](auto& t) { return t->name() == name; }) ||
      std::any_of(records_.begin(), records_.end(), [&](auto& t) { return t->name() == name; }) ||
      std::any_of(assets_.begin(), assets_.end(), [&](auto& t) { return t->name() == name; });
  if (nameTaken) {
    problems_.push_back(fmt::format("the name \"{}\" is registered twice", name));
    ok = false;
  }
  const bool typeTaken =
      std::any_of(components_.begin(), components_.end(), [&](auto& t) { return t->type() == type; }) ||
      std::any_of(records_.begin(), records_.end(), [&](auto& t) { return t->type() == type; }) ||
      std::any_of(assets_.begin(), assets_.end(), [&](auto& t) { return t->type() == type; });
  if (typeTaken) {
    problems_.push_back(fmt::format("{} \"{}\": its C++ type is already registered under another name", kind, name));
    ok = false;
  }
  return ok;
}

// If a name was registered twice, the earlier registration is the one found.
const ComponentType* Registry::FindComponentType(std::string_view name) const {
  for (const auto& t : components_)
    if (t->name() == name) return t.get();
  return nullptr;
}

const ComponentType* Registry::FindComponentType(std::type_index type) const {
  for (const auto& t : components_)
    if (t->type() == type) return t.get();
  return nullptr;
}

// typeid on the reference gives the object's actual class, and the match is exact: an unregistered
// subclass of a registered type yields null.
const ComponentType* Registry::TypeOf(const engine::Component& component) const {
  return FindComponentType(std::type_index(typeid(component)));
}

const RecordType* Registry::FindRecordType(std::string_view name) const {
  for (const auto& t : records_)
    if (t->name() == name) return t.get();
  return nullptr;
}

const RecordType* Registry::FindRecordType(std::type_index type) const {
  for (const auto& t : records_)
    if (t->type() == type) return t.get();
  return nullptr;
}

const AssetKind* Registry::FindAssetKind(std::string_view name) const {
  for (const auto& k : assets_)
    if (k->name() == name) return k.get();
  return nullptr;
}

const AssetKind* Registry::FindAssetKind(std::type_index type) const {
  for (const auto& k : assets_)
    if (k->type() == type) return k.get();
  return nullptr;
}

std::unique_ptr<engine::Component> Registry::CreateComponent(std::string_view typeName) const {
  const ComponentType* type = FindComponentType(typeName);
  return type ? type->Create() : nullptr;
}

bool Registry::Invoke(engine::Component& component, std::string_view method, MethodArgument argument) const {
  const ComponentType* type = TypeOf(component);
  if (!type) {
    Log::Error(fmt::format("Can't call \"{}\": the component's type is not registered", method));
    return false;
  }
  const MethodInfo* info = type->FindMethod(method);
  if (!info) {
    Log::Error(fmt::format("{} has no method \"{}\"", type->name(), method));
    return false;
  }
  // The argument must fit the declared kind before the call is made; a missing argument gets a
  // message of its own.
  if (!FitArgument(info->argument, argument)) {
    if (KindOf(argument) == ArgumentKind::None) {
      Log::Error(fmt::format("{}.{} takes {}; none was given", type->name(), method, ArgumentKindName(info->argument)));
      return false;
    }
    Log::Error(fmt::format("{}.{} takes {}, not {}", type->name(), method, ArgumentKindName(info->argument),
                           ArgumentKindName(KindOf(argument))));
    return false;
  }
  info->call(component, argument);
  return true;
}

// No value means the name is unknown, while an empty list means a known type without fields.
// Problems found while describing are dropped here; Problems() reports them.
std::optional<std::vector<FieldInfo>> Registry::DescribeFields(std::string_view typeName) const {
  DescribeContext ctx(*this);
  if (const ComponentType* c = FindComponentType(typeName)) return c->DescribeFields(ctx);
  if (const RecordType* r = FindRecordType(typeName)) return r->DescribeFields(ctx);
  return std::nullopt;
}

// Describes the types anew on each call, so later registrations are covered. Each type needs a
// fresh context: describing a record turns objectReferencesAllowed off, and problems gathered in a
// shared context would be copied out again for each following type.
std::vector<std::string> Registry::Problems() const {
  std::vector<std::string> out = problems_;
  for (const auto& c : components_) {
    DescribeContext ctx(*this);
    c->DescribeFields(ctx);
    out.insert(out.end(), ctx.problems.begin(), ctx.problems.end());
  }
  for (const auto& r : records_) {
    DescribeContext ctx(*this);
    r->DescribeFields(ctx);
    out.insert(out.end(), ctx.problems.begin(), ctx.problems.end());
  }
  return out;
}

namespace content_detail {

// The view points into the registered type's own name, so it must not outlive the registry. Empty
// means not registered.
std::string_view RecordTypeName(const Registry& registry, std::type_index type) {
  const RecordType* r = registry.FindRecordType(type);
  return r ? std::string_view(r->name()) : std::string_view{};
}

// A kind "AudioClip" with folder "audio" gives "AudioClip name (in audio/)".
std::string AssetReferenceText(const Registry& registry, std::type_index type) {
  const AssetKind* k = registry.FindAssetKind(type);
  return k ? fmt::format("{} name (in {}/)", k->name(), k->folder()) : std::string{};
}

std::string_view ComponentTypeName(const Registry& registry, std::type_index type) {
  const ComponentType* c = registry.FindComponentType(type);
  return c ? std::string_view(c->name()) : std::string_view{};
}

}  // namespace content_detail

namespace {

// Searches depth first, testing an object before its children. An inactive object ends the search
// of its whole branch.
const SceneObject* FindTagged(const SceneObject& o, std::string_view tag) {
  if (!o.activeInTree()) return nullptr;
  if (o.tag() == tag) return &o;
  for (const SceneNode* child : o.node().children())
    if (const SceneObject* found = FindTagged(child->object(), tag)) return found;
  return nullptr;
}

}  // namespace

const SceneObject* FindActiveInSceneByTag(const SceneObject& object, std::string_view tag) {
  if (!object.scene()) return nullptr;
  for (const SceneObject* root : object.scene()->rootObjects())
    if (const SceneObject* found = FindTagged(*root, tag)) return found;
  return nullptr;
}

const SceneObject* FindActiveInSceneByPath(const SceneObject& object, std::string_view path) {
  if (!object.scene() || path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  // For "Canvas/TimeBar" the slash is at 6, so the root name is "Canvas" and "TimeBar" goes to
  // FindChild. Without a slash, substr takes the whole path as the root name.
  const std::string_view rootName = path.substr(0, slash);
  // Goes on to further roots of the same name when one has no active match, unlike WalkObjectPath,
  // which settles on the first root with the name.
  for (const SceneObject* root : object.scene()->rootObjects()) {
    if (root->name() != rootName) continue;
    const SceneObject* found = slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    if (found && found->activeInTree()) return found;
  }
  return nullptr;
}

// The registry owns each kind through a unique_ptr, so these pointers stay valid when more kinds
// are registered, though not beyond the registry's life.
std::vector<const AssetKind*> Registry::AssetKinds() const {
  std::vector<const AssetKind*> kinds;
  for (const auto& kind : assets_) kinds.push_back(kind.get());
  return kinds;
}

}  // namespace engine
