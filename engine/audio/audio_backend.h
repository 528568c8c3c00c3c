#pragma once
// What a sound device must provide. The audio system drives it; components
// never talk to it directly.
//
// A channel is the voice of one AudioSource. It holds one clip at a time:
// Play starts that clip from its beginning, cutting what the channel's clip was
// playing. One-shots started on a channel overlap each other and the channel's
// clip; they belong to the channel only in that they follow its volume and end
// when it is stopped or closed. Volumes run from 0 (silent) to 1 (full); a
// sound is heard at channel volume x one-shot scale x master volume, and a
// change of channel or master volume reaches the sounds already playing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// 0 is never a channel.
using AudioChannelId = std::uint32_t;

class AudioBackend {
public:
  virtual ~AudioBackend() = default;

  // nullptr, with an error logged, when the file cannot be read.
  virtual std::unique_ptr<AudioClip> LoadClip(const std::filesystem::path& path) = 0;
  // Files that will be loaded soon: a backend may start decoding them beside
  // the caller, and LoadClip then takes the result (failures are logged by
  // LoadClip as always). Nothing by default.
  virtual void DecodeAhead(const std::vector<std::filesystem::path>& paths) { (void)paths; }

  virtual AudioChannelId OpenChannel() = 0;
  // Stops everything the channel plays; the id is not used again.
  virtual void CloseChannel(AudioChannelId channel) = 0;
  virtual void SetChannelVolume(AudioChannelId channel, float volume) = 0;
  // Whether the channel's clip, from its next Play on, starts over each time
  // it ends (until stopped or cut) instead of playing once. One-shots always play once.
  virtual void SetChannelLooping(AudioChannelId channel, bool looping) = 0;

  // Cuts what the channel's clip was playing, then starts `clip` from its
  // beginning (nothing when null).
  virtual void Play(AudioChannelId channel, const AudioClip* clip) = 0;
  virtual void PlayOnce(AudioChannelId channel, const AudioClip& clip, float volumeScale) = 0;
  // Stops the channel's clip and its one-shots.
  virtual void Stop(AudioChannelId channel) = 0;
  // Whether the clip last started by Play is still sounding (one-shots do not count).
  virtual bool IsPlaying(AudioChannelId channel) const = 0;

  virtual void SetMasterVolume(float volume) = 0;

  // The sounds' clock, in seconds of unscaled time: set at the start of each
  // frame and before each request. A real device keeps its own time.
  virtual void Advance(double now) { (void)now; }
};

// The one message every backend logs for a clip it cannot load:
// "Audio clip 'PATH' could not be loaded: REASON".
void LogClipLoadFailure(const std::filesystem::path& path, std::string_view reason);

}  // namespace engine
