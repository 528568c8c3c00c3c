/*
 * Tries the SDL device first and falls back to the null backend with the reason logged, so the
 * caller gets a backend either way.
 */
#include "engine/audio/sdl/open_audio_backend.h"

#include <string>

#include <fmt/format.h>

#include "engine/audio/null/null_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<AudioBackend> OpenAudioBackend(const SdlAudioOptions& options) {
  std::string error;
  if (auto device = SdlAudioBackend::Open(error, options)) return device;
  Log::Warning(fmt::format("No audio device ({}): the game runs silent", error));
  return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
