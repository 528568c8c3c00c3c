#pragma once
// Checks made when content is loaded, on the trees read from it: every
// component's and override's fields applied to a scratch instance (so the
// same code that loads them judges them), every object path resolved inside
// its document, and templates that contain themselves refused.

#include "engine/content/content_error.h"
#include "engine/content/object_description.h"

namespace engine {

class ContentCatalog;
class Registry;
class Template;

// Through template instances, objects nest no deeper than this.
inline constexpr int kMaxObjectDepth = 128;

bool CheckTemplateNesting(const ContentCatalog& catalog, ContentError& error);
bool CheckTemplateDocument(const Template& t, const Registry& registry, const ContentCatalog& catalog,
                           ContentError& error);
bool CheckSceneDocument(const SceneDescription& scene, const Registry& registry, const ContentCatalog& catalog,
                        ContentError& error);

}  // namespace engine
