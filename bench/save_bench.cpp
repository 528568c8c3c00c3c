// The cost of saving the player's progress, against the least a save can
// cost on the same disk.
//
// BM_FullSave is one flush of the progress store after every key of a full
// save changed: the stars, the skin and the owned skins, and the stars and
// best score of each of ten levels. BM_RawWriteSync is the floor: the same
// keys and values as bytes, written to a file with one write and one sync.
// Both are wall time (a sync waits on the disk); read them from one run.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sqlite_key_value_store.h"

namespace {

constexpr int kLevels = 10;

std::filesystem::path BenchDir(const char* name) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("slicefield-save-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The keys and values of a full save; `round` changes every value.
std::vector<std::pair<std::string, std::string>> FullSave(int round) {
  std::vector<std::pair<std::string, std::string>> save;
  save.emplace_back("Stars", std::to_string(20 + round % 2));
  save.emplace_back("CurrentSkin", round % 2 ? "Ocean" : "Ember");
  save.emplace_back("OwnedSkins", round % 2 ? "Default;Ember;Ocean" : "Default;Ember;Ocean;Light");
  for (int i = 0; i < kLevels; ++i) {
    save.emplace_back("Level" + std::to_string(i) + "Stars", round % 2 ? "110" : "111");
    save.emplace_back("Level" + std::to_string(i) + "BestScore", std::to_string(1000 + i * 10 + round % 2));
  }
  return save;
}

void BM_FullSave(benchmark::State& state) {
  engine::Log::ClearSinks();
  const auto dir = BenchDir("store");
  auto store = engine::SqliteKeyValueStore::Open(dir / "progress.sqlite");
  if (!store) {
    state.SkipWithError("the store did not open");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    for (const auto& [key, value] : FullSave(++round)) {
      if (key.ends_with("Stars") || key == "CurrentSkin" || key == "OwnedSkins")
        store->SetString(key, value);
      else
        store->SetInt(key, std::stoi(value));
    }
    if (!store->Flush()) state.SkipWithError("a flush failed");
  }
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FullSave)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RawWriteSync(benchmark::State& state) {
  const auto dir = BenchDir("raw");
  const auto file = dir / "progress.raw";
  int round = 0;
  for (auto _ : state) {
    std::string bytes;
    for (const auto& [key, value] : FullSave(++round)) bytes += key + '=' + value + '\n';
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const bool ok =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) state.SkipWithError("the raw write failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RawWriteSync)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
