#pragma once
// Plugs a content database into a world: World::BeginLoadScene("Game")
// builds content/scenes/Game.json.
//   ContentSceneSource scenes(database);
//   world.SetSceneSource(&scenes);

#include "engine/content/content_database.h"
#include "engine/core/world.h"

namespace engine {

class ContentSceneSource : public SceneSource {
public:
  explicit ContentSceneSource(const ContentDatabase& database) : database_(database) {}

  bool HasScene(std::string_view name) const override { return database_.HasScene(name); }
  bool BuildScene(Scene& scene) override {
    refusal_.clear();
    return database_.BuildScene(scene, &refusal_);
  }
  std::string LastRefusal() const override { return refusal_; }

private:
  std::string refusal_;
  const ContentDatabase& database_;
};

}  // namespace engine
