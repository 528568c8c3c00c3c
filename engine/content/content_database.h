#pragma once
// The content of one folder (content/ or --content DIR), loaded and checked
// as a whole before anything uses it:
//   records/**.json    named, shared, read-only records ("enemies/blob")
//   templates/**.json  object trees made into instances ("enemies/blob")
//   scenes/*.json      scenes built by World::BeginLoadScene ("Game")
// and assets (audio clips, textures, ...) loaded by the asset kinds that the
// registry knows. content/README.md describes the formats.
//
// Records and assets live as long as the database; holders keep plain
// `const T*` and never copy or free them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/content/template.h"
#include "engine/core/math.h"

namespace engine {

class ContentCatalog;
class Registry;
class Scene;
class SceneObject;
class World;

class ContentDatabase {
public:
  explicit ContentDatabase(const Registry& registry);
  ~ContentDatabase();
  ContentDatabase(const ContentDatabase&) = delete;
  ContentDatabase& operator=(const ContentDatabase&) = delete;

  // Reads and checks the whole folder, every scene built once to check what
  // its components require of it. On the first fault it logs one error
  // naming the file, the JSON pointer and what was expected, keeps nothing
  // and returns false. A database loads once.
  bool Load(const std::filesystem::path& folder);
  bool loaded() const { return catalog_ != nullptr; }
  // After Load: loads every file of the asset folders that content does not
  // name, refusing (with the error logged) one that does not load, and warns
  // about each such file: one nothing refers to, one hidden by a file of the
  // same name with an earlier extension, one of a type no asset kind reads.
  // `namesUsedByCode` ("textures/icon") are files the program looks up by
  // name; they count as referred to.
  bool CheckAssetFiles(const std::vector<std::string>& namesUsedByCode);
  // The fault that refused the last Load.
  const ContentError& error() const { return error_; }
  const Registry& registry() const { return registry_; }

  // A record, template or asset by name; null when the name gives none (or
  // names something of another type). Assets load on first use here; those
  // that content names were loaded (and checked) by Load.
  template <class T>
  const T* Find(std::string_view name) const {
    if constexpr (std::is_same_v<T, Template>) {
      return FindTemplate(name);
    } else {
      return static_cast<const T*>(FindTyped(typeid(T), name));
    }
  }
  const Template* FindTemplate(std::string_view name) const;
  // Every record of the type, in name order.
  template <class T>
  std::vector<const T*> FindAll() const {
    std::vector<const T*> out;
    for (const void* r : FindAllTyped(typeid(T))) out.push_back(static_cast<const T*>(r));
    return out;
  }
  // The name a record was loaded under; empty for anything else.
  std::string_view NameOf(const void* record) const;

  bool HasScene(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  // Builds a scene's objects into `scene` (call inside the creation batch
  // of a scene load). Logs the error and returns false when the scene is
  // refused, for instance by a component's scene requirement; `why`, when
  // given, receives the logged error.
  bool BuildScene(Scene& scene, std::string* why = nullptr) const;

  // Makes an instance (under `parent`, or a root of the active scene) inside
  // a creation batch, so every creation hook has run when this returns.
  // Null, with the error logged, if it cannot be made.
  SceneObject* Create(World& world, const Template& of, SceneObject* parent = nullptr) const;
  // The same, then placed at a world position and rotation before any hook runs.
  SceneObject* Create(World& world, const Template& of, Vec3 position, Quat rotation,
                      SceneObject* parent = nullptr) const;

private:
  struct Placement {
    Vec3 position;
    Quat rotation;
  };
  SceneObject* Make(World& world, const Template& of, SceneObject* parent, const std::optional<Placement>& at) const;
  bool CheckScenes(ContentError& error) const;
  const void* FindTyped(std::type_index type, std::string_view name) const;
  std::vector<const void*> FindAllTyped(std::type_index type) const;

  const Registry& registry_;
  std::unique_ptr<ContentCatalog> catalog_;
  ContentError error_;
};

// Create on the template's own database, in the parent's world (or the
// current world without a parent).
SceneObject* Create(const Template& of, SceneObject* parent = nullptr);
SceneObject* Create(const Template& of, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

}  // namespace engine
