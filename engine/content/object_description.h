#pragma once
// The object trees of templates and scenes as read from content, before any
// object exists: what the checks walk and what instances are built from.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

class ComponentType;
class Template;

struct ObjectProps {
  std::optional<std::string> name;
  std::optional<std::string> tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  std::optional<Vec3> scale;
};

struct ComponentDescription {
  const ComponentType* type = nullptr;
  bool enabled = true;
  nlohmann::json fields;  // an object, or null for none
  std::string pointer;    // of the component's entry
};

// Changes an instance makes inside its template's tree.
struct OverrideDescription {
  std::string path;                     // from the instance root; empty for the root itself
  const ComponentType* type = nullptr;  // when the target names a component
  ObjectProps props;
  std::optional<bool> enabled;
  nlohmann::json fields;
  std::string pointer;  // of the override's entry
};

struct ObjectDescription {
  std::string pointer;
  // Set for an instance of another template: its tree, then what follows.
  const Template* instanceOf = nullptr;
  ObjectProps props;
  std::vector<ComponentDescription> components;
  std::vector<ObjectDescription> children;
  std::vector<OverrideDescription> overrides;
};

struct SceneDescription {
  std::string name;
  std::string file;
  std::vector<ObjectDescription> roots;
};

}  // namespace engine
