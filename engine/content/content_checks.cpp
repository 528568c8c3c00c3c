/*
 * Judges the object trees read from content and reports the first fault found. The nesting check
 * follows instances from template to template, refusing cycles and trees that are too deep. The
 * document checks walk one template or scene, applying the fields of its components and overrides
 * to throwaway components through a DecodeContext that records the fault. Templates must have
 * passed before scenes are checked.
 */
#include "engine/content/content_checks.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/content/content_catalog.h"
#include "engine/content/decode_context.h"
#include "engine/content/description_tree.h"
#include "engine/content/object_resolvers.h"
#include "engine/content/registry.h"
#include "engine/content/template.h"

namespace engine {

namespace {

// The scratch component is dropped at the end; what counts is whether ctx has failed afterwards.
// Null fields leave nothing to judge.
void CheckComponentFields(const ComponentType& type, const nlohmann::json& fields, const std::string& pointer,
                          DecodeContext& ctx) {
  if (fields.is_null()) return;
  std::unique_ptr<Component> scratch = type.Create();
  // Set before the fields are applied, so that a fault found in them is reported at this place in
  // the JSON.
  ctx.pointer(PointerStep(pointer, "fields"));
  type.ApplyFields(*scratch, fields, ctx);
}

// An override passes in three steps: its path must lead to an object in the instance, that object
// must have the component, and the fields must apply to it.
void CheckOverride(const ObjectDescription& instance, const OverrideDescription& o, DecodeContext& ctx) {
  std::string error;
  const ObjectDescription* target = content_detail::FindInInstance(instance, o.path, error);
  if (!target) {
    ctx.pointer(PointerStep(o.pointer, "target"));
    ctx.Fail(error);
    return;
  }
  // Without a component type, the path is all there is to check here.
  if (!o.type) return;
  const auto components = EffectiveComponents(*target);
  if (std::find(components.begin(), components.end(), o.type) == components.end()) {
    ctx.pointer(PointerStep(o.pointer, "target"));
    ctx.Fail(fmt::format("{} has no {} component", content_detail::InstanceTargetText(*instance.instanceOf, o.path),
                         o.type->name()));
    return;
  }
  CheckComponentFields(*o.type, o.fields, o.pointer, ctx);
}

// The document's own object descriptions: an instance's template was checked on its own.
void CheckNode(const ObjectDescription& desc, DecodeContext& ctx) {
  // Each loop stops once ctx has failed, so the order of faults is own components, then children,
  // then overrides.
  for (const ComponentDescription& c : desc.components) {
    if (ctx.failed()) return;
    CheckComponentFields(*c.type, c.fields, c.pointer, ctx);
  }
  for (const ObjectDescription& child : desc.children) {
    if (ctx.failed()) return;
    CheckNode(child, ctx);
  }
  for (const OverrideDescription& o : desc.overrides) {
    if (ctx.failed()) return;
    CheckOverride(desc, o, ctx);
  }
}

// A depth-first walk in which Visit handles templates and NodeDepth handles objects, each calling
// the other. A finished template keeps its depth in depth_, so one used in many places is walked
// once. A template that failed stays marked Visiting, so callers must stop at the first fault and
// not reuse the checker.
class NestingCheck {
public:
  NestingCheck(const ContentCatalog& catalog, ContentError& error) : catalog_(catalog), error_(error) {}

  bool Run() {
    // Every template is a starting point, so a cycle among templates that no scene uses is found
    // too.
    for (const auto& [name, t] : catalog_.templates())
      if (!Visit(*t)) return false;
    return true;
  }

  // Objects deep, counting through instances; -1 once a fault is found.
  int NodeDepth(const ObjectDescription& desc, const std::string& file) {
    int depth = 1;
    if (desc.instanceOf) {
      if (!Visit(*desc.instanceOf, &desc, file)) return -1;
      // An instance is the template's root itself, not a level above it. An instance of a template
      // 3 deep with one plain child of its own gives max(3, 1 + 1) = 3. Visit has returned true,
      // so the entry exists.
      depth = depth_[desc.instanceOf];
    }
    for (const ObjectDescription& child : desc.children) {
      const int d = NodeDepth(child, file);
      // error_ is already filled in by Visit; the -1 only carries the failure up.
      if (d < 0) return -1;
      depth = std::max(depth, d + 1);
    }
    return depth;
  }

private:
  enum class State { Visiting, Done };

  bool Visit(const Template& t, const ObjectDescription* from = nullptr, const std::string& fromFile = {}) {
    auto it = state_.find(&t);
    if (it != state_.end()) {
      // A template met again while still Visiting is on the stack above us, which means it
      // contains itself.
      if (it->second == State::Done) return true;
      std::string cycle;
      // Only the part of the stack from the repeated template on is named: with A, B, C on the
      // stack and C holding B, the text is "B -> C -> B".
      bool in = false;
      for (const Template* s : stack_) {
        in = in || s == &t;
        if (in) cycle += s->name() + " -> ";
      }
      error_ = ContentError{fromFile, from ? from->pointer : "",
                            fmt::format("template \"{}\" contains itself: {}{}", t.name(), cycle, t.name())};
      return false;
    }
    state_[&t] = State::Visiting;
    stack_.push_back(&t);
    const int depth = NodeDepth(t.root(), t.file());
    stack_.pop_back();
    if (depth < 0) return false;
    // A depth of exactly kMaxObjectDepth is still accepted.
    if (depth > kMaxObjectDepth) {
      error_ =
          ContentError{t.file(), "",
                       fmt::format("objects nested deeper than {} levels through template instances", kMaxObjectDepth)};
      return false;
    }
    // The depth is stored before the state becomes Done, since NodeDepth reads it for any template
    // that Visit accepts.
    depth_[&t] = depth;
    state_[&t] = State::Done;
    return true;
  }

  const ContentCatalog& catalog_;
  ContentError& error_;
  std::map<const Template*, State> state_;
  std::map<const Template*, int> depth_;
  std::vector<const Template*> stack_;
};

}  // namespace

bool CheckTemplateNesting(const ContentCatalog& catalog, ContentError& error) {
  return NestingCheck(catalog, error).Run();
}

bool CheckTemplateDocument(const Template& t, const Registry& registry, const ContentCatalog& catalog,
                           ContentError& error) {
  DescriptionResolver resolver(t.root(), "this template");
  DecodeContext ctx(registry, catalog, t.file(), &resolver);
  CheckNode(t.root(), ctx);
  if (ctx.failed()) error = ctx.error();
  return !ctx.failed();
}

bool CheckSceneDocument(const SceneDescription& scene, const Registry& registry, const ContentCatalog& catalog,
                        ContentError& error) {
  // Templates are known to be sound here; only the scene's own depth is new.
  NestingCheck nesting(catalog, error);
  for (const ObjectDescription& root : scene.roots) {
    const int depth = nesting.NodeDepth(root, scene.file);
    if (depth < 0) return false;
    // Templates within the limit can still pass it together with the scene's own objects: one 100
    // deep below 40 nested objects makes 140.
    if (depth > kMaxObjectDepth) {
      error =
          ContentError{scene.file, root.pointer,
                       fmt::format("objects nested deeper than {} levels through template instances", kMaxObjectDepth)};
      return false;
    }
  }
  DescriptionResolver resolver(scene.roots);
  DecodeContext ctx(registry, catalog, scene.file, &resolver);
  for (const ObjectDescription& root : scene.roots) {
    if (ctx.failed()) break;
    CheckNode(root, ctx);
  }
  if (ctx.failed()) error = ctx.error();
  return !ctx.failed();
}

}  // namespace engine
