#include "engine/audio/sdl/sdl_audio_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fmt/format.h>

#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_volume.h"
#include "engine/audio/sdl/sdl_clip_decoding.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kInitialMixerChannels = 16;
constexpr int kMixerChannelGrowth = 8;

// Set while a backend holds the mixer; numbers each opening so a clip knows
// which device decoded it.
std::uint64_t g_openDevice = 0;
std::uint64_t g_lastDevice = 0;

// Closing the device waits for its thread to finish the buffer it is on
// (tens of milliseconds), so it is closed on a thread of its own and only
// the next opening waits for it. A process that ends meanwhile ends it.
std::mutex g_closing;
std::condition_variable g_closed;
bool g_closeRunning = false;
// The audio subsystem a closed device left initialised (see CloseInBackground).
bool g_subsystemLeftOn = false;

// Before a device opens: the last one is closed and its subsystem quit, so
// the new one starts from the driver the environment names now.
void FinishLastClose() {
  {
    std::unique_lock lock(g_closing);
    g_closed.wait(lock, [] { return !g_closeRunning; });
  }
  if (g_subsystemLeftOn) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_subsystemLeftOn = false;
}

void CloseInBackground() {
  {
    std::lock_guard lock(g_closing);
    g_closeRunning = true;
  }
  g_subsystemLeftOn = true;
  std::thread([] {
    // The subsystem is left on: quitting it here would race the main
    // thread's own SDL calls. The next opening quits it first.
    Mix_CloseAudio();
    std::lock_guard lock(g_closing);
    g_closeRunning = false;
    g_closed.notify_all();
  }).detach();
}

// Samples decoded into the format of the device that loaded them.
class SdlClipData : public AudioClipData {
public:
  SdlClipData(Mix_Chunk* chunk, std::uint64_t device) : chunk_(chunk), device_(device) {}
  // Safe after the device closed: the mixer then only frees the memory.
  ~SdlClipData() override { Mix_FreeChunk(chunk_); }
  SdlClipData(const SdlClipData&) = delete;
  SdlClipData& operator=(const SdlClipData&) = delete;

  Mix_Chunk* chunk() const { return chunk_; }
  std::uint64_t device() const { return device_; }

private:
  Mix_Chunk* chunk_;
  std::uint64_t device_;
};

// A long sound opened for streaming: the file is read as it plays.
class SdlStreamData : public AudioClipData {
public:
  SdlStreamData(Mix_Music* music, std::uint64_t device) : music_(music), device_(device) {}
  // Halts the stream first if it is playing.
  ~SdlStreamData() override { Mix_FreeMusic(music_); }
  SdlStreamData(const SdlStreamData&) = delete;
  SdlStreamData& operator=(const SdlStreamData&) = delete;

  Mix_Music* music() const { return music_; }
  std::uint64_t device() const { return device_; }

private:
  Mix_Music* music_;
  std::uint64_t device_;
};

// Whether the file's header says it is long enough to be streamed.
bool StreamedFile(const std::filesystem::path& path) {
  std::string error;
  const auto info = ReadAudioFileInfo(path, error);
  return info && AudioClip::IsStreamedLength(info->length);
}

int ToMixerVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, const SdlAudioOptions& options) {
  if (g_openDevice != 0) {
    error = "the audio device is already open";
    return nullptr;
  }
  FinishLastClose();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.outputChannels, options.chunkSize) < 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  g_openDevice = ++g_lastDevice;
  return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(g_openDevice, frequency, channels, bytesPerFrame));
}

SdlAudioBackend::SdlAudioBackend(std::uint64_t device, int frequency, int outputChannels, int bytesPerFrame)
    : device_(device), frequency_(frequency), outputChannels_(outputChannels), bytesPerFrame_(bytesPerFrame) {
  slots_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialMixerChannels)));
  for (int i = 0; i < mixerChannelCount(); ++i) Mix_Volume(i, MIX_MAX_VOLUME);
  Mix_MasterVolume(MIX_MAX_VOLUME);
}

SdlAudioBackend::~SdlAudioBackend() {
  // What is decoded ahead is in this device's format: done before it closes.
  ahead_.Finish();
  // Nothing plays from here on: the clips may go while the device closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_Pause(-1);
  SDL_PauseAudio(1);
  CloseInBackground();
  g_openDevice = 0;
}

std::unique_ptr<AudioClip> SdlAudioBackend::LoadClip(const std::filesystem::path& path) {
  DecodedClip decoded;
  if (!ahead_.Take(path, decoded)) {
    // The header check keeps this device and the null backend to the same files.
    std::string error;
    const auto info = ReadAudioFileInfo(path, error);
    if (!info) {
      LogClipLoadFailure(path, error);
      return nullptr;
    }
    if (AudioClip::IsStreamedLength(info->length)) return LoadStreamed(path, info->length);
    decoded = DecodeClip(path);
  }
  if (!decoded.chunk) {
    LogClipLoadFailure(path, decoded.error);
    return nullptr;
  }
  double length = decoded.length;
  if (length <= 0.0 && bytesPerFrame_ > 0 && frequency_ > 0)
    length = static_cast<double>(decoded.chunk->alen) / bytesPerFrame_ / frequency_;
  return std::make_unique<AudioClip>(AudioClip::NameFromPath(path), static_cast<float>(length),
                                     std::make_unique<SdlClipData>(decoded.chunk, device_));
}

std::unique_ptr<AudioClip> SdlAudioBackend::LoadStreamed(const std::filesystem::path& path, double length) {
  // Opening reads the header and checks the mixer can decode the stream; the samples wait.
  Mix_Music* music = Mix_LoadMUS(path.string().c_str());
  if (!music) {
    LogClipLoadFailure(path, Mix_GetError());
    return nullptr;
  }
  return std::make_unique<AudioClip>(AudioClip::NameFromPath(path), static_cast<float>(length),
                                     std::make_unique<SdlStreamData>(music, device_));
}

void SdlAudioBackend::DecodeAhead(const std::vector<std::filesystem::path>& paths) {
  // A streamed sound is never decoded whole.
  std::vector<std::filesystem::path> decoded;
  for (const auto& path : paths)
    if (!StreamedFile(path)) decoded.push_back(path);
  // A long sound takes one thread; the short ones share the rest.
  constexpr std::size_t kDecodingThreads = 3;
  ahead_.Start(decoded, kDecodingThreads);
}

int SdlAudioBackend::IdleSlot() {
  for (int i = 0; i < mixerChannelCount(); ++i)
    if (!slots_[static_cast<std::size_t>(i)].dedicated && Mix_Playing(i) == 0) return i;
  const int first = mixerChannelCount();
  const int count = Mix_AllocateChannels(first + kMixerChannelGrowth);
  slots_.resize(static_cast<std::size_t>(count));
  for (int i = first; i < count; ++i) Mix_Volume(i, MIX_MAX_VOLUME);
  return first < count ? first : -1;
}

AudioChannelId SdlAudioBackend::OpenChannel() {
  const int slot = IdleSlot();
  if (slot < 0) return 0;
  const AudioChannelId id = nextChannel_++;
  Mix_HaltChannel(slot);
  slots_[static_cast<std::size_t>(slot)] = {id, true, 1.0f};
  channels_[id] = {slot, 1.0f};
  return id;
}

void SdlAudioBackend::CloseChannel(AudioChannelId channel) {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  Stop(channel);
  slots_[static_cast<std::size_t>(it->second.slot)] = {};
  channels_.erase(it);
}

void SdlAudioBackend::SetChannelVolume(AudioChannelId channel, float volume) {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  it->second.volume = ClampVolume(volume);
  if (streamOwner_ == channel) UpdateStreamVolume();
  for (int i = 0; i < mixerChannelCount(); ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.owner == channel) Mix_Volume(i, ToMixerVolume(it->second.volume * slot.scale));
  }
}

void SdlAudioBackend::SetChannelLooping(AudioChannelId channel, bool looping) {
  if (const auto it = channels_.find(channel); it != channels_.end()) it->second.looping = looping;
}

Mix_Chunk* SdlAudioBackend::ChunkOf(const AudioClip& clip) const {
  if (dynamic_cast<const SdlStreamData*>(clip.data())) {
    Log::Error(fmt::format("Audio clip '{}' is streamed: it plays only as a source's clip", clip.name()));
    return nullptr;
  }
  const auto* data = dynamic_cast<const SdlClipData*>(clip.data());
  if (data && data->device() == device_) return data->chunk();
  Log::Error(fmt::format("Audio clip '{}' was not loaded by this audio device", clip.name()));
  return nullptr;
}

void SdlAudioBackend::StartOn(int slot, const AudioClip& clip, float volume, bool looping) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  Mix_Volume(slot, ToMixerVolume(volume));
  if (Mix_PlayChannel(slot, chunk, looping ? -1 : 0) < 0)
    Log::Error(fmt::format("Audio clip '{}' could not be played: {}", clip.name(), Mix_GetError()));
}

_Mix_Music* SdlAudioBackend::StreamOf(const AudioClip& clip) const {
  const auto* data = dynamic_cast<const SdlStreamData*>(clip.data());
  if (data && data->device() == device_) return data->music();
  Log::Error(fmt::format("Audio clip '{}' was not loaded by this audio device", clip.name()));
  return nullptr;
}

void SdlAudioBackend::StartStream(AudioChannelId channel, const AudioClip& clip, const Channel& state) {
  Mix_Music* music = StreamOf(clip);
  if (!music) return;
  if (streamOwner_ != 0) Mix_HaltMusic();
  streamOwner_ = channel;
  UpdateStreamVolume();
  if (Mix_PlayMusic(music, state.looping ? -1 : 0) < 0) {
    streamOwner_ = 0;
    Log::Error(fmt::format("Audio clip '{}' could not be played: {}", clip.name(), Mix_GetError()));
  }
}

void SdlAudioBackend::StopStream(AudioChannelId channel) {
  if (streamOwner_ != channel || channel == 0) return;
  Mix_HaltMusic();
  streamOwner_ = 0;
}

void SdlAudioBackend::UpdateStreamVolume() {
  const auto it = channels_.find(streamOwner_);
  if (it != channels_.end()) Mix_VolumeMusic(ToMixerVolume(it->second.volume * masterVolume_));
}

void SdlAudioBackend::Play(AudioChannelId channel, const AudioClip* clip) {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  Mix_HaltChannel(it->second.slot);
  StopStream(channel);
  if (!clip) return;
  if (clip->streamed())
    StartStream(channel, *clip, it->second);
  else
    StartOn(it->second.slot, *clip, it->second.volume, it->second.looping);
}

void SdlAudioBackend::PlayOnce(AudioChannelId channel, const AudioClip& clip, float volumeScale) {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  const int slot = IdleSlot();
  if (slot < 0) return;
  const float scale = std::isnan(volumeScale) || volumeScale < 0.0f ? 0.0f : volumeScale;
  slots_[static_cast<std::size_t>(slot)] = {channel, false, scale};
  StartOn(slot, clip, it->second.volume * scale);
}

void SdlAudioBackend::Stop(AudioChannelId channel) {
  StopStream(channel);
  for (int i = 0; i < mixerChannelCount(); ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.owner != channel) continue;
    Mix_HaltChannel(i);
    if (!slot.dedicated) slot = {};
  }
}

bool SdlAudioBackend::IsPlaying(AudioChannelId channel) const {
  const auto it = channels_.find(channel);
  if (it == channels_.end()) return false;
  if (streamOwner_ == channel) return Mix_PlayingMusic() != 0;
  return Mix_Playing(it->second.slot) != 0;
}

int SdlAudioBackend::oneShotsPlaying() const {
  int count = 0;
  for (int i = 0; i < mixerChannelCount(); ++i)
    if (!slots_[static_cast<std::size_t>(i)].dedicated && Mix_Playing(i) != 0) ++count;
  return count;
}

void SdlAudioBackend::SetMasterVolume(float volume) {
  masterVolume_ = ClampVolume(volume);
  Mix_MasterVolume(ToMixerVolume(volume));
  UpdateStreamVolume();
}

}  // namespace engine
