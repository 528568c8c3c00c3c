#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl/sdl_audio_backend.h"

namespace engine {

// The sound device, or, when there is none, a backend that plays nothing, after
// one warning: "No audio device (REASON): the game runs silent".
std::unique_ptr<AudioBackend> OpenAudioBackend(const SdlAudioOptions& options = {});

}  // namespace engine
