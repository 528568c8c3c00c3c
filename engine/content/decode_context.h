#pragma once
// The state one visit of content values carries: the file and JSON pointer
// being read, the first fault met, and the lookups a value may need
// (records, templates, assets, objects of the tree being built or checked).

#include <cstddef>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/json/json_value_text.h"

namespace engine {

class Component;
class ContentCatalog;
class Registry;
class SceneObject;
class Template;

// An object path, optionally with ":TypeName" naming one component of it.
struct ObjectRequest {
  std::string path;
  std::string typeName;
  // For component references: whether a component suits the field. Null for
  // object references.
  bool (*accepts)(const Component&) = nullptr;
  // The C++ type the field holds, for messages.
  const std::type_info* wanted = nullptr;
};

// What a request found. When content is only being checked there is no tree
// of real objects, so both pointers stay null on success.
struct ObjectFound {
  bool ok = false;
  SceneObject* object = nullptr;
  Component* component = nullptr;
};

// Finds the objects that paths name, in the scene or template the content
// being read belongs to.
class ObjectResolver {
public:
  virtual ~ObjectResolver() = default;
  // On failure returns !ok with `error` saying what is missing.
  virtual ObjectFound Resolve(const ObjectRequest& request, const Registry& registry, std::string& error) = 0;
};

class DecodeContext {
public:
  DecodeContext(const Registry& registry, const ContentCatalog& catalog, std::string file,
                ObjectResolver* objects = nullptr)
      : registry_(&registry), catalog_(&catalog), file_(std::move(file)), objects_(objects) {}

  const Registry& registry() const { return *registry_; }
  const ContentCatalog& catalog() const { return *catalog_; }
  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  void pointer(std::string p) { pointer_ = std::move(p); }
  void objects(ObjectResolver* resolver) { objects_ = resolver; }

  bool failed() const { return !error_.empty(); }
  const ContentError& error() const { return error_; }
  // Keeps the first fault only: later ones are consequences.
  void Fail(std::string message);
  // "expected <what>, found <description of value>"
  void Expected(std::string_view what, const nlohmann::json& value);

  // Each looks the name up and fails (returning null) when it names nothing
  // suitable.
  const void* Record(std::type_index type, const std::string& name);
  const Template* TemplateNamed(const std::string& name);
  const void* Asset(std::type_index type, const std::string& name);
  ObjectFound Object(const ObjectRequest& request);

private:
  friend class PointerScope;
  const Registry* registry_;
  const ContentCatalog* catalog_;
  std::string file_;
  std::string pointer_;
  ObjectResolver* objects_;
  ContentError error_;
};

// Steps the context's pointer into a key or index for its lifetime.
class PointerScope {
public:
  PointerScope(DecodeContext& ctx, std::string_view key) : ctx_(ctx), saved_(ctx.pointer_) {
    ctx.pointer_ = PointerStep(saved_, key);
  }
  PointerScope(DecodeContext& ctx, std::size_t index) : ctx_(ctx), saved_(ctx.pointer_) {
    ctx.pointer_ = PointerStep(saved_, index);
  }
  ~PointerScope() { ctx_.pointer_ = std::move(saved_); }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;

private:
  DecodeContext& ctx_;
  std::string saved_;
};

}  // namespace engine
