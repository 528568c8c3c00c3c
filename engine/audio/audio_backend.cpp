/*
 * Words a clip's load failure as one error line, with forward slashes in the path on every
 * platform.
 */
#include "engine/audio/audio_backend.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

void LogClipLoadFailure(const std::filesystem::path& path, std::string_view reason) {
  Log::Error(fmt::format("Audio clip '{}' could not be loaded: {}", path.generic_string(), reason));
}

}  // namespace engine
