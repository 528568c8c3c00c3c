/*
 * Builds live objects in a World from template and scene descriptions. BuildNode walks a
 * description recursively, creating objects and components at once but only queueing their JSON
 * fields in jobs_ and noting each component in made_. ApplyFields then decodes that queue in
 * order, and CheckSceneRequirements goes through made_, so call them in that order after the last
 * AddInstance or AddScene. Jobs point into the descriptions, which must therefore outlive
 * ApplyFields. The first failure stays in error_.
 */
#include "engine/content/instance_builder.h"

#include <fmt/format.h>

#include "engine/content/content_catalog.h"
#include "engine/content/decode_context.h"
#include "engine/content/object_resolvers.h"
#include "engine/content/registry.h"
#include "engine/content/template.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Writes only the props that are present, so what an object already has from its template stays
// unless the instance or override names it.
void ApplyProps(SceneObject& object, const ObjectProps& props) {
  if (props.name) object.name(*props.name);
  if (props.tag) object.tag(*props.tag);
  if (props.layer) object.layer(*props.layer);
  if (props.position) object.node().localPosition(*props.position);
  if (props.rotation) object.node().localRotation(*props.rotation);
  if (props.scale) object.node().localScale(*props.scale);
  if (props.active) object.active(*props.active);
}

}  // namespace

std::string ObjectPathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* p = object.parent(); p; p = p->parent()) path.insert(0, p->name() + "/");
  return path;
}

InstanceBuilder::InstanceBuilder(World& world, const Registry& registry, const ContentCatalog& catalog)
    : world_(world), registry_(registry), catalog_(catalog) {}

void InstanceBuilder::Fail(const std::string& file, std::string pointer, std::string message) {
  if (error_.empty()) error_ = ContentError{file, std::move(pointer), std::move(message)};
}

SceneObject* InstanceBuilder::AddInstance(const Template& of, SceneObject* parent) {
  return BuildDocument(of, parent, nullptr);
}

bool InstanceBuilder::AddScene(const SceneDescription& scene) {
  Document doc{&scene.file, nullptr, true};
  for (const ObjectDescription& root : scene.roots) {
    SceneObject* made = BuildNode(root, nullptr, doc, nullptr);
    if (!made) return false;
    sceneRoots_.push_back(made);
  }
  return true;
}

SceneObject* InstanceBuilder::BuildDocument(const Template& of, SceneObject* parent, const Origin* origin) {
  // A fresh Document per template keeps its reference paths inside its own tree, even when it is
  // nested in a scene or another template.
  Document doc{&of.file(), nullptr, false};
  return BuildNode(of.root(), parent, doc, origin);
}

SceneObject* InstanceBuilder::BuildNode(const ObjectDescription& desc, SceneObject* parent, Document& doc,
                                        const Origin* origin) {
  SceneObject* object = nullptr;
  if (desc.instanceOf) {
    // Components of a template met while building a scene are reported at
    // the instance that brought them in.
    Origin here{doc.file, desc.pointer};
    // An origin passed from outside wins, so a template nested three deep is still reported at the
    // outermost instance.
    object = BuildDocument(*desc.instanceOf, parent, origin ? origin : &here);
    if (!object) return nullptr;
  } else {
    object = &world_.CreateObject(desc.props.name.value_or(""), parent);
  }
  // The first object of a template document becomes its root. This has to come before the
  // components are queued, since their jobs copy doc.root as the scope for references.
  if (!doc.scene && !doc.root) doc.root = object;
  ApplyProps(*object, desc.props);

  for (const ComponentDescription& c : desc.components) {
    std::unique_ptr<Component> made = c.type->Create();
    made->enabled(c.enabled);
    Component& component = object->Attach(std::move(made));
    if (!c.fields.is_null())
      jobs_.push_back(
          {&component, c.type, &c.fields, doc.file, PointerStep(c.pointer, "fields"), doc.scene ? nullptr : doc.root});
    made_.push_back({&component, c.type, origin ? *origin : Origin{doc.file, c.pointer}});
  }
  for (const ObjectDescription& child : desc.children)
    if (!BuildNode(child, object, doc, origin)) return nullptr;
  // Overrides come last: their targets must exist, and their jobs must follow the template's own.
  // If the template queues speed 3 and the override speed 5, the 5 is decoded second. A
  // description with overrides must have instanceOf set, as it is dereferenced here.
  for (const OverrideDescription& o : desc.overrides)
    if (!ApplyOverride(*object, *desc.instanceOf, o, doc)) return nullptr;
  return object;
}

bool InstanceBuilder::ApplyOverride(SceneObject& instance, const Template& of, const OverrideDescription& o,
                                    Document& doc) {
  std::string error;
  SceneObject* target = content_detail::FindInInstance(instance, of, o.path, error);
  if (!target) {
    Fail(*doc.file, PointerStep(o.pointer, "target"), error);
    return false;
  }
  ApplyProps(*target, o.props);
  // Without a type the override only concerns the object; enabled and fields are not read.
  if (!o.type) return true;
  Component* component = nullptr;
  // Picks the first live component of exactly this type; a second one of the same type is not
  // reached.
  for (const auto& c : target->components())
    if (c->alive() && registry_.TypeOf(*c) == o.type) {
      component = c.get();
      break;
    }
  if (!component) {
    Fail(*doc.file, PointerStep(o.pointer, "target"),
         fmt::format("{} has no {} component", content_detail::InstanceTargetText(of, o.path), o.type->name()));
    return false;
  }
  if (o.enabled) component->enabled(*o.enabled);
  // References in an override resolve in the document that wrote it, not in the template it
  // changes.
  if (!o.fields.is_null())
    jobs_.push_back(
        {component, o.type, &o.fields, doc.file, PointerStep(o.pointer, "fields"), doc.scene ? nullptr : doc.root});
  return true;
}

bool InstanceBuilder::ApplyFields() {
  // Made only now, when sceneRoots_ is complete; jobs without a scopeRoot resolve through it.
  TreeResolver sceneResolver(sceneRoots_);
  for (const FieldJob& job : jobs_) {
    std::unique_ptr<TreeResolver> templateResolver;
    ObjectResolver* resolver = &sceneResolver;
    if (job.scopeRoot) {
      templateResolver = std::make_unique<TreeResolver>(*job.scopeRoot, "this template");
      resolver = templateResolver.get();
    }
    DecodeContext ctx(registry_, catalog_, *job.file, resolver);
    ctx.pointer(job.pointer);
    job.type->ApplyFields(*job.component, *job.fields, ctx);
    if (ctx.failed()) {
      Fail(ctx.error().file, ctx.error().pointer, ctx.error().message);
      return false;
    }
  }
  return true;
}

bool InstanceBuilder::CheckSceneRequirements() {
  for (const Made& m : made_) {
    // A component destroyed since it was built is skipped, not reported.
    if (!m.component->alive()) continue;
    std::string error;
    if (!m.type->Validate(*m.component, error)) {
      Fail(*m.origin.file, m.origin.pointer,
           fmt::format("{} on \"{}\": {}", m.type->name(), ObjectPathOf(m.component->object()), error));
      return false;
    }
  }
  return true;
}

}  // namespace engine
