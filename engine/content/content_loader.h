#pragma once
// Fills a catalog from a content folder, checking everything on the way;
// stops at the first fault.

#include "engine/content/content_error.h"

namespace engine {

class ContentCatalog;
class ContentDatabase;
class Registry;

bool LoadContentFolder(ContentCatalog& catalog, const Registry& registry, const ContentDatabase& owner,
                       ContentError& error);

}  // namespace engine
