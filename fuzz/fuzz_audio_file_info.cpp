// The header reader of sound files (WAV and OGG Vorbis), which decides which
// audio files content may hold and how long each sound lasts. It reads from a
// file, so each input is written to one first.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_file_info.h"
#include "engine/testing/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const engine::testing::TempDir folder{"fuzz-audio"};
  const auto path = folder.Write("input.wav", std::string_view(reinterpret_cast<const char*>(data), size));
  std::string error;
  const auto info = engine::ReadAudioFileInfo(path, error);
  // An accepted file has a rate, channels and a length a clip can hold.
  if (info && (info->sampleRate <= 0 || info->channels <= 0 || !std::isfinite(info->length) || info->length < 0.0))
    __builtin_trap();
  if (!info && error.empty()) __builtin_trap();
  return 0;
}
