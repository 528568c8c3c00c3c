/*
 * Turns parsed JSON into description trees, refusing wrong shapes, unknown keys and unknown
 * component types on the way. The scene reader hands each root to the object reader, which reads
 * the object's properties, then its components, its children by calling itself, and its overrides.
 * The steps share one DecodeContext, which carries the pointer to the current spot and a failed
 * state that most helpers test to stop early. Output is filled in place, so after a failure it may
 * be half read; check the context before using it.
 */
#include "engine/content/object_description_reader.h"

#include <algorithm>
#include <array>
#include <span>

#include <fmt/format.h>

#include "engine/content/field_codecs.h"
#include "engine/content/registry.h"

namespace engine {

namespace {

using nlohmann::json;

// A key must be listed here to get past CheckKeys and also be read below to have an effect; one
// that is listed but not read would be accepted and silently ignored.
constexpr std::array<std::string_view, 11> kObjectKeys = {"name",       "template", "tag",      "layer",
                                                          "active",     "position", "rotation", "scale",
                                                          "components", "children", "overrides"};
constexpr std::array<std::string_view, 3> kComponentKeys = {"type", "enabled", "fields"};
// "name" is absent, so an override can't rename its target even though ReadProps would read the
// key.
constexpr std::array<std::string_view, 9> kOverrideKeys = {"target", "enabled",  "fields",   "tag",  "layer",
                                                           "active", "position", "rotation", "scale"};

std::string KeyList(std::span<const std::string_view> keys) {
  std::string out;
  for (std::string_view k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
  return out;
}

// Refuses keys outside `allowed`; `what` names the kind of entry.
bool CheckKeys(const json& j, std::span<const std::string_view> allowed, std::string_view what, DecodeContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
      PointerScope step(ctx, it.key());
      ctx.Fail(fmt::format("unknown key \"{}\" of {} (keys: {})", it.key(), what, KeyList(allowed)));
      return false;
    }
  return true;
}

// Decodes into a local value first, so `out` keeps what it held when the key is absent or its
// value is bad. An empty optional thus means "not written", which differs from a written false or
// 0.
template <class T>
void ReadOptional(const json& j, std::string_view key, std::optional<T>& out, DecodeContext& ctx) {
  if (ctx.failed()) return;
  auto it = j.find(key);
  if (it == j.end()) return;
  PointerScope step(ctx, key);
  T value{};
  DecodeField(*it, value, ctx);
  if (!ctx.failed()) out = value;
}

void ReadProps(const json& j, ObjectProps& props, DecodeContext& ctx) {
  ReadOptional(j, "name", props.name, ctx);
  ReadOptional(j, "tag", props.tag, ctx);
  ReadOptional(j, "layer", props.layer, ctx);
  // Both ends are allowed: 0 and 31 pass, -1 and 32 fail. Indexing a const json needs the key to
  // exist, which holds here because props.layer was filled from it just above.
  if (props.layer && (*props.layer < 0 || *props.layer > 31)) {
    PointerScope step(ctx, "layer");
    ctx.Expected("layer 0..31", j["layer"]);
  }
  ReadOptional(j, "active", props.active, ctx);
  ReadOptional(j, "position", props.position, ctx);
  ReadOptional(j, "rotation", props.rotation, ctx);
  ReadOptional(j, "scale", props.scale, ctx);
}

// Steps into a key holding an array and calls `each` per element.
template <class Each>
void ForEachIn(const json& j, std::string_view key, DecodeContext& ctx, Each each) {
  if (ctx.failed()) return;
  auto it = j.find(key);
  if (it == j.end()) return;
  PointerScope step(ctx, key);
  if (!it->is_array()) {
    ctx.Expected("array", *it);
    return;
  }
  // Testing for failure before each step leaves the remaining elements unread once one of them has
  // failed.
  for (std::size_t i = 0; i < it->size() && !ctx.failed(); ++i) {
    PointerScope item(ctx, i);
    each((*it)[i]);
  }
}

const ComponentType* ReadTypeName(const json& j, DecodeContext& ctx) {
  PointerScope step(ctx, "type");
  if (!j.is_string()) {
    ctx.Expected("component type name", j);
    return nullptr;
  }
  const ComponentType* type = ctx.registry().FindComponentType(j.get_ref<const std::string&>());
  if (!type) ctx.Fail(fmt::format("unknown component type \"{}\"", j.get_ref<const std::string&>()));
  return type;
}

// Checks just the outer shape and copies the members as they are. Without the key `out` is left
// alone, so a null value stands for no "fields" at all, while {} is kept as an empty object.
void ReadFieldsObject(const json& j, json& out, DecodeContext& ctx) {
  auto it = j.find("fields");
  if (it == j.end()) return;
  if (!it->is_object()) {
    PointerScope step(ctx, "fields");
    ctx.Expected("object of fields", *it);
    return;
  }
  out = *it;
}

void ReadComponentDescription(const json& j, ComponentDescription& out, DecodeContext& ctx) {
  out.pointer = ctx.pointer();
  if (!j.is_object()) {
    ctx.Expected("component {\"type\": ..., \"fields\": {...}}", j);
    return;
  }
  if (!CheckKeys(j, kComponentKeys, "a component", ctx)) return;
  auto type = j.find("type");
  if (type == j.end()) {
    ctx.Fail("missing required key \"type\"");
    return;
  }
  out.type = ReadTypeName(*type, ctx);
  if (ctx.failed()) return;
  std::optional<bool> enabled;
  ReadOptional(j, "enabled", enabled, ctx);
  out.enabled = enabled.value_or(true);
  ReadFieldsObject(j, out.fields, ctx);
}

void ReadOverrideDescription(const json& j, OverrideDescription& out, DecodeContext& ctx) {
  out.pointer = ctx.pointer();
  if (!j.is_object()) {
    ctx.Expected("override {\"target\": \"Path:Type\", ...}", j);
    return;
  }
  if (!CheckKeys(j, kOverrideKeys, "an override", ctx)) return;
  auto target = j.find("target");
  if (target == j.end()) {
    ctx.Fail("missing required key \"target\"");
    return;
  }
  {
    PointerScope step(ctx, "target");
    if (!target->is_string()) {
      ctx.Expected("object path inside the instance, optionally with \":Type\"", *target);
      return;
    }
    std::string typeName;
    content_detail::SplitObjectPath(target->get_ref<const std::string&>(), out.path, typeName);
    // Without a type the override addresses the object itself; out.type then stays null, which the
    // check at the end relies on.
    if (!typeName.empty()) {
      out.type = ctx.registry().FindComponentType(typeName);
      if (!out.type) {
        ctx.Fail(fmt::format("unknown component type \"{}\"", typeName));
        return;
      }
    }
  }
  ReadProps(j, out.props, ctx);
  ReadOptional(j, "enabled", out.enabled, ctx);
  ReadFieldsObject(j, out.fields, ctx);
  if (ctx.failed()) return;
  // Both keys act on a component, so they need a type. With target "Label" and "fields": {} this
  // fails, as {} is not null; with just "active" it passes. When both keys are present the fault
  // points at "enabled".
  if (!out.type && (out.enabled || !out.fields.is_null())) {
    PointerScope step(ctx, out.enabled ? "enabled" : "fields");
    ctx.Fail("a component override needs its type in \"target\", as \"Path:Type\"");
  }
}

}  // namespace

void ReadObjectDescription(const json& j, ObjectDescription& out, DecodeContext& ctx) {
  out.pointer = ctx.pointer();
  if (!j.is_object()) {
    ctx.Expected("object {\"name\": ..., ...}", j);
    return;
  }
  if (!CheckKeys(j, kObjectKeys, "an object", ctx)) return;
  // An instance may leave out its name. A plain object must have one and may not carry
  // "overrides", not even an empty array.
  auto tmpl = j.find("template");
  if (tmpl != j.end()) {
    PointerScope step(ctx, "template");
    if (!tmpl->is_string()) {
      ctx.Expected("template name", *tmpl);
      return;
    }
    out.instanceOf = ctx.TemplateNamed(tmpl->get<std::string>());
    if (!out.instanceOf) return;
  } else {
    if (!j.contains("name")) {
      ctx.Fail("missing required key \"name\" (or \"template\" for an instance)");
      return;
    }
    if (j.contains("overrides")) {
      PointerScope step(ctx, "overrides");
      ctx.Fail("only a template instance (an object with \"template\") takes overrides");
      return;
    }
  }
  ReadProps(j, out.props, ctx);
  ForEachIn(j, "components", ctx, [&](const json& c) {
    out.components.emplace_back();
    ReadComponentDescription(c, out.components.back(), ctx);
  });
  ForEachIn(j, "children", ctx, [&](const json& c) {
    // The slot is added before it is read, so the child is filled in place. The recursion appends
    // to the new child's own lists and not to this one, so the reference from back() stays valid.
    out.children.emplace_back();
    ReadObjectDescription(c, out.children.back(), ctx);
  });
  ForEachIn(j, "overrides", ctx, [&](const json& o) {
    out.overrides.emplace_back();
    ReadOverrideDescription(o, out.overrides.back(), ctx);
  });
}

void ReadSceneDescription(const json& j, SceneDescription& out, DecodeContext& ctx) {
  if (!j.is_object()) {
    ctx.Expected("scene {\"objects\": [...]}", j);
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "objects") {
      PointerScope step(ctx, it.key());
      ctx.Fail(fmt::format("unknown key \"{}\" of a scene (keys: objects)", it.key()));
      return;
    }
  if (!j.contains("objects")) {
    ctx.Fail("missing required key \"objects\"");
    return;
  }
  ForEachIn(j, "objects", ctx, [&](const json& o) {
    out.roots.emplace_back();
    ReadObjectDescription(o, out.roots.back(), ctx);
  });
}

}  // namespace engine
