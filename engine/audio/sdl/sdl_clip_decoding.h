#pragma once
// Decoding sound files into the open mixer's format, now or ahead of time on a
// few threads of their own: converting a long sound to the device's rate is
// most of what reading the content costs, and it needs nothing but the file.

#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A file decoded for the mixer: the samples, or why there are none.
struct DecodedClip {
  Mix_Chunk* chunk = nullptr;
  // Seconds, as the file's header says (0 when it does not).
  double length = 0.0;
  std::string error;
};

struct AudioFileInfo;

// Whether DecodeClip resamples the file's one channel before copying it to
// the device's two (the same bytes as the mixer's own conversion, faster).
bool UpmixesAfterResampling(const AudioFileInfo& file, int frequency, int channels);

// The file's samples in the format of the mixer that is open now. Safe on any
// thread while the mixer stays open.
DecodedClip DecodeClip(const std::filesystem::path& path);

class ClipsDecodedAhead {
public:
  ClipsDecodedAhead() = default;
  // Waits for the decoding under way; samples nobody took are freed.
  ~ClipsDecodedAhead();
  ClipsDecodedAhead(const ClipsDecodedAhead&) = delete;
  ClipsDecodedAhead& operator=(const ClipsDecodedAhead&) = delete;

  // Starts decoding the WAV files, the largest first, on up to `threads`
  // threads (others decode when loaded). Files already started are left as
  // they are.
  void Start(const std::vector<std::filesystem::path>& paths, std::size_t threads);
  // Whether the file was started and not yet taken; if so, waits for its
  // decoding and hands it over (once).
  bool Take(const std::filesystem::path& path, DecodedClip& out);
  // Waits for every decoding under way.
  void Finish();

private:
  std::map<std::string, std::future<DecodedClip>> pending_;
  std::vector<std::future<void>> workers_;
};

}  // namespace engine
