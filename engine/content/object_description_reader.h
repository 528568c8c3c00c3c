#pragma once
// Reads the object trees of templates and scenes (see content/README.md for
// the format) into ObjectDescriptions. Component fields are kept as JSON here and
// checked once the whole document is known, since they may name any object
// of it.

#include <nlohmann/json.hpp>

#include "engine/content/decode_context.h"
#include "engine/content/object_description.h"

namespace engine {

// `ctx` points at the object; faults go to it.
void ReadObjectDescription(const nlohmann::json& j, ObjectDescription& out, DecodeContext& ctx);

// A scene file: {"objects": [...]}.
void ReadSceneDescription(const nlohmann::json& j, SceneDescription& out, DecodeContext& ctx);

}  // namespace engine
