#pragma once
// The game's content for one run: the registry of types, the database of the
// content folder, and the scene source that plugs it into the world.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/content_database.h"
#include "engine/content/content_scene_source.h"
#include "engine/content/registry.h"

namespace engine {
class AudioSystem;
class World;
}  // namespace engine

namespace slicefield {

// The texture the window shows as its icon, found by name.
inline constexpr const char* kWindowIcon = "icon";

// The folder given on the command line, else the content folder next to the
// program's source tree or its installed share folder, else ./content.
std::filesystem::path ResolveContentDir(const std::string& given);

class GameContent {
public:
  // Reads and checks the whole folder (every sound and font decoded, every
  // picture's header read: pictures decode when first drawn or read) and
  // the labels' default font (engine::Font::Default); false (with the
  // error logged) when it is refused. Touches no world, so it may
  // run on a thread of its own while the window opens, as long as nothing
  // else uses `audio`, fonts or steps its world meanwhile.
  bool Read(const std::filesystem::path& folder, engine::AudioSystem& audio);
  // After a successful Read: the world's scenes, and the code that looks up
  // content by name, use this content.
  void Attach(engine::World& world);
  // Read, then Attach.
  bool Load(const std::filesystem::path& folder, engine::World& world, engine::AudioSystem& audio);

  const engine::ContentDatabase& database() const { return *database_; }
  const engine::Registry& registry() const { return registry_; }
  // The number of levels in the content's one level set; none when the
  // content holds no level set, or more than one.
  std::optional<int> levelCount() const;

private:
  // Starts decoding the folder's sounds on the audio device's own threads.
  void DecodeSoundsAhead(const std::filesystem::path& folder, engine::AudioSystem& audio) const;

  engine::Registry registry_;
  std::unique_ptr<engine::ContentDatabase> database_;
  std::unique_ptr<engine::ContentSceneSource> scenes_;
};

}  // namespace slicefield
