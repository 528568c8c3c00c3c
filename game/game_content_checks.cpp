#include "game/game_content_checks.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/content_database.h"
#include "engine/content/object_description.h"
#include "engine/content/registry.h"
#include "engine/content/template.h"
#include "game/level/Enemy.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelSet.h"

namespace slicefield {

namespace {

std::string RecordFile(const engine::ContentDatabase& content, const void* record) {
  return fmt::format("records/{}.json", content.NameOf(record));
}

// The root of an instance of `t` gets the components of its template's root
// (and of that one's template) and of its own description.
bool RootHasEnemy(const engine::Template& t) {
  for (const engine::ObjectDescription* root = &t.root(); root != nullptr;
       root = root->instanceOf ? &root->instanceOf->root() : nullptr) {
    for (const auto& component : root->components)
      if (component.type != nullptr && component.type->type() == typeid(Game::Enemy)) return true;
  }
  return false;
}

bool CheckLevel(const engine::ContentDatabase& content, const LevelComposition& level, engine::ContentError& error) {
  for (std::size_t i = 0; i < level.EnemiesPrefabs.size(); ++i) {
    const engine::Template* enemy = level.EnemiesPrefabs[i];
    const std::string pointer = engine::PointerStep("/fields/EnemiesPrefabs", i);
    if (enemy == nullptr) {
      error = {RecordFile(content, &level), pointer, "an enemy template is needed here, found null"};
      return false;
    }
    if (!RootHasEnemy(*enemy)) {
      error = {RecordFile(content, &level), pointer,
               fmt::format("the template \"{}\" ({}) has no Enemy component on its root", enemy->name(),
                           enemy->file())};
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckGameContent(const engine::ContentDatabase& content, engine::ContentError& error) {
  for (std::string_view scene : kRequiredScenes)
    if (!content.HasScene(scene)) {
      error = {fmt::format("scenes/{}.json", scene), "", "the game needs this scene and the content has none"};
      return false;
    }
  const std::vector<const LevelSet*> sets = content.FindAll<LevelSet>();
  if (sets.empty()) {
    error = {"records", "", "the game needs a LevelSet record and the content has none"};
    return false;
  }
  for (const LevelSet* set : sets) {
    if (set->levels.empty()) {
      error = {RecordFile(content, set), "/fields/levels", "a level set needs at least one level"};
      return false;
    }
    for (std::size_t i = 0; i < set->levels.size(); ++i)
      if (set->levels[i] == nullptr) {
        error = {RecordFile(content, set), engine::PointerStep("/fields/levels", i), "a level is needed here, found null"};
        return false;
      }
  }
  for (const LevelComposition* level : content.FindAll<LevelComposition>())
    if (!CheckLevel(content, *level, error)) return false;
  return true;
}

}  // namespace slicefield
