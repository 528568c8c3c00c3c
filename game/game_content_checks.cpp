/*
 * Checks the loaded content in a fixed order: required scenes, level sets, levels, enemy stats,
 * then skins. CheckGameContent drives the helpers, and the first fault ends the whole run, so
 * `error` describes one fault only. A helper returns false just after it has filled `error` and
 * leaves it alone when it returns true. Helpers build the file part of an error through RecordFile
 * and the place part as a path to the field.
 */
#include "game/game_content_checks.h"

#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/content/content_database.h"
#include "engine/content/object_description.h"
#include "engine/content/registry.h"
#include "engine/content/template.h"
#include "game/gestures/SkinScheme.h"
#include "game/level/Enemy.h"
#include "game/level/EnemyStats.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelSet.h"

namespace slicefield {

namespace {

// The record is looked up by its address, so pass the pointer or reference that `content` handed
// out, not a copy of the record.
std::string RecordFile(const engine::ContentDatabase& content, const void* record) {
  return fmt::format("records/{}.json", content.NameOf(record));
}

// The root of an instance of `t` gets the components of its template's root
// (and of that one's template) and of its own description.
bool RootHasEnemy(const engine::Template& t) {
  // Starts at the template's own root and steps to the root it is an instance of, until a root is
  // no instance. A root with no Enemy of its own still passes if the root two steps up has one.
  for (const engine::ObjectDescription* root = &t.root(); root != nullptr;
       root = root->instanceOf ? &root->instanceOf->root() : nullptr) {
    // A component without a type is skipped. The typeid comparison is exact, so a class derived
    // from Game::Enemy would not count.
    for (const auto& component : root->components)
      if (component.type != nullptr && component.type->type() == typeid(Game::Enemy)) return true;
  }
  return false;
}

// An empty enemy list passes; only its entries are checked, in order, so the error points at the
// lowest faulty index.
bool CheckLevel(const engine::ContentDatabase& content, const LevelComposition& level, engine::ContentError& error) {
  for (std::size_t i = 0; i < level.EnemiesPrefabs.size(); ++i) {
    const engine::Template* enemy = level.EnemiesPrefabs[i];
    const std::string pointer = engine::PointerStep("/fields/EnemiesPrefabs", i);
    if (enemy == nullptr) {
      error = {RecordFile(content, &level), pointer, "an enemy template is needed here, found null"};
      return false;
    }
    // Comes after the null test because RootHasEnemy takes a reference.
    if (!RootHasEnemy(*enemy)) {
      error = {
          RecordFile(content, &level), pointer,
          fmt::format("the template \"{}\" ({}) has no Enemy component on its root", enemy->name(), enemy->file())};
      return false;
    }
  }
  return true;
}

bool CheckLevelValues(const engine::ContentDatabase& content, const LevelComposition& level,
                      engine::ContentError& error) {
  const std::string file = RecordFile(content, &level);
  // The finite test is needed beside the comparison: NaN <= 0 is false and infinity is above 0, so
  // both would pass without it.
  if (!std::isfinite(level.TimeBeforeEnd) || level.TimeBeforeEnd <= 0.0f) {
    error = {file, "/fields/TimeBeforeEnd",
             fmt::format("a level lasts more than 0 seconds, found {}", level.TimeBeforeEnd)};
    return false;
  }
  // Kept in star order, since each score is compared with the entry before it; the name serves
  // both the error's path and its message.
  const std::pair<const char*, int> thresholds[] = {{"scoreForStar1", level.scoreForStar1},
                                                    {"scoreForStar2", level.scoreForStar2},
                                                    {"scoreForStar3", level.scoreForStar3}};
  for (std::size_t k = 0; k < std::size(thresholds); ++k) {
    const auto& [field, score] = thresholds[k];
    if (score < 0) {
      error = {file, fmt::format("/fields/{}", field), fmt::format("a star's score is 0 or more, found {}", score)};
      return false;
    }
    // Equal neighbours pass. Scores of 100, 100, 300 are accepted, while 100, 300, 200 fail at
    // scoreForStar3, with 300 for scoreForStar2 quoted in the message.
    if (k > 0 && score < thresholds[k - 1].second) {
      error = {file, fmt::format("/fields/{}", field),
               fmt::format("a star's score is at least the one before it ({} for {}), found {}",
                           thresholds[k - 1].second, thresholds[k - 1].first, score)};
      return false;
    }
  }
  return true;
}

bool CheckEnemyValues(const engine::ContentDatabase& content, const EnemyStats& stats, engine::ContentError& error) {
  const std::string file = RecordFile(content, &stats);
  if (stats.health <= 0) {
    error = {file, "/fields/health", fmt::format("an enemy's health is more than 0, found {}", stats.health)};
    return false;
  }
  // A speed of 0 is allowed, unlike a health of 0.
  if (!std::isfinite(stats.speed) || stats.speed < 0.0f) {
    error = {file, "/fields/speed", fmt::format("an enemy's speed is a number of 0 or more, found {}", stats.speed)};
    return false;
  }
  return true;
}

bool CheckSkinValues(const engine::ContentDatabase& content, const std::vector<const SkinScheme*>& skins,
                     engine::ContentError& error) {
  // Lives across the whole loop, so each name is compared with those of all skins before it.
  std::map<std::string, const SkinScheme*> named;
  for (const SkinScheme* skin : skins) {
    const std::string file = RecordFile(content, skin);
    if (skin->skinName.empty()) {
      error = {file, "/fields/skinName", "a skin needs a name"};
      return false;
    }
    if (skin->skinName.find(',') != std::string::npos) {
      error = {file, "/fields/skinName",
               fmt::format("a skin's name holds no comma (the save lists owned skins with commas), found \"{}\"",
                           skin->skinName)};
      return false;
    }
    // When the name is taken, emplace keeps the earlier entry, so the error blames the later skin
    // and `it->second` gives the file of the first.
    if (const auto [it, added] = named.emplace(skin->skinName, skin); !added) {
      error = {
          file, "/fields/skinName",
          fmt::format("the skin name \"{}\" is taken by {} already", skin->skinName, RecordFile(content, it->second))};
      return false;
    }
    if (skin->price < 0) {
      error = {file, "/fields/price", fmt::format("a skin's price is 0 or more, found {}", skin->price)};
      return false;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. Both
    // limits themselves are accepted.
    if (!(skin->trailWidth >= kMinTrailWidth && skin->trailWidth <= kMaxTrailWidth)) {
      error = {file, "/fields/trailWidth",
               fmt::format("a trail width is {} to {}, found {}", kMinTrailWidth, kMaxTrailWidth, skin->trailWidth)};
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
        error = {RecordFile(content, set), engine::PointerStep("/fields/levels", i),
                 "a level is needed here, found null"};
        return false;
      }
  }
  // Goes through the level records themselves rather than the sets' lists, so a level that no set
  // names is checked as well.
  for (const LevelComposition* level : content.FindAll<LevelComposition>())
    if (!CheckLevel(content, *level, error) || !CheckLevelValues(content, *level, error)) return false;
  for (const EnemyStats* stats : content.FindAll<EnemyStats>())
    if (!CheckEnemyValues(content, *stats, error)) return false;
  // Having no skins is no fault: the loop over an empty list ends in true.
  return CheckSkinValues(content, content.FindAll<SkinScheme>(), error);
}

}  // namespace slicefield
