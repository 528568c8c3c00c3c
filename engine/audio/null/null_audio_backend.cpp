/*
 * Simulates playback by bookkeeping: a start is recorded in the history and, if the clip has a
 * length, adds a voice with a computed end time. Time moves only through Advance, which drops the
 * voices that have ended, so the caller must keep supplying the clock. Voices keep their scale,
 * not their loudness, which is worked out from the current channel and master volumes when asked
 * for.
 */
#include "engine/audio/null/null_audio_backend.h"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_volume.h"

namespace engine {

std::unique_ptr<AudioClip> NullAudioBackend::LoadClip(const std::filesystem::path& path) {
  std::string error;
  const auto info = ReadAudioFileInfo(path, error);
  if (!info) {
    LogClipLoadFailure(path, error);
    return nullptr;
  }
  return std::make_unique<AudioClip>(AudioClip::NameFromPath(path), static_cast<float>(info->length));
}

AudioChannelId NullAudioBackend::OpenChannel() {
  const AudioChannelId id = nextChannel_++;
  channels_[id] = Channel{};
  return id;
}

void NullAudioBackend::CloseChannel(AudioChannelId channel) {
  // Voices refer to their channel by id, so they go first; otherwise they would linger in voices()
  // at volume 0 until they ended.
  Stop(channel);
  channels_.erase(channel);
}

void NullAudioBackend::SetChannelVolume(AudioChannelId channel, float volume) {
  if (auto it = channels_.find(channel); it != channels_.end()) it->second.volume = ClampVolume(volume);
}

void NullAudioBackend::SetChannelLooping(AudioChannelId channel, bool looping) {
  if (auto it = channels_.find(channel); it != channels_.end()) it->second.looping = looping;
}

void NullAudioBackend::Play(AudioChannelId channel, const AudioClip* clip) {
  if (!channels_.contains(channel)) return;
  // Only the channel's own clip is cut, and its one-shots sound on. A null clip therefore just
  // silences the former.
  std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel && !v.oneShot; });
  if (clip) Start(channel, *clip, false, 1.0f);
}

void NullAudioBackend::PlayOnce(AudioChannelId channel, const AudioClip& clip, float volumeScale) {
  if (!channels_.contains(channel)) return;
  Start(channel, clip, true, volumeScale);
}

void NullAudioBackend::Start(AudioChannelId channel, const AudioClip& clip, bool oneShot, float scale) {
  const float heard = Heard(channels_[channel], scale);
  history_.push_back({clip.name(), channel, heard, oneShot, now_});
  if (clip.length() <= 0.0f) return;
  // A looping clip sounds until it is stopped or cut.
  const bool loops = !oneShot && channels_[channel].looping;
  // A 2 second clip started at 10.0 ends at 12.0. The end is fixed here, so a later
  // SetChannelLooping does not affect a voice already sounding.
  const double ends = loops ? std::numeric_limits<double>::infinity() : now_ + clip.length();
  voices_.push_back({clip.name(), channel, oneShot, scale, now_, ends});
}

void NullAudioBackend::Stop(AudioChannelId channel) {
  std::erase_if(voices_, [channel](const Voice& v) { return v.channel == channel; });
}

bool NullAudioBackend::IsPlaying(AudioChannelId channel) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.channel == channel && !v.oneShot && v.ends > now_; });
}

void NullAudioBackend::SetMasterVolume(float volume) { master_ = ClampVolume(volume); }

void NullAudioBackend::Advance(double now) {
  // An earlier time is ignored, so the clock never runs backwards.
  now_ = std::max(now_, now);
  Prune();
}

void NullAudioBackend::Prune() {
  std::erase_if(voices_, [this](const Voice& v) { return v.ends <= now_; });
}

float NullAudioBackend::Heard(const Channel& channel, float scale) const {
  // The clamp comes before the master volume: channel 0.8 with scale 2.0 gives 1.6, clamped to
  // 1.0, and a master of 0.5 makes it 0.5, not 0.8.
  return ClampVolume(channel.volume * scale) * master_;
}

std::vector<SoundingVoice> NullAudioBackend::voices() const {
  std::vector<SoundingVoice> out;
  for (const Voice& v : voices_) {
    if (v.ends <= now_) continue;
    const auto it = channels_.find(v.channel);
    const float heard = it == channels_.end() ? 0.0f : Heard(it->second, v.scale);
    out.push_back({v.clip, v.channel, v.oneShot, heard, v.started, v.ends});
  }
  return out;
}

}  // namespace engine
