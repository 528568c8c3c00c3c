/*
 * Maps C++ field types to JSON through two overload sets, DecodeField for reading and DescribeType
 * for the text shown to people. A type lists its fields once, in Fields(visitor), and the visitors
 * here use that list to gather names, load values or describe types. Structs and lists lead back
 * into the same overloads, so nested data is handled by recursion. Faults in content go to the
 * DecodeContext and stop further loading, while faults in the registered types gather in
 * DescribeContext::problems.
 */
#pragma once
// How each supported field type is read from JSON (DecodeField) and described
// (DescribeType), and the visitors that walk a type's Fields(visitor) list.
//
// Supported: bool, integers, float, double, std::string, Vec2, Vec3, Vec4
// (also a colour), Quat (Euler degrees), enumerations with ENGINE_ENUM_NAMES,
// std::vector of any of these, plain structs with their own Fields, `const
// R*` to a record type or an asset kind, `const Template*`, Ref<SceneObject>,
// Ref<component type> and MethodCall.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/decode_context.h"
#include "engine/content/field_info.h"
#include "engine/content/method_call.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Template;

namespace content_detail {

// Lists the names a type declares, in order.
struct FieldNames {
  // Views of the names passed to the visitor, not copies, so those strings must outlive this list;
  // string literals do.
  std::vector<std::string_view> names;
  template <class F>
  void operator()(const char* name, F&) {
    names.emplace_back(name);
  }
};

std::string UnknownFieldMessage(std::string_view key, std::string_view owner,
                                const std::vector<std::string_view>& known);
bool DecodeInteger(const nlohmann::json& j, long long lo, long long hi, long long& out, DecodeContext& ctx,
                   std::string_view typeText);
bool DecodeNumber(const nlohmann::json& j, double& out, DecodeContext& ctx, std::string_view typeText);
std::string EnumText(std::string_view typeName, const std::vector<std::string_view>& names);
// Splits "Canvas/TimeBar:Image" into path and component type name.
void SplitObjectPath(std::string_view text, std::string& path, std::string& typeName);

// Registered names, for descriptions (empty when the type is not registered).
std::string_view RecordTypeName(const Registry& registry, std::type_index type);
std::string AssetReferenceText(const Registry& registry, std::type_index type);
std::string_view ComponentTypeName(const Registry& registry, std::type_index type);

}  // namespace content_detail

// Tested with one visitor, FieldNames, but Fields is later called with the loader and the
// describer too, so it has to accept any of them.
template <class S>
concept HasFields = std::is_class_v<S> && requires(S& s, content_detail::FieldNames& v) {
  s.Fields(v);
};

// Non-template codecs, in field_codecs.cpp and method_call_codec.cpp.
void DecodeField(const nlohmann::json& j, bool& out, DecodeContext& ctx);
void DecodeField(const nlohmann::json& j, std::string& out, DecodeContext& ctx);
void DecodeField(const nlohmann::json& j, Vec2& out, DecodeContext& ctx);
void DecodeField(const nlohmann::json& j, Vec3& out, DecodeContext& ctx);
void DecodeField(const nlohmann::json& j, Vec4& out, DecodeContext& ctx);
void DecodeField(const nlohmann::json& j, Quat& out, DecodeContext& ctx);
void DecodeField(const nlohmann::json& j, MethodCall& out, DecodeContext& ctx);
void DecodeField(const nlohmann::json& j, ValueMethodCall& out, DecodeContext& ctx);

// The type_identity argument carries only a type, so an overload can be picked without having a
// value of the field.
std::string DescribeType(std::type_identity<bool>, DescribeContext&);
std::string DescribeType(std::type_identity<std::string>, DescribeContext&);
std::string DescribeType(std::type_identity<Vec2>, DescribeContext&);
std::string DescribeType(std::type_identity<Vec3>, DescribeContext&);
std::string DescribeType(std::type_identity<Vec4>, DescribeContext&);
std::string DescribeType(std::type_identity<Quat>, DescribeContext&);
std::string DescribeType(std::type_identity<MethodCall>, DescribeContext&);
std::string DescribeType(std::type_identity<ValueMethodCall>, DescribeContext&);

// Integers (int is the usual one; others are range-checked the same way).
template <class I>
requires std::integral<I> &&(!std::same_as<I, bool>)std::string DescribeType(std::type_identity<I>, DescribeContext&) {
  return std::same_as<I, int> ? "int" : "integer";
}
template <class I>
requires std::integral<I> &&
    (!std::same_as<I, bool>)void DecodeField(const nlohmann::json& j, I& out, DecodeContext& ctx) {
  // The bounds travel as long long. For an unsigned 64-bit type the maximum doesn't fit, so hi is
  // cut to 9223372036854775807 and larger values are refused; for an unsigned 8-bit type the
  // bounds are simply 0 and 255.
  constexpr long long lo = static_cast<long long>(std::numeric_limits<I>::min());
  constexpr long long hi = static_cast<unsigned long long>(std::numeric_limits<I>::max()) >
                                   static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                               ? std::numeric_limits<long long>::max()
                               : static_cast<long long>(std::numeric_limits<I>::max());
  long long v = 0;
  if (content_detail::DecodeInteger(j, lo, hi, v, ctx, std::same_as<I, int> ? "int" : "integer"))
    out = static_cast<I>(v);
}

template <std::floating_point F>
std::string DescribeType(std::type_identity<F>, DescribeContext&) {
  return std::same_as<F, float> ? "float" : "double";
}
template <std::floating_point F>
void DecodeField(const nlohmann::json& j, F& out, DecodeContext& ctx) {
  constexpr std::string_view text = std::same_as<F, float> ? "float" : "double";
  double v = 0.0;
  if (!content_detail::DecodeNumber(j, v, ctx, text)) return;
  // Matters for float: 1e39 passes DecodeNumber as a finite double but is too large here. For
  // double the test can't fire, since infinities were refused before.
  if (std::abs(v) > static_cast<double>(std::numeric_limits<F>::max())) {
    ctx.Fail(std::string("expected ") + std::string(text) + ", found " + DescribeJsonValue(j) + " (out of range)");
    return;
  }
  out = static_cast<F>(v);
}

template <NamedEnum E>
std::string DescribeType(std::type_identity<E>, DescribeContext&) {
  std::vector<std::string_view> names;
  for (const auto& m : EnumMembers<E>()) names.push_back(m.name);
  return content_detail::EnumText(EnumTypeName<E>(), names);
}
template <NamedEnum E>
void DecodeField(const nlohmann::json& j, E& out, DecodeContext& ctx) {
  // An unknown name falls through to the same message as a value of the wrong kind, which lists
  // the names allowed. Numbers are refused, even when they equal a member's value.
  if (j.is_string())
    if (auto value = EnumFromName<E>(j.get_ref<const std::string&>())) {
      out = *value;
      return;
    }
  std::vector<std::string_view> names;
  for (const auto& m : EnumMembers<E>()) names.push_back(m.name);
  ctx.Expected(content_detail::EnumText(EnumTypeName<E>(), names), j);
}

template <class T>
std::string DescribeType(std::type_identity<std::vector<T>>, DescribeContext& ctx) {
  return "list of " + DescribeType(std::type_identity<T>{}, ctx);
}
template <class T>
void DecodeField(const nlohmann::json& j, std::vector<T>& out, DecodeContext& ctx) {
  if (!j.is_array()) {
    // A throwaway context, made only to word the message; problems noted in it are dropped.
    DescribeContext d(ctx.registry());
    ctx.Expected(DescribeType(std::type_identity<std::vector<T>>{}, d), j);
    return;
  }
  // Elements are read in place; std::vector<bool> has no element references.
  if constexpr (std::same_as<T, bool>) {
    // Each element goes through a real bool, because vector<bool> hands out proxies that can't
    // bind to the bool& of DecodeField.
    std::vector<bool> values(j.size());
    for (std::size_t i = 0; i < j.size() && !ctx.failed(); ++i) {
      PointerScope step(ctx, i);
      bool b = false;
      DecodeField(j[i], b, ctx);
      values[i] = b;
    }
    if (!ctx.failed()) out = std::move(values);
  } else {
    // Elements start as default-made values, so what a struct element leaves out keeps that
    // struct's defaults, not those of an older element at the same index.
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size() && !ctx.failed(); ++i) {
      PointerScope step(ctx, i);
      DecodeField(j[i], values[i], ctx);
    }
    // The list is replaced as a whole or not at all: an empty array clears it, and a fault in any
    // element leaves the old list standing.
    if (!ctx.failed()) out = std::move(values);
  }
}

// References to records, assets and templates, by name.
template <class R>
std::string DescribeType(std::type_identity<const R*>, DescribeContext& ctx) {
  static_assert(std::is_class_v<R>, "a pointer field must point to a record, an asset or a template");
  if constexpr (std::same_as<R, Template>) {
    return "template name";
  } else {
    // Asks for a record type first and an asset kind second, the same order DecodeField uses, so
    // the text matches what would be read.
    if (auto name = content_detail::RecordTypeName(ctx.registry, typeid(R)); !name.empty())
      return std::string(name) + " record name";
    std::string asset = content_detail::AssetReferenceText(ctx.registry, typeid(R));
    if (!asset.empty()) return asset;
    // Noted instead of stopping, so one pass over the registered types can gather several such
    // faults; where names the field.
    ctx.problems.push_back(ctx.where + " points to a type that is neither a registered record type nor an asset kind");
    return "reference to an unregistered type";
  }
}
template <class R>
void DecodeField(const nlohmann::json& j, const R*& out, DecodeContext& ctx) {
  static_assert(std::is_class_v<R>, "a pointer field must point to a record, an asset or a template");
  // An explicit null clears the reference, while leaving the key out keeps the value the field
  // already had.
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    DescribeContext d(ctx.registry());
    ctx.Expected(DescribeType(std::type_identity<const R*>{}, d), j);
    return;
  }
  const std::string& name = j.get_ref<const std::string&>();
  if constexpr (std::same_as<R, Template>) {
    // A null result means the context has already recorded the fault, so the field is simply left
    // alone.
    if (const Template* t = ctx.TemplateNamed(name)) out = t;
  } else if (!content_detail::RecordTypeName(ctx.registry(), typeid(R)).empty()) {
    // The cast from void* checks nothing itself. It relies on Record having compared the entry's
    // registered type with the one for R.
    if (const void* r = ctx.Record(typeid(R), name)) out = static_cast<const R*>(r);
  } else {
    // A type that is registered as neither also ends up here, and Asset reports it.
    if (const void* a = ctx.Asset(typeid(R), name)) out = static_cast<const R*>(a);
  }
}

// References to objects and components of the same scene or template.
template <class T>
std::string DescribeType(std::type_identity<Ref<T>>, DescribeContext& ctx) {
  // Recorded as a problem of the type that declares the field, whatever the content says; a text
  // is still returned so the description can go on.
  if (!ctx.objectReferencesAllowed)
    ctx.problems.push_back(ctx.where + " is an object reference, which only components can hold");
  if constexpr (std::same_as<T, SceneObject>) {
    return "object path";
  } else {
    static_assert(std::is_base_of_v<Component, T>, "Ref fields hold a SceneObject or a component type");
    const std::string_view name = content_detail::ComponentTypeName(ctx.registry, typeid(T));
    return name.empty() ? "object path to a component" : "object path to a " + std::string(name) + " component";
  }
}
template <class T>
void DecodeField(const nlohmann::json& j, Ref<T>& out, DecodeContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) {
    DescribeContext d(ctx.registry());
    ctx.Expected(DescribeType(std::type_identity<Ref<T>>{}, d), j);
    return;
  }
  ObjectRequest request;
  content_detail::SplitObjectPath(j.get_ref<const std::string&>(), request.path, request.typeName);
  if constexpr (std::same_as<T, SceneObject>) {
    // "Canvas/TimeBar:Image" names a component, which a field for a whole object can't hold, so it
    // is refused before any lookup.
    if (!request.typeName.empty()) {
      ctx.Expected("object path without a component type", j);
      return;
    }
  } else {
    // The plus turns the lambda into a plain function pointer, so the resolver can test components
    // without knowing T. The dynamic_cast lets classes derived from T pass as well.
    request.accepts = +[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    request.wanted = &typeid(T);
  }
  // Success doesn't promise a pointer: when content is only being checked, ok is true and both
  // pointers are null. The field then keeps its value, hence the tests below.
  const ObjectFound found = ctx.Object(request);
  if (!found.ok) return;
  if constexpr (std::same_as<T, SceneObject>) {
    if (found.object) out = Ref<SceneObject>(found.object);
  } else {
    if (found.component) out = Ref<T>(dynamic_cast<T*>(found.component));
  }
}

// Depends on F so that the static_assert below fires only when the fallback is really chosen; a
// plain false could be rejected as soon as the template is read.
template <class F>
inline constexpr bool kUnsupportedField = false;

// Chosen only when no codec above fits, to name the fault plainly.
template <class F>
std::string DescribeType(std::type_identity<F>, DescribeContext&) {
  static_assert(kUnsupportedField<F>, "this field type can't be read from content (see field_codecs.h)");
  return {};
}
template <class F>
void DecodeField(const nlohmann::json&, F&, DecodeContext&) {
  static_assert(kUnsupportedField<F>, "this field type can't be read from content (see field_codecs.h)");
}

// Applies a JSON object to `target` through its Fields list. Every key must
// name a field; fields the object leaves out keep their values.
template <class T>
void DecodeFieldsOf(const nlohmann::json& j, T& target, DecodeContext& ctx, std::string_view owner);

template <HasFields S>
requires(!std::is_base_of_v<Component, S>) std::string DescribeType(std::type_identity<S>, DescribeContext& ctx);

// The empty owner leaves the struct unnamed in messages; the pointer shows where it sits.
// Components are shut out, so one held by value as a field ends at the static_assert above, and
// they are meant to be referred to through Ref.
template <HasFields S>
requires(!std::is_base_of_v<Component, S>) void DecodeField(const nlohmann::json& j, S& out, DecodeContext& ctx) {
  DecodeFieldsOf(j, out, ctx, "");
}

namespace content_detail {

// Called by Fields once per listed field, in the list's order and not the file's. A visitor can't
// break off that walk, so after a fault the remaining calls return at once. It holds references
// only and must not outlive the JSON object or the context.
class FieldLoader {
public:
  FieldLoader(const nlohmann::json& object, DecodeContext& ctx) : object_(object), ctx_(ctx) {}
  template <class F>
  void operator()(const char* name, F& field) {
    if (ctx_.failed()) return;
    auto it = object_.find(name);
    if (it == object_.end()) return;
    PointerScope step(ctx_, name);
    DecodeField(*it, field, ctx_);
  }

private:
  const nlohmann::json& object_;
  DecodeContext& ctx_;
};

// Turns each listed field into a name and a type text, added to the list it was given.
class FieldDescriber {
public:
  FieldDescriber(DescribeContext& ctx, std::vector<FieldInfo>& out, std::string owner)
      : ctx_(ctx), out_(out), owner_(std::move(owner)) {}
  template <class F>
  void operator()(const char* name, F&) {
    const std::string saved = ctx_.where;
    // Nested structs take this path as their owner, so a field x inside size of Blob is reported
    // as "Blob.size.x". The old path is put back afterwards for the next field.
    ctx_.where = owner_ + "." + name;
    // A repeated name is still added, so the description shows both entries next to the problem.
    if (std::any_of(out_.begin(), out_.end(), [&](const FieldInfo& f) { return f.name == name; }))
      ctx_.problems.push_back(ctx_.where + " is listed twice");
    out_.push_back({name, DescribeType(std::type_identity<F>{}, ctx_)});
    ctx_.where = saved;
  }

private:
  DescribeContext& ctx_;
  std::vector<FieldInfo>& out_;
  std::string owner_;
};

}  // namespace content_detail

template <class T>
void DecodeFieldsOf(const nlohmann::json& j, T& target, DecodeContext& ctx, std::string_view owner) {
  if (!j.is_object()) {
    ctx.Expected(owner.empty() ? std::string("object") : "object with the fields of " + std::string(owner), j);
    return;
  }
  // Fields is walked twice: first for the names alone, then to load. Since unknown keys are found
  // in between, a misspelt key is refused before anything in target has changed. A fault inside a
  // value comes later, and the fields loaded before it keep their new values.
  content_detail::FieldNames names;
  target.Fields(names);
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(names.names.begin(), names.names.end(), it.key()) == names.names.end()) {
      // Steps into the key itself, so the fault points at the misspelt entry and not at the object
      // around it.
      PointerScope step(ctx, it.key());
      ctx.Fail(content_detail::UnknownFieldMessage(it.key(), owner, names.names));
      return;
    }
  content_detail::FieldLoader loader(j, ctx);
  target.Fields(loader);
}

// The fields of an instance (the instance is only visited, not changed).
template <class T>
std::vector<FieldInfo> DescribeFieldsOf(T& instance, DescribeContext& ctx, std::string owner) {
  // Takes the instance by non-const reference because the visitors take their fields that way;
  // only names and types are used.
  std::vector<FieldInfo> out;
  content_detail::FieldDescriber describer(ctx, out, std::move(owner));
  instance.Fields(describer);
  return out;
}

template <HasFields S>
requires(!std::is_base_of_v<Component, S>) std::string DescribeType(std::type_identity<S>, DescribeContext& ctx) {
  constexpr int kMaxDescribedDepth = 8;
  // Ends the recursion for a struct that contains a list of itself, which would otherwise be
  // described without end. Once depth is 8 the inner struct is shortened to "object {...}".
  if (ctx.depth >= kMaxDescribedDepth) return "object {...}";
  ++ctx.depth;
  // Fields needs an object to walk, so a struct used as a field must be default-constructible.
  S probe{};
  const auto fields = DescribeFieldsOf(probe, ctx, ctx.where);
  --ctx.depth;
  // A struct with a float x and a string label becomes: object {x: float, label: string}.
  std::string out = "object {";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ", ";
    out += fields[i].name + ": " + fields[i].type;
  }
  return out + "}";
}

}  // namespace engine
