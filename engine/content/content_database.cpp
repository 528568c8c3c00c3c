/*
 * Owns the catalog of one content folder, answers lookups from it and builds objects out of it.
 * Load has to succeed first; until then lookups give null or nothing. Scenes and template
 * instances both go through InstanceBuilder in a fixed order: objects are added, then fields
 * applied, then, for scenes, requirements checked. All the Create functions end in Make, which
 * runs on the database the template belongs to.
 */
#include "engine/content/content_database.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/content_catalog.h"
#include "engine/content/content_loader.h"
#include "engine/content/instance_builder.h"
#include "engine/content/registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

ContentDatabase::ContentDatabase(const Registry& registry) : registry_(registry) {}

ContentDatabase::~ContentDatabase() = default;

bool ContentDatabase::Load(const std::filesystem::path& folder) {
  // Replacing a catalog would free records and assets that holders still point to, so a second
  // Load is refused and the first content stays. After a failed Load catalog_ is null, and loading
  // may be tried again.
  if (catalog_) {
    error_ = {"", "", "content is already loaded"};
    Log::Error(error_.Text());
    return false;
  }
  // Filled as a local, so a failure while reading leaves catalog_ untouched.
  auto catalog = std::make_unique<ContentCatalog>(folder, registry_);
  ContentError error;
  bool ok = false;
  try {
    ok = LoadContentFolder(*catalog, registry_, *this, error);
  } catch (const std::exception& e) {
    // Nothing below should throw; if something does, the content is still
    // refused rather than half taken.
    if (error.empty()) error = {"", "", fmt::format("content couldn't be loaded: {}", e.what())};
    ok = false;
  }
  if (!ok) {
    error_ = error;
    Log::Error(error_.Text());
    return false;
  }
  // CheckScenes reads catalog_, so the catalog is put in place before the scenes are checked and
  // dropped again if one is refused.
  catalog_ = std::move(catalog);
  if (!CheckScenes(error)) {
    catalog_.reset();
    error_ = error;
    Log::Error(error_.Text());
    return false;
  }
  // Clears the fault an earlier failed attempt may have left.
  error_ = {};
  return true;
}

// What a scene's components require of it is known only once its objects
// exist; each scene is built once, in a world of its own where no hook runs,
// so a scene the game could not open is refused now rather than when the
// game asks for it.
namespace {

// Whether any component of the tree, through template instances, states what
// it needs of its scene; a scene without one needs no building to check.
bool HasRequirements(const ObjectDescription& desc) {
  // Following instances ends only because no template contains itself, which CheckTemplateNesting
  // makes sure of. Overrides need no look: CheckOverride refuses one for a component the object
  // does not have.
  for (const ComponentDescription& c : desc.components)
    if (c.type != nullptr && c.type->hasRequirements()) return true;
  if (desc.instanceOf && HasRequirements(desc.instanceOf->root())) return true;
  for (const ObjectDescription& child : desc.children)
    if (HasRequirements(child)) return true;
  return false;
}

}  // namespace

bool ContentDatabase::CheckScenes(ContentError& error) const {
  for (const auto& [name, desc] : catalog_->scenes()) {
    if (std::none_of(desc.roots.begin(), desc.roots.end(),
                     [](const ObjectDescription& root) { return HasRequirements(root); }))
      continue;
    WorldOptions options;
    // Keeps World::Current() as it is while the scratch world exists.
    options.becomesCurrent = false;
    World scratch(options);
    scratch.CreateScene(name);
    bool ok = false;
    {
      // The inner block ends the builder and then the batch while the scratch world is still
      // alive.
      World::CreationBatch batch(scratch);
      InstanceBuilder builder(scratch, registry_, *catalog_);
      // Each step runs only if the one before it succeeded, as it works on what that step made.
      ok = builder.AddScene(desc) && builder.ApplyFields() && builder.CheckSceneRequirements();
      // Copied now because the builder is gone at the end of the block.
      if (!ok) error = builder.error();
      // Gone before the batch ends: nothing made here runs a hook.
      scratch.DestroyAllObjects();
    }
    if (!ok) return false;
  }
  return true;
}

bool ContentDatabase::CheckAssetFiles(const std::vector<std::string>& namesUsedByCode) {
  if (!catalog_) return false;
  std::vector<std::string> warnings;
  ContentError error;
  const bool ok = catalog_->CheckAssetFiles(namesUsedByCode, warnings, error);
  // Logged even when the check failed, so the warnings gathered before the fault are not lost.
  for (const std::string& warning : warnings) Log::Warning(warning);
  // Unlike a failed Load, a failure here leaves the catalog in place; only error_ changes and the
  // caller gets false.
  if (!ok) {
    error_ = error;
    Log::Error(error_.Text());
  }
  return ok;
}

const Template* ContentDatabase::FindTemplate(std::string_view name) const {
  return catalog_ ? catalog_->FindTemplate(name) : nullptr;
}

const void* ContentDatabase::FindTyped(std::type_index type, std::string_view name) const {
  if (!catalog_) return nullptr;
  // The registry decides where to look: a record type is searched among the records only, an asset
  // type goes to LoadAsset, and any other type gives null.
  if (registry_.FindRecordType(type)) {
    const RecordEntry* entry = catalog_->FindRecord(name);
    // Records of all types share one map of names, so the name may belong to another type. Find
    // casts the pointer without a check of its own and depends on this one.
    return entry && entry->type->type() == type ? entry->instance.get() : nullptr;
  }
  if (const AssetKind* kind = registry_.FindAssetKind(type)) {
    std::string error;
    bool missing = false;
    const void* asset = catalog_->LoadAsset(*kind, name, error, &missing);
    // A name with no file is an ordinary null answer and stays quiet; an unsafe name or a file
    // that fails to load is logged.
    if (!asset && !missing) Log::Error(error);
    return asset;
  }
  return nullptr;
}

std::vector<const void*> ContentDatabase::FindAllTyped(std::type_index type) const {
  std::vector<const void*> out;
  if (!catalog_) return out;
  for (const auto& [name, entry] : catalog_->records())
    if (entry.type->type() == type) out.push_back(entry.instance.get());
  return out;
}

// Compares addresses, not contents, and goes through all records until one matches, so the cost
// grows with their number. The view points into the catalog's entry and is valid as long as the
// catalog.
std::string_view ContentDatabase::NameOf(const void* record) const {
  if (!catalog_ || !record) return {};
  for (const auto& [name, entry] : catalog_->records())
    if (entry.instance.get() == record) return entry.name;
  return {};
}

bool ContentDatabase::HasScene(std::string_view name) const { return catalog_ && catalog_->FindScene(name) != nullptr; }

std::vector<std::string> ContentDatabase::sceneNames() const {
  std::vector<std::string> out;
  if (catalog_)
    for (const auto& [name, scene] : catalog_->scenes()) out.push_back(name);
  return out;
}

bool ContentDatabase::BuildScene(Scene& scene, std::string* why) const {
  // Logs first and moves the text into `why` after, since the move leaves `text` unusable.
  auto refuse = [why](std::string text) {
    Log::Error(text);
    if (why) *why = std::move(text);
    return false;
  };
  // A database that is not loaded and a scene that does not exist are refused with the same
  // message.
  const SceneDescription* desc = catalog_ ? catalog_->FindScene(scene.name()) : nullptr;
  if (!desc) return refuse(fmt::format("Scene '{}' is not in the content", scene.name()));
  InstanceBuilder builder(scene.world(), registry_, *catalog_);
  if (!builder.AddScene(*desc) || !builder.ApplyFields() || !builder.CheckSceneRequirements())
    return refuse(builder.error().Text());
  return true;
}

SceneObject* ContentDatabase::Make(World& world, const Template& of, SceneObject* parent,
                                   const std::optional<Placement>& at) const {
  // The template's instances need the catalog and registry it was loaded with. The second call
  // finds its own database, so this forwards once at most.
  if (&of.database() != this) return of.database().Make(world, of, parent, at);
  // Declared before the builder so that it ends last: the object is placed and its fields applied
  // while the batch is still open.
  World::CreationBatch batch(world);
  InstanceBuilder builder(world, registry_, *catalog_);
  SceneObject* root = builder.AddInstance(of, parent);
  if (root && at) {
    root->node().position(at->position);
    root->node().rotation(at->rotation);
  }
  if (!root || !builder.ApplyFields()) {
    Log::Error(builder.error().Text());
    // A root exists here only when applying the fields failed. It is destroyed before the batch
    // ends, as in CheckScenes, so a half-made instance is not left in the world.
    if (root) world.DestroyNow(*root);
    return nullptr;
  }
  return root;
}

SceneObject* ContentDatabase::Create(World& world, const Template& of, SceneObject* parent) const {
  return Make(world, of, parent, std::nullopt);
}

SceneObject* ContentDatabase::Create(World& world, const Template& of, Vec3 position, Quat rotation,
                                     SceneObject* parent) const {
  return Make(world, of, parent, Placement{position, rotation});
}

namespace {

// A parent's world wins over the current one, so an instance is made in the same world as its
// parent. The missing world is logged here, and callers just return null.
World* WorldFor(SceneObject* parent) {
  if (parent) return &parent->world();
  World* world = World::Current();
  if (!world) Log::Error("Create: there is no world to make the instance in");
  return world;
}

}  // namespace

SceneObject* Create(const Template& of, SceneObject* parent) {
  World* world = WorldFor(parent);
  return world ? of.database().Create(*world, of, parent) : nullptr;
}

SceneObject* Create(const Template& of, Vec3 position, Quat rotation, SceneObject* parent) {
  World* world = WorldFor(parent);
  return world ? of.database().Create(*world, of, position, rotation, parent) : nullptr;
}

}  // namespace engine
