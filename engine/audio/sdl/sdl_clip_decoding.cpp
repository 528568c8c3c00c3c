#include "engine/audio/sdl/sdl_clip_decoding.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "engine/audio/audio_file_info.h"

namespace engine {

namespace {

std::string KeyOf(const std::filesystem::path& path) { return path.lexically_normal().generic_string(); }

#if !defined(__EMSCRIPTEN__)
std::uintmax_t SizeOf(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}
#endif

// SDL converts a mono file for a stereo device by copying each sample to both
// channels first and changing the rate after, for both channels: twice the
// resampling. Each channel is resampled alike, so resampling the one channel
// and copying it after (still as floats, then converted to the device's
// format by SDL's own filter on a buffer of the same shape) gives the same
// bytes in about half the time. nullptr, with SDL's error, on failure; not
// for a file this is not the case for (see UpmixesAfterResampling).
Mix_Chunk* LoadMonoResampledOnce(const std::filesystem::path& path, int frequency, Uint16 format) {
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.string().c_str(), &spec, &samples, &length)) return nullptr;
  const std::unique_ptr<Uint8, decltype(&SDL_free)> wav(samples, SDL_free);
  SDL_AudioCVT resample;
  if (SDL_BuildAudioCVT(&resample, spec.format, 1, spec.freq, AUDIO_F32SYS, 1, frequency) < 0) return nullptr;
  const int sampleSize = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8);
  resample.len = static_cast<int>(length) & ~(sampleSize - 1);
  const std::unique_ptr<Uint8, decltype(&SDL_free)> mono(
      static_cast<Uint8*>(
          SDL_calloc(1, static_cast<std::size_t>(resample.len) * static_cast<std::size_t>(resample.len_mult))),
      SDL_free);
  if (!mono) {
    SDL_OutOfMemory();
    return nullptr;
  }
  resample.buf = mono.get();
  SDL_memcpy(resample.buf, samples, static_cast<std::size_t>(resample.len));
  if (resample.needed != 0 && SDL_ConvertAudio(&resample) < 0) return nullptr;
  const std::size_t frames =
      static_cast<std::size_t>(resample.needed != 0 ? resample.len_cvt : resample.len) / sizeof(float);

  SDL_AudioCVT toDevice;
  if (SDL_BuildAudioCVT(&toDevice, AUDIO_F32SYS, 2, frequency, format, 2, frequency) < 0) return nullptr;
  toDevice.len = static_cast<int>(frames * 2 * sizeof(float));
  auto* stereo = static_cast<Uint8*>(
      SDL_calloc(1, static_cast<std::size_t>(toDevice.len) * static_cast<std::size_t>(toDevice.len_mult)));
  if (!stereo) {
    SDL_OutOfMemory();
    return nullptr;
  }
  const auto* from = reinterpret_cast<const float*>(mono.get());
  auto* to = reinterpret_cast<float*>(stereo);
  for (std::size_t i = 0; i < frames; ++i) to[2 * i] = to[2 * i + 1] = from[i];
  toDevice.buf = stereo;
  if (toDevice.needed != 0 && SDL_ConvertAudio(&toDevice) < 0) {
    SDL_free(stereo);
    return nullptr;
  }
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (!chunk) {
    SDL_free(stereo);
    SDL_OutOfMemory();
    return nullptr;
  }
  chunk->allocated = 1;
  chunk->abuf = stereo;
  chunk->alen = static_cast<Uint32>(toDevice.needed != 0 ? toDevice.len_cvt : toDevice.len);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

}  // namespace

bool UpmixesAfterResampling(const AudioFileInfo& file, int frequency, int channels) {
  return file.format == AudioFileFormat::Wav && file.channels == 1 && channels == 2 && file.sampleRate != frequency;
}

DecodedClip DecodeClip(const std::filesystem::path& path) {
  DecodedClip out;
  // The header check keeps this device and the null backend to the same files.
  const auto info = ReadAudioFileInfo(path, out.error);
  if (!info) return out;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_Chunk* chunk = UpmixesAfterResampling(*info, frequency, channels) ? LoadMonoResampledOnce(path, frequency, format)
                                                                        : Mix_LoadWAV(path.string().c_str());
  if (!chunk) {
    out.error = Mix_GetError();
    return out;
  }
  // The mixer converts a file to the device's format in a buffer sized for its widest
  // intermediate step (several times the result) and keeps all of it; the clip needs only the
  // converted samples. The mixer frees its own buffers with SDL_free, so SDL_realloc suits them.
  if (chunk->allocated != 0 && chunk->abuf != nullptr && chunk->alen > 0) {
    if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
  }
  out.chunk = chunk;
  out.length = info->length;
  return out;
}

ClipsDecodedAhead::~ClipsDecodedAhead() {
  Finish();
  for (auto& [key, result] : pending_) Mix_FreeChunk(result.get().chunk);
}

void ClipsDecodedAhead::Start(const std::vector<std::filesystem::path>& paths, std::size_t threads) {
#if defined(__EMSCRIPTEN__)
  // The page runs without threads: each file decodes when it is asked for.
  (void)paths;
  (void)threads;
#else
  struct Job {
    std::filesystem::path path;
    std::uintmax_t size;
    std::promise<DecodedClip> result;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  for (const auto& path : paths) {
    // Only WAV: the mixer reads other formats through decoders it may load
    // on first use, which is not safe beside other threads.
    std::string unused;
    const auto info = ReadAudioFileInfo(path, unused);
    if (info && info->format == AudioFileFormat::Wav && pending_.count(KeyOf(path)) == 0)
      jobs->push_back({path, SizeOf(path), {}});
  }
  if (jobs->empty() || threads == 0) return;
  // SDL picks its sample converters on its first conversion, without a lock:
  // one conversion made here picks them before any thread converts.
  SDL_AudioCVT cvt;
  SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
  // The longest decoding starts first, so it ends as early as it can.
  std::stable_sort(jobs->begin(), jobs->end(), [](const Job& a, const Job& b) { return a.size > b.size; });
  for (Job& job : *jobs) pending_[KeyOf(job.path)] = job.result.get_future();
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  for (std::size_t t = 0; t < std::min(threads, jobs->size()); ++t)
    workers_.push_back(std::async(std::launch::async, [jobs, next] {
      for (std::size_t i = (*next)++; i < jobs->size(); i = (*next)++)
        (*jobs)[i].result.set_value(DecodeClip((*jobs)[i].path));
      // A file that fails leaves SDL's error text in this thread's storage,
      // which SDL frees by itself only for threads it made.
      SDL_TLSCleanup();
    }));
#endif
}

bool ClipsDecodedAhead::Take(const std::filesystem::path& path, DecodedClip& out) {
  const auto it = pending_.find(KeyOf(path));
  if (it == pending_.end()) return false;
  out = it->second.get();
  pending_.erase(it);
  return true;
}

void ClipsDecodedAhead::Finish() {
  for (auto& worker : workers_) worker.wait();
  workers_.clear();
}

}  // namespace engine
