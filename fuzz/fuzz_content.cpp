// The content folder reader with the game's own types: the input is one
// record, template or scene file, loaded among the shipped records and
// templates so that the names it gives (records, templates, assets) can
// resolve and every field is decoded by the real types. Its shape picks its
// folder: an object with "objects" is a scene, one with "type" a record,
// anything else a template.
//
// A refused file must be refused with an error that names it, since the
// shipped files around it load. An accepted scene is built, and an accepted
// template made into an instance, inside a creation batch whose objects go
// before it closes: every object, component, field and path is made, and no
// component's hooks run, so what is tried is the content layer, not the game.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/audio/null/null_audio_backend.h"
#include "engine/content/content_database.h"
#include "engine/content/registry.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_font_face.h"
#include "engine/testing/temp_dir.h"
#include "game/registry.h"

namespace {

namespace fs = std::filesystem;

// Every message of a refused load goes here rather than to stderr.
class DropLog : public engine::LogSink {
public:
  void Write(const engine::LogRecord&) override {}
};

struct Setting {
  Setting() : audio(world, std::make_unique<engine::NullAudioBackend>()), scene(world.CreateScene("Fuzz")) {
    engine::Log::AddSink(std::make_shared<DropLog>());
    engine::UseSdlFonts();
    slicefield::RegisterContentTypes(registry, audio);
    const fs::path shipped = fs::path(SLICEFIELD_SOURCE_DIR) / "content";
    // Copies, not links, so the folder reads as any content folder does.
    for (const char* folder :
         {"records", "templates", "audio", "textures", "fonts", "materials", "models", "animators"})
      fs::copy(shipped / folder, content.path() / folder, fs::copy_options::recursive);
  }

  engine::World world;
  engine::AudioSystem audio;
  engine::Scene& scene;
  engine::Registry registry;
  engine::testing::TempDir content{"fuzz-content"};
};

// The file the input is read as, relative to the content folder.
std::string FileFor(std::string_view text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_object() && j.contains("objects")) return "scenes/Fuzz.json";
  if (j.is_object() && j.contains("type")) return "records/fuzz/input.json";
  return "templates/fuzz/input.json";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setting setting;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string file = FileFor(text);
  const fs::path path = setting.content / file;
  setting.content.Write(file, text);

  engine::ContentDatabase database(setting.registry);
  if (!database.Load(setting.content.path())) {
    const engine::ContentError& error = database.error();
    if (error.file != file || error.message.empty()) __builtin_trap();
  } else {
    engine::World::CreationBatch batch(setting.world);
    if (file.starts_with("scenes/")) {
      (void)database.BuildScene(setting.scene);
    } else if (const engine::Template* made = database.FindTemplate("fuzz/input")) {
      (void)database.Create(setting.world, *made);
    }
    setting.world.DestroyAllObjects();
  }
  fs::remove(path);
  return 0;
}
