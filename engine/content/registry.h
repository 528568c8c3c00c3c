#pragma once
// The one list of component and record types that content may name, with
// their fields (Fields(visitor)) and public operations (Methods(visitor)),
// and of the asset kinds other layers teach the content layer to load:
//
//   registry.Component<Enemy>("Enemy");
//   registry.Record<EnemyStats>("EnemyStats");
//   registry.Asset<AudioClip>("AudioClip", "audio", LoadClip, {".wav", ".ogg"});
//
// A component type may state what it needs of the scene it is loaded in:
// a static `bool Validate(const SceneObject&, std::string& error)` member is
// found by itself, and the registration takes more (Validator, RequiresTag,
// RequiresObject). These run when a scene is built from content; a refusal
// fails the scene load with the message.
//
// Checking content makes scratch instances of component and record types
// that never join a world, so their constructors and destructors must not
// reach for one (hooks are where such work belongs).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/field_codecs.h"
#include "engine/content/method_call.h"
#include "engine/content/method_table.h"
#include "engine/core/component.h"

namespace engine {

class ComponentType {
public:
  using Validator = std::function<bool(const Component&, std::string& error)>;

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  std::unique_ptr<Component> Create() const { return create_(); }
  // A default-made instance, for questions about the type (does it derive
  // from what a field holds?). Never attached to an object.
  const Component& prototype() const { return *prototype_; }

  const std::vector<MethodInfo>& methods() const { return methods_; }
  const MethodInfo* FindMethod(std::string_view name) const;

  void ApplyFields(Component& component, const nlohmann::json& fields, DecodeContext& ctx) const {
    apply_(component, fields, ctx);
  }
  std::vector<FieldInfo> DescribeFields(DescribeContext& ctx) const { return describe_(ctx); }

  void AddValidator(Validator validator) { validators_.push_back(std::move(validator)); }
  // Runs every requirement; the first refusal's message goes to `error`.
  bool Validate(const Component& component, std::string& error) const;
  bool hasRequirements() const { return !validators_.empty(); }

private:
  friend class Registry;
  ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  std::string name_;
  std::type_index type_;
  std::function<std::unique_ptr<Component>()> create_;
  std::unique_ptr<Component> prototype_;
  std::function<void(Component&, const nlohmann::json&, DecodeContext&)> apply_;
  std::function<std::vector<FieldInfo>(DescribeContext&)> describe_;
  std::vector<MethodInfo> methods_;
  std::vector<Validator> validators_;
};

class RecordType {
public:
  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  std::shared_ptr<void> Create() const { return create_(); }
  void ApplyFields(void* record, const nlohmann::json& fields, DecodeContext& ctx) const {
    apply_(record, fields, ctx);
  }
  std::vector<FieldInfo> DescribeFields(DescribeContext& ctx) const { return describe_(ctx); }

private:
  friend class Registry;
  RecordType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

  std::string name_;
  std::type_index type_;
  std::function<std::shared_ptr<void>()> create_;
  std::function<void(void*, const nlohmann::json&, DecodeContext&)> apply_;
  std::function<std::vector<FieldInfo>(DescribeContext&)> describe_;
};

// What an asset's loader may ask of the content folder it loads from: other
// assets of that folder (a material's textures). They load once and are kept
// with the same database, so a database loaded afresh never serves another
// one's pictures.
class AssetContext {
public:
  template <class A>
  const A* Find(std::string_view name, std::string& error) const {
    return static_cast<const A*>(FindAsset(typeid(A), name, error));
  }

  // What a loader decodes counts against what one content folder may decode
  // in all (kMaxContentDecodedBytes): false, with `error` saying so, once
  // `bytes` more would pass it.
  virtual bool ChargeDecodedBytes(std::uint64_t bytes, std::string& error) const = 0;

protected:
  ~AssetContext() = default;
  // Null, with `error` saying why, when the name gives no asset of the kind.
  virtual const void* FindAsset(std::type_index type, std::string_view name, std::string& error) const = 0;
};

// The most one content folder may decode into memory in all (its pictures'
// pixels): 256 MiB, some eighty times what the shipped content takes.
inline constexpr std::uint64_t kMaxContentDecodedBytes = std::uint64_t{256} << 20;

// Loads one asset file; on failure returns null and says why in `error`.
template <class A>
using AssetLoader = std::function<std::unique_ptr<A>(const std::filesystem::path& file, std::string& error)>;
// The same, for assets made of others of the same content folder.
template <class A>
using ContentAssetLoader = std::function<std::unique_ptr<A>(const std::filesystem::path& file,
                                                            const AssetContext& content, std::string& error)>;

class AssetKind {
public:
  const std::string& name() const { return name_; }      // "AudioClip"
  const std::string& folder() const { return folder_; }  // "audio", under the content folder
  // Tried in order when the name as written is not a file ("click" finds "click.wav").
  const std::vector<std::string>& extensions() const { return extensions_; }
  std::type_index type() const { return type_; }
  std::shared_ptr<const void> Load(const std::filesystem::path& file, const AssetContext& content,
                                   std::string& error) const {
    return load_(file, content, error);
  }

private:
  friend class Registry;
  AssetKind(std::string name, std::string folder, std::vector<std::string> extensions, std::type_index type)
      : name_(std::move(name)), folder_(std::move(folder)), extensions_(std::move(extensions)), type_(type) {}

  std::string name_;
  std::string folder_;
  std::vector<std::string> extensions_;
  std::type_index type_;
  std::function<std::shared_ptr<const void>(const std::filesystem::path&, const AssetContext&, std::string&)> load_;
};

// What Registry::Component returns: the type, plus typed ways to state its
// scene requirements.
template <class T>
class ComponentRegistration {
public:
  explicit ComponentRegistration(ComponentType& type) : type_(&type) {}

  ComponentType& type() const { return *type_; }

  // `check` sees the component with its fields and references set, before
  // any of the scene's creation hooks run.
  ComponentRegistration& Validator(std::function<bool(const T&, std::string& error)> check) {
    type_->AddValidator([check = std::move(check)](const Component& c, std::string& error) {
      return check(static_cast<const T&>(c), error);
    });
    return *this;
  }
  // The scene must hold an active object with this tag.
  ComponentRegistration& RequiresTag(std::string tag);
  // The scene must hold an active object at this path from a root ("Canvas/TimeBar").
  ComponentRegistration& RequiresObject(std::string path);

private:
  ComponentType* type_;
};

// Finds, in the scene `object` belongs to, an active object by tag or by its
// path from a root ("Canvas/TimeBar"): what a component's content check asks.
const SceneObject* FindActiveInSceneByTag(const SceneObject& object, std::string_view tag);
const SceneObject* FindActiveInSceneByPath(const SceneObject& object, std::string_view path);

namespace content_detail {

// Fields declared by nobody; a type without Fields takes no fields.
struct NoFields {
  template <class V>
  void Fields(V&) {}
};
}  // namespace content_detail

class Registry {
public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  template <class T>
  ComponentRegistration<T> Component(std::string name);
  template <class T>
  RecordType& Record(std::string name);
  template <class A>
  AssetKind& Asset(std::string name, std::string folder, AssetLoader<A> loader,
                   std::vector<std::string> extensions = {});
  template <class A>
  AssetKind& Asset(std::string name, std::string folder, ContentAssetLoader<A> loader,
                   std::vector<std::string> extensions = {});

  const ComponentType* FindComponentType(std::string_view name) const;
  const ComponentType* FindComponentType(std::type_index type) const;
  // The registered type of a live component (its exact class), or null.
  const ComponentType* TypeOf(const engine::Component& component) const;
  const RecordType* FindRecordType(std::string_view name) const;
  const RecordType* FindRecordType(std::type_index type) const;
  const AssetKind* FindAssetKind(std::string_view name) const;
  const AssetKind* FindAssetKind(std::type_index type) const;
  // Every asset kind, in registration order.
  std::vector<const AssetKind*> AssetKinds() const;

  // Null when no component type has that name.
  std::unique_ptr<engine::Component> CreateComponent(std::string_view typeName) const;

  // Calls a listed method of the component's type. Logs an error and
  // returns false when the type has no such method or the argument does not
  // fit (an int serves a float).
  bool Invoke(engine::Component& component, std::string_view method, MethodArgument argument = {}) const;

  // The fields of a registered component or record type, for inspectors.
  std::optional<std::vector<FieldInfo>> DescribeFields(std::string_view typeName) const;

  // Faults of the registrations: a name or type registered twice, a name
  // that cannot be written in content, a field of a type content cannot
  // hold. Content is refused while there are any.
  std::vector<std::string> Problems() const;

private:
  bool Claim(std::string_view kind, const std::string& name, std::type_index type);

  std::vector<std::unique_ptr<ComponentType>> components_;
  std::vector<std::unique_ptr<RecordType>> records_;
  std::vector<std::unique_ptr<AssetKind>> assets_;
  std::vector<std::string> problems_;
};

template <class T>
ComponentRegistration<T> Registry::Component(std::string name) {
  static_assert(std::is_base_of_v<engine::Component, T>, "Component<T> registers component types");
  static_assert(std::is_default_constructible_v<T>, "content makes components without arguments");
  // A clash is a problem that refuses content; the type is still kept so
  // the registration can go on.
  Claim("component", name, typeid(T));
  auto type = std::unique_ptr<ComponentType>(new ComponentType(name, typeid(T)));
  type->create_ = [] { return engine::Component::Made(std::make_unique<T>()); };
  type->prototype_ = std::make_unique<T>();
  type->apply_ = [name](engine::Component& c, const nlohmann::json& j, DecodeContext& ctx) {
    if constexpr (HasFields<T>) {
      DecodeFieldsOf(j, static_cast<T&>(c), ctx, name);
    } else {
      content_detail::NoFields none;
      DecodeFieldsOf(j, none, ctx, name);
    }
  };
  type->describe_ = [name](DescribeContext& ctx) {
    if constexpr (HasFields<T>) {
      T probe;
      return DescribeFieldsOf(probe, ctx, name);
    } else {
      return std::vector<FieldInfo>{};
    }
  };
  if constexpr (requires(T & t, content_detail::MethodCollector<T> & v) { t.Methods(v); }) {
    content_detail::MethodCollector<T> collector(type->methods_);
    static_cast<T&>(*type->prototype_).Methods(collector);
  }
  if constexpr (requires(const SceneObject& o, std::string& e) {
                  { T::Validate(o, e) } -> std::convertible_to<bool>;
                }) {
    type->validators_.push_back(
        [](const engine::Component& c, std::string& error) { return T::Validate(c.object(), error); });
  }
  ComponentType& ref = *type;
  components_.push_back(std::move(type));
  return ComponentRegistration<T>(ref);
}

template <class T>
RecordType& Registry::Record(std::string name) {
  static_assert(std::is_default_constructible_v<T>, "content makes records without arguments");
  Claim("record", name, typeid(T));
  auto type = std::unique_ptr<RecordType>(new RecordType(name, typeid(T)));
  type->create_ = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  type->apply_ = [name](void* record, const nlohmann::json& j, DecodeContext& ctx) {
    if constexpr (HasFields<T>) {
      DecodeFieldsOf(j, *static_cast<T*>(record), ctx, name);
    } else {
      content_detail::NoFields none;
      DecodeFieldsOf(j, none, ctx, name);
    }
  };
  type->describe_ = [name](DescribeContext& ctx) {
    ctx.objectReferencesAllowed = false;
    if constexpr (HasFields<T>) {
      T probe;
      return DescribeFieldsOf(probe, ctx, name);
    } else {
      return std::vector<FieldInfo>{};
    }
  };
  RecordType& ref = *type;
  records_.push_back(std::move(type));
  return ref;
}

template <class A>
AssetKind& Registry::Asset(std::string name, std::string folder, AssetLoader<A> loader,
                           std::vector<std::string> extensions) {
  ContentAssetLoader<A> withContent;
  if (loader)
    withContent = [loader = std::move(loader)](const std::filesystem::path& file, const AssetContext&,
                                               std::string& error) { return loader(file, error); };
  return Asset<A>(std::move(name), std::move(folder), std::move(withContent), std::move(extensions));
}

template <class A>
AssetKind& Registry::Asset(std::string name, std::string folder, ContentAssetLoader<A> loader,
                           std::vector<std::string> extensions) {
  Claim("asset kind", name, typeid(A));
  auto kind = std::unique_ptr<AssetKind>(new AssetKind(name, std::move(folder), std::move(extensions), typeid(A)));
  kind->load_ = [loader = std::move(loader)](const std::filesystem::path& file, const AssetContext& content,
                                             std::string& error) -> std::shared_ptr<const void> {
    if (!loader) {
      error = "the asset kind has no loader";
      return nullptr;
    }
    std::unique_ptr<A> asset = loader(file, content, error);
    return std::shared_ptr<const A>(std::move(asset));
  };
  AssetKind& ref = *kind;
  assets_.push_back(std::move(kind));
  return ref;
}

template <class T>
ComponentRegistration<T>& ComponentRegistration<T>::RequiresTag(std::string tag) {
  type_->AddValidator([tag = std::move(tag)](const engine::Component& c, std::string& error) {
    if (FindActiveInSceneByTag(c.object(), tag)) return true;
    error = "needs an active object tagged \"" + tag + "\" in the scene";
    return false;
  });
  return *this;
}

template <class T>
ComponentRegistration<T>& ComponentRegistration<T>::RequiresObject(std::string path) {
  type_->AddValidator([path = std::move(path)](const engine::Component& c, std::string& error) {
    if (FindActiveInSceneByPath(c.object(), path)) return true;
    error = "needs an active object \"" + path + "\" in the scene";
    return false;
  });
  return *this;
}

}  // namespace engine
