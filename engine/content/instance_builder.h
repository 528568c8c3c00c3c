#pragma once
// Makes real objects from ObjectDescriptions, in two steps: first every object and
// component of the tree (so every path can be resolved), then every
// component's fields in the order the documents give them (a template's own
// values before the overrides of the instance that holds it). Call inside a
// World::CreationBatch, so no hook runs before the tree is complete.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/object_description.h"

namespace engine {

class Component;
class ComponentType;
class ContentCatalog;
class Registry;
class SceneObject;
class World;

class InstanceBuilder {
public:
  InstanceBuilder(World& world, const Registry& registry, const ContentCatalog& catalog);

  // The root of a new instance, or null with error() set.
  SceneObject* AddInstance(const Template& of, SceneObject* parent);
  // Root objects of a scene, made in the world's current scene for new objects.
  bool AddScene(const SceneDescription& scene);
  bool ApplyFields();
  // The scene requirements of every component made.
  bool CheckSceneRequirements();

  const ContentError& error() const { return error_; }

private:
  // The document a description was written in: paths resolve inside it.
  struct Document {
    const std::string* file = nullptr;
    SceneObject* root = nullptr;  // template documents
    bool scene = false;
  };
  // Where a component came from, in the scene file, for requirement messages.
  struct Origin {
    const std::string* file = nullptr;
    std::string pointer;
  };
  struct FieldJob {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* fields;
    const std::string* file;
    std::string pointer;
    SceneObject* scopeRoot;  // null: the scene
  };
  struct Made {
    Component* component;
    const ComponentType* type;
    Origin origin;
  };

  SceneObject* BuildDocument(const Template& of, SceneObject* parent, const Origin* origin);
  SceneObject* BuildNode(const ObjectDescription& desc, SceneObject* parent, Document& doc, const Origin* origin);
  bool ApplyOverride(SceneObject& instance, const Template& of, const OverrideDescription& o, Document& doc);
  void Fail(const std::string& file, std::string pointer, std::string message);

  World& world_;
  const Registry& registry_;
  const ContentCatalog& catalog_;
  std::vector<SceneObject*> sceneRoots_;
  std::vector<FieldJob> jobs_;
  std::vector<Made> made_;
  ContentError error_;
};

// "Canvas/TimeBar": the names from the object's root down to it.
std::string ObjectPathOf(const SceneObject& object);

}  // namespace engine
