#pragma once
// A sound loaded from a file: its name (the file name without extension), its
// length and whatever decoded data the backend that loaded it needs to play
// it. Clips are assets: loaded once, shared as `const AudioClip*`, never
// copied by the components that play them.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class AudioSystem;

// What a backend keeps with a clip it loaded (decoded samples, say). Freed
// with the clip.
class AudioClipData {
public:
  virtual ~AudioClipData() = default;
};

class AudioClip {
public:
  AudioClip(std::string name, float length, std::unique_ptr<AudioClipData> data = nullptr);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Seconds; 0 when the file does not say.
  float length() const { return length_; }
  // Sounds longer than kStreamedAfterSeconds are streamed: read from their
  // file as they play instead of kept decoded, so they cost little memory but
  // play only as a source's clip (never once on top), one at a time.
  static constexpr float kStreamedAfterSeconds = 10.0f;
  bool streamed() const { return IsStreamedLength(length_); }
  static bool IsStreamedLength(double seconds) { return seconds > kStreamedAfterSeconds; }
  // Null for clips of a backend that keeps no samples.
  const AudioClipData* data() const { return data_.get(); }

  // Loads a WAV or OGG file through the system's backend. nullptr, with an
  // error logged, when the file cannot be read.
  static std::unique_ptr<AudioClip> Load(const std::filesystem::path& path, AudioSystem& system);

  // "sounds/click.wav" -> "click".
  static std::string NameFromPath(const std::filesystem::path& path);

private:
  std::string name_;
  float length_ = 0.0f;
  std::unique_ptr<AudioClipData> data_;
};

}  // namespace engine
