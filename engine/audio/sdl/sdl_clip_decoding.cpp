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

}  // namespace

DecodedClip DecodeClip(const std::filesystem::path& path) {
  DecodedClip out;
  // The header check keeps this device and the null backend to the same files.
  const auto info = ReadAudioFileInfo(path, out.error);
  if (!info) return out;
  Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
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
