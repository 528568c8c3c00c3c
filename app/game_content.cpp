#include "app/game_content.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/file_paths.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_font_face.h"
#include "engine/ui/font.h"
#include "game/game_content_checks.h"
#include "game/level/LevelSet.h"
#include "game/registry.h"

namespace slicefield {

std::filesystem::path ResolveContentDir(const std::string& given) {
  if (!given.empty()) return given;
  const std::filesystem::path candidates[] = {
      std::filesystem::path(SLICEFIELD_SOURCE_DIR) / "content",
      std::filesystem::path("/usr/share/slicefield/content"),
      std::filesystem::path("content"),
  };
  for (const auto& c : candidates)
    if (std::filesystem::is_directory(c / "scenes")) return c;
  return candidates[0];
}

void GameContent::DecodeSoundsAhead(const std::filesystem::path& folder, engine::AudioSystem& audio) const {
  // Every sound of the folder is decoded before the content is taken (the
  // named ones as they are read, the rest by the asset files' check), so
  // starting them all now wastes nothing, and their decoding overlaps the rest
  // of the read. Streamed sounds (the music) are left out by the backend.
  const engine::AssetKind* sounds = registry_.FindAssetKind(typeid(engine::AudioClip));
  if (!sounds) return;
  const std::filesystem::path soundFolder = folder / sounds->folder();
  // A link inside the folder may lead anywhere: such files are left to the
  // catalog, which refuses them without reading them.
  const std::filesystem::path realRoot = engine::RealPath(folder);
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(soundFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    const auto& exts = sounds->extensions();
    if (it->is_regular_file(fileEc) && std::find(exts.begin(), exts.end(), it->path().extension()) != exts.end() &&
        engine::RealPathInside(it->path(), realRoot))
      files.push_back(it->path());
  }
  audio.DecodeAhead(files);
}

bool GameContent::Read(const std::filesystem::path& folder, engine::AudioSystem& audio) {
  // The content's fonts, and every label, are drawn by SDL2_ttf.
  engine::UseSdlFonts();
  RegisterContentTypes(registry_, audio);
  if (const auto problems = registry_.Problems(); !problems.empty()) {
    for (const auto& p : problems) engine::Log::Error(p);
    return false;
  }
  if (!std::filesystem::is_directory(folder)) {
    engine::Log::Error(fmt::format("No content folder at {}", folder.string()));
    return false;
  }
  DecodeSoundsAhead(folder, audio);
  // Labels that name no font use the one shipped with this content.
  const auto font = folder / "fonts" / "DejaVuSans.ttf";
  if (std::filesystem::exists(font)) engine::Font::SetDefaultPath(font.string());
  database_ = std::make_unique<engine::ContentDatabase>(registry_);
  if (!database_->Load(folder)) return false;
  engine::ContentError error;
  if (!CheckGameContent(*database_, error)) {
    engine::Log::Error(error.Text());
    return false;
  }
  // Looked up by name by the program itself rather than by content.
  if (!database_->CheckAssetFiles({std::string("textures/") + kWindowIcon, "fonts/" + font.stem().string()}))
    return false;
  scenes_ = std::make_unique<engine::ContentSceneSource>(*database_);
  // Read with the rest of the content (off the main thread when the content
  // is read on a thread of its own) rather than when the first label draws.
  engine::Font::Default();
  return true;
}

void GameContent::Attach(engine::World& world) {
  world.SetSceneSource(scenes_.get());
  // Code that looks up content by name at run time (the kit's registry) finds it here.
  world.SetService<engine::ContentDatabase>(database_.get());
}

bool GameContent::Load(const std::filesystem::path& folder, engine::World& world, engine::AudioSystem& audio) {
  if (!Read(folder, audio)) return false;
  Attach(world);
  return true;
}

std::optional<int> GameContent::levelCount() const {
  if (!database_) return std::nullopt;
  const auto sets = database_->FindAll<LevelSet>();
  if (sets.size() != 1) return std::nullopt;
  return static_cast<int>(sets.front()->levels.size());
}

}  // namespace slicefield
