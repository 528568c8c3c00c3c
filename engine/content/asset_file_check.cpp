// ContentCatalog::CheckAssetFiles: every file of the asset kinds' folders is
// either named by content (and already loaded) or loaded now, so a picture,
// sound or font that does not decode is refused at start rather than when it
// is first shown; the ones nothing names are reported.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/content/content_catalog.h"
#include "engine/content/registry.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Files kept beside the content for people, not for the game.
bool IsDocument(const fs::path& file) {
  const std::string ext = file.extension().string();
  return ext == ".md" || ext == ".txt";
}

std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return files;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc)) files.push_back(it->path().lexically_relative(folder).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool ContentCatalog::HasLoaded(const AssetKind& kind, const std::string& file) const {
  return assets_.count({kind.type(), file}) > 0;
}

bool ContentCatalog::CheckAssetFiles(const std::vector<std::string>& namesUsedByCode,
                                     std::vector<std::string>& warnings, JsonError& error) const {
  const std::set<std::string, std::less<>> usedByCode(namesUsedByCode.begin(), namesUsedByCode.end());
  for (const AssetKind* kind : registry_.AssetKinds()) {
    const fs::path folder = root_ / kind->folder();
    // What content named, before this check loads the rest.
    std::set<std::string> named;
    const std::vector<std::string> files = FilesUnder(folder);
    for (const std::string& file : files)
      if (HasLoaded(*kind, file)) named.insert(file);

    for (const std::string& file : files) {
      const std::string shown = kind->folder() + "/" + file;
      const fs::path path(file);
      const std::string ext = path.extension().string();
      const auto& exts = kind->extensions();
      if (std::find(exts.begin(), exts.end(), ext) == exts.end()) {
        if (!IsDocument(path))
          warnings.push_back(
              fmt::format("{}: not a {} file ({}), so nothing can use it", shown, kind->name(), fmt::join(exts, ", ")));
        continue;
      }
      const std::string name = (path.parent_path() / path.stem()).generic_string();
      // A name picks the first extension that has a file; the others are never read.
      const auto earlier =
          std::find_if(exts.begin(), std::find(exts.begin(), exts.end(), ext),
                       [&](const std::string& e) { return std::binary_search(files.begin(), files.end(), name + e); });
      if (earlier != std::find(exts.begin(), exts.end(), ext)) {
        warnings.push_back(fmt::format("{}: hidden by {}/{}{}, which the name \"{}\" picks first", shown,
                                       kind->folder(), name, *earlier, name));
        continue;
      }
      if (named.count(file) > 0) continue;
      std::string why;
      if (!LoadAsset(*kind, name, why)) {
        error = {shown, "", why};
        return false;
      }
      if (usedByCode.count(kind->folder() + "/" + name) == 0)
        warnings.push_back(fmt::format("{}: nothing in the content refers to it", shown));
    }
  }
  return true;
}

}  // namespace engine
