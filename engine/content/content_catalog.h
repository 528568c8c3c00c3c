#pragma once
// Everything one content folder holds once read: records, templates, scenes
// and the assets loaded so far. The database keeps one; loading fills a new
// one and keeps it only when all of it is valid.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/object_description.h"
#include "engine/content/template.h"
#include "engine/json/json_error.h"

namespace engine {

class AssetKind;
class RecordType;
class Registry;

struct RecordEntry {
  std::string name;
  std::string file;
  const RecordType* type = nullptr;
  std::shared_ptr<void> instance;
};

class ContentCatalog {
public:
  ContentCatalog(std::filesystem::path root, const Registry& registry);
  ~ContentCatalog();
  ContentCatalog(const ContentCatalog&) = delete;
  ContentCatalog& operator=(const ContentCatalog&) = delete;

  const std::filesystem::path& root() const { return root_; }

  std::map<std::string, RecordEntry, std::less<>>& records() { return records_; }
  const std::map<std::string, RecordEntry, std::less<>>& records() const { return records_; }
  std::map<std::string, std::unique_ptr<Template>, std::less<>>& templates() { return templates_; }
  const std::map<std::string, std::unique_ptr<Template>, std::less<>>& templates() const { return templates_; }
  std::map<std::string, SceneDescription, std::less<>>& scenes() { return scenes_; }
  const std::map<std::string, SceneDescription, std::less<>>& scenes() const { return scenes_; }

  const RecordEntry* FindRecord(std::string_view name) const;
  const Template* FindTemplate(std::string_view name) const;
  const SceneDescription* FindScene(std::string_view name) const;

  // Loads an asset on first use and keeps it. Null, with `error` saying why,
  // when the name is unsafe, names no file, or the file cannot be loaded.
  // `missing` tells a name that names no file from a file that failed.
  // Loaders that need other assets get them from this catalog too. A name
  // loaded once is answered from memory after that, without the folder being
  // searched again (templates name their assets at every instance).
  const void* LoadAsset(const AssetKind& kind, std::string_view name, std::string& error,
                        bool* missing = nullptr) const;
  // Whether the file (relative to the kind's folder, "sfx/click.wav") has been loaded.
  bool HasLoaded(const AssetKind& kind, const std::string& file) const;
  // Checks every file in the asset kinds' folders once content is loaded (see
  // ContentDatabase::CheckAssetFiles).
  bool CheckAssetFiles(const std::vector<std::string>& namesUsedByCode, std::vector<std::string>& warnings,
                       JsonError& error) const;

private:
  class Assets;

  std::filesystem::path root_;
  // root_ with its links followed, once an asset is asked for.
  mutable std::filesystem::path realRoot_;
  const Registry& registry_;
  std::unique_ptr<Assets> assetContext_;
  std::map<std::string, RecordEntry, std::less<>> records_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, SceneDescription, std::less<>> scenes_;
  mutable std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets_;
  // The loaded asset of each name asked for, by kind.
  mutable std::map<std::pair<std::type_index, std::string>, const void*, std::less<>> byName_;
  // What the assets loaded so far decoded, counted by their loaders.
  mutable std::uint64_t decodedBytes_ = 0;
};

}  // namespace engine
