#pragma once
// The two ways object paths are resolved: over the trees read from content,
// when content is checked at load, and over the objects just built, when an
// instance or a scene is made.

#include <string>
#include <vector>

#include "engine/content/decode_context.h"
#include "engine/content/object_description.h"
#include "engine/content/object_paths.h"

namespace engine {

class DescriptionResolver : public ObjectResolver {
public:
  // Paths of a template document, from its root.
  DescriptionResolver(const ObjectDescription& templateRoot, std::string where);
  // Paths of a scene document.
  explicit DescriptionResolver(const std::vector<ObjectDescription>& sceneRoots);

  ObjectFound Resolve(const ObjectRequest& request, const Registry& registry, std::string& error) override;
  // The object a path names, or null with `error`.
  const ObjectDescription* Find(std::string_view path, std::string& error) const;

private:
  content_detail::PathScope scope_;
  const ObjectDescription* root_ = nullptr;
  std::vector<const ObjectDescription*> sceneRoots_;
};

class TreeResolver : public ObjectResolver {
public:
  TreeResolver(SceneObject& templateRoot, std::string where);
  explicit TreeResolver(const std::vector<SceneObject*>& sceneRoots);

  ObjectFound Resolve(const ObjectRequest& request, const Registry& registry, std::string& error) override;

private:
  content_detail::PathScope scope_;
  const SceneObject* root_ = nullptr;
  std::vector<const SceneObject*> sceneRoots_;
};

namespace content_detail {
// An override's target inside an instance: "" is the instance root itself.
const ObjectDescription* FindInInstance(const ObjectDescription& instance, std::string_view path, std::string& error);
SceneObject* FindInInstance(SceneObject& instance, const Template& of, std::string_view path, std::string& error);
// The "where" of an instance in messages: this instance of "ui/button".
std::string InstanceWhere(const Template& of);
// An override's target in messages: object "Label" of this instance of
// "ui/button", or the root of this instance of "ui/button".
std::string InstanceTargetText(const Template& of, std::string_view path);
}  // namespace content_detail

}  // namespace engine
