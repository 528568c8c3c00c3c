/*
 * Finds records, templates and scenes by name, and loads assets on demand and keeps them. An asset
 * name is checked, matched to a file in the kind's folder, checked again for links that lead
 * outside, then given to the kind's loader. The loader gets the nested Assets object as its
 * context, through which it can ask for further assets (coming back into LoadAsset) and must
 * charge what it decodes. assets_ owns each result by type and file, while byName_ maps the names
 * asked for to the same pointers. Failures are not stored, so asking again tries again.
 */
#include "engine/content/content_catalog.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/registry.h"
#include "engine/core/file_paths.h"

namespace engine {

namespace {

// Asset names come from content, so they may only reach files inside the
// kind's folder.
bool SafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // A backslash separates folders on Windows and a NUL ends a path early in system calls, so
  // either could hide a step from the split on '/' below.
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  std::size_t at = 0;
  // The test is <= so that the empty part after a trailing slash is seen: "sfx/" has size 4, the
  // second pass starts at 4, finds an empty part and refuses the name.
  while (at <= name.size()) {
    const std::size_t slash = name.find('/', at);
    const std::string_view part =
        name.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return true;
}

bool IsFile(const std::filesystem::path& p) {
  // With the error code, a path that cannot be queried counts as no file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// The catalog as its asset loaders see it.
class ContentCatalog::Assets final : public AssetContext {
public:
  explicit Assets(const ContentCatalog& catalog) : catalog_(catalog) {}

private:
  const void* FindAsset(std::type_index type, std::string_view name, std::string& error) const override {
    const AssetKind* kind = catalog_.registry_.FindAssetKind(type);
    if (!kind) {
      error = "no asset kind of that type is registered";
      return nullptr;
    }
    return catalog_.LoadAsset(*kind, name, error);
  }

  bool ChargeDecodedBytes(std::uint64_t bytes, std::string& error) const override {
    // Comparing with what is left, rather than adding first, cannot overflow for a huge `bytes`;
    // the min keeps the subtraction from wrapping below zero.
    if (bytes > kMaxContentDecodedBytes - std::min(catalog_.decodedBytes_, kMaxContentDecodedBytes)) {
      // The size is rounded up to whole MiB: 1048577 bytes are shown as 2.
      error = fmt::format(
          "decoding it ({} MiB) would take what this content decodes past the {} MiB a content "
          "folder may decode",
          (bytes + (1 << 20) - 1) >> 20, kMaxContentDecodedBytes >> 20);
      return false;
    }
    catalog_.decodedBytes_ += bytes;
    return true;
  }

  const ContentCatalog& catalog_;
};

// The context is built before the maps below it in the class, which works because it only stores
// the reference.
ContentCatalog::ContentCatalog(std::filesystem::path root, const Registry& registry)
    : root_(std::move(root)), registry_(registry), assetContext_(std::make_unique<Assets>(*this)) {}

// Defined here because unique_ptr needs the complete Assets type to delete it.
ContentCatalog::~ContentCatalog() = default;

const RecordEntry* ContentCatalog::FindRecord(std::string_view name) const {
  auto it = records_.find(name);
  return it == records_.end() ? nullptr : &it->second;
}

const Template* ContentCatalog::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

const SceneDescription* ContentCatalog::FindScene(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

const void* ContentCatalog::LoadAsset(const AssetKind& kind, std::string_view name, std::string& error,
                                      bool* missing) const {
  if (missing) *missing = false;
  if (!SafeRelativeName(name)) {
    error = fmt::format("asset name \"{}\" must be a relative path inside {}/", name, kind.folder());
    return nullptr;
  }
  auto askedFor = std::make_pair(kind.type(), std::string(name));
  if (auto it = byName_.find(askedFor); it != byName_.end()) return it->second;
  const std::filesystem::path folder = root_ / kind.folder();
  std::string found;
  // The exact name wins over a name with an extension added; after that the order of the kind's
  // extensions decides.
  if (IsFile(folder / std::string(name))) {
    found = std::string(name);
  } else {
    for (const std::string& ext : kind.extensions())
      if (IsFile(folder / (std::string(name) + ext))) {
        found = std::string(name) + ext;
        break;
      }
  }
  if (found.empty()) {
    // Set only here: a refused name or a failed load leaves it false, and FindTyped relies on that
    // to choose what to log.
    if (missing) *missing = true;
    error = fmt::format("no {} \"{}\" in {}/", kind.name(), name, kind.folder());
    return nullptr;
  }
  // A link inside the folder may lead anywhere; nothing of such a file is read.
  if (realRoot_.empty()) realRoot_ = RealPath(root_);
  if (!RealPathInside(folder / found, realRoot_)) {
    error = fmt::format("{} \"{}\" is refused: {}/{} leads out of the content folder", kind.name(), name, kind.folder(),
                        found);
    return nullptr;
  }
  const auto key = std::make_pair(kind.type(), found);
  // "sfx/click" and "sfx/click.wav" can reach one file; the second name gets the asset already
  // loaded and is only added to byName_.
  if (auto it = assets_.find(key); it != assets_.end()) return byName_[std::move(askedFor)] = it->second.get();
  std::string why;
  std::shared_ptr<const void> asset;
  // A loader that throws is reported like one that returns null, with the exception's text as the
  // reason.
  try {
    asset = kind.Load(folder / found, *assetContext_, why);
  } catch (const std::exception& e) {
    why = e.what();
    asset = nullptr;
  }
  if (!asset) {
    error = fmt::format("{} \"{}\" couldn't be loaded: {}", kind.name(), name,
                        why.empty() ? "the loader gave nothing" : why);
    return nullptr;
  }
  const void* loaded = assets_.emplace(key, std::move(asset)).first->second.get();
  byName_.emplace(std::move(askedFor), loaded);
  return loaded;
}

}  // namespace engine
