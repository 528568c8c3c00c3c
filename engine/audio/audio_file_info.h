#pragma once
// Reads what a sound file says about itself (format, rate, channels, length)
// without decoding it, so a backend that plays nothing still refuses the files
// a real device would refuse and knows how long each sound lasts.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AudioFileFormat { Wav, OggVorbis };

struct AudioFileInfo {
  AudioFileFormat format = AudioFileFormat::Wav;
  int sampleRate = 0;
  int channels = 0;
  // Seconds; 0 when the file does not say (a compressed WAV without a sample count).
  double length = 0.0;
};

// nullopt, with the reason in `error`, for a missing or unreadable file and
// for anything that is not a well-formed WAV or OGG Vorbis header.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& path, std::string& error);

}  // namespace engine
