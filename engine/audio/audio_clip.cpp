/*
 * Builds clips from their parts and leaves file reading to the audio system.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

#include "engine/audio/audio_system.h"

namespace engine {

// A negative or NaN length fails the comparison and becomes 0.
AudioClip::AudioClip(std::string name, float length, std::unique_ptr<AudioClipData> data)
    : name_(std::move(name)), length_(length > 0.0f ? length : 0.0f), data_(std::move(data)) {}

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, AudioSystem& system) {
  return system.LoadClip(path);
}

// Only the last extension goes: "a.b.wav" gives "a.b".
std::string AudioClip::NameFromPath(const std::filesystem::path& path) { return path.stem().string(); }

}  // namespace engine
