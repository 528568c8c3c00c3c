/*
 * Checks the plain data records that content files fill in: their starting values, the field lists
 * they expose and the names of the sound kinds. A field-list check passes a collecting visitor to
 * a record's Fields method, then compares the names and member addresses it gathered with a list
 * built from the same record. No world or content file is involved, and each test builds its own
 * records, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/gestures/SkinScheme.h"
#include "game/level/EnemyStats.h"
#include "game/level/LevelComposition.h"
#include "game/level/LevelData.h"
#include "game/level/LevelSet.h"
#include "game/shell/Sound.h"
#include "game/shell/SoundAsset.h"

namespace {

// What a record's field list hands the content layer: each name with the
// member it binds, in order.
using FieldList = std::vector<std::pair<std::string, const void*>>;

// Visitor handed to a record's Fields method, called with one name and one member at a time. It
// keeps the member's address instead of its value, since fresh records hold many equal values that
// could not tell two members apart.
struct FieldCollector {
  FieldList fields;
  template <class T>
  void operator()(const char* name, T& field) {
    // Dropping the type lets ints, strings and vectors share one list. A swap of scoreForStar1 and
    // scoreForStar2, both ints, would compile but still shows here as two wrong addresses.
    fields.emplace_back(name, static_cast<const void*>(&field));
  }
};

// The addresses in the result point into the caller's record, so the expected list has to be built
// from that same object, while it is alive.
template <class R>
FieldList FieldsOf(R& record) {
  FieldCollector collect;
  record.Fields(collect);
  return collect.fields;
}

TEST(Records, FreshRecordsHoldTheirEditorDefaults) {
  const EnemyStats stats;
  EXPECT_EQ(stats.scoreValue, 0);
  EXPECT_EQ(stats.size, 0.0f);
  EXPECT_EQ(stats.name, "");
  EXPECT_EQ(stats.speed, 0.0f);
  EXPECT_EQ(stats.health, 0);

  const LevelComposition level;
  EXPECT_EQ(level.levelIndex, 0);
  EXPECT_EQ(level.TimeBeforeEnd, 30.0f);
  EXPECT_TRUE(level.EnemiesPrefabs.empty());
  EXPECT_EQ(level.scoreForStar1, 100);
  EXPECT_EQ(level.scoreForStar2, 200);
  EXPECT_EQ(level.scoreForStar3, 300);
  EXPECT_EQ(level.displayTuto, 0);

  EXPECT_TRUE(LevelSet{}.levels.empty());

  const SkinScheme skin;
  EXPECT_EQ(skin.skinName, "");
  EXPECT_EQ(skin.skinStartColor, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(skin.skinEndColor, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(skin.trailWidth, 0.0f);
  EXPECT_EQ(skin.customTrailMaterial, nullptr);
  EXPECT_EQ(skin.previewIcon, nullptr);
  EXPECT_EQ(skin.price, 0);

  const SoundAsset sound;
  // An asset whose type was not set therefore reads as BUTTON_CLICK, the kind with value 0, and
  // cannot be told from one set to it on purpose.
  EXPECT_EQ(sound.soundType, Global::Sound::BUTTON_CLICK);
  EXPECT_EQ(sound.soundClip, nullptr);

  const Scriptables::LevelData data;
  EXPECT_EQ(data.level, 0);
  EXPECT_TRUE(data.monsters.empty());
  EXPECT_EQ(data.duration, 0.0f);
  EXPECT_TRUE(data.stars.empty());
  EXPECT_EQ(data.note, "");
  EXPECT_EQ(data.displayTuto, 0);
}

// Content files name fields by these exact names; a typo or two swapped
// members would load designers' values into the wrong place.
TEST(Records, FieldListsBindEveryEditorNameToItsMemberInDeclarationOrder) {
  EnemyStats stats;
  // Vector equality covers length and order as well as the pairs, so adding, removing or
  // reordering a field in Fields means updating the list here.
  EXPECT_EQ(FieldsOf(stats), (FieldList{{"scoreValue", &stats.scoreValue},
                                        {"size", &stats.size},
                                        {"name", &stats.name},
                                        {"speed", &stats.speed},
                                        {"health", &stats.health}}));
  LevelComposition level;
  EXPECT_EQ(FieldsOf(level), (FieldList{{"levelIndex", &level.levelIndex},
                                        {"TimeBeforeEnd", &level.TimeBeforeEnd},
                                        {"EnemiesPrefabs", &level.EnemiesPrefabs},
                                        {"scoreForStar1", &level.scoreForStar1},
                                        {"scoreForStar2", &level.scoreForStar2},
                                        {"scoreForStar3", &level.scoreForStar3},
                                        {"displayTuto", &level.displayTuto}}));
  LevelSet set;
  EXPECT_EQ(FieldsOf(set), (FieldList{{"levels", &set.levels}}));
  SkinScheme skin;
  EXPECT_EQ(FieldsOf(skin), (FieldList{{"skinName", &skin.skinName},
                                       {"skinStartColor", &skin.skinStartColor},
                                       {"skinEndColor", &skin.skinEndColor},
                                       {"trailWidth", &skin.trailWidth},
                                       {"customTrailMaterial", &skin.customTrailMaterial},
                                       {"previewIcon", &skin.previewIcon},
                                       {"price", &skin.price}}));
  SoundAsset sound;
  EXPECT_EQ(FieldsOf(sound), (FieldList{{"soundType", &sound.soundType}, {"soundClip", &sound.soundClip}}));
  Scriptables::LevelData data;
  EXPECT_EQ(FieldsOf(data), (FieldList{{"level", &data.level},
                                       {"monsters", &data.monsters},
                                       {"duration", &data.duration},
                                       {"stars", &data.stars},
                                       {"note", &data.note},
                                       {"displayTuto", &data.displayTuto}}));
}

TEST(Records, SoundKindsKeepTheirValuesAndContentNames) {
  using Global::Sound;
  const std::vector<std::pair<Sound, const char*>> kinds{{Sound::BUTTON_CLICK, "BUTTON_CLICK"},
                                                         {Sound::ENEMY_DESTROYED, "ENEMY_DESTROYED"},
                                                         {Sound::ENEMY_HIT, "ENEMY_HIT"},
                                                         {Sound::END_LEVEL_VICTORY, "END_LEVEL_VICTORY"},
                                                         {Sound::END_LEVEL_DEFEAT, "END_LEVEL_DEFEAT"}};
  // The position in the table is the expected number, from 0 for BUTTON_CLICK to 4 for
  // END_LEVEL_DEFEAT. A kind inserted in the middle shifts the later ones and fails; one appended
  // to the enum goes unnoticed until it is added to the table.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(static_cast<int>(kinds[i].first), static_cast<int>(i));
    EXPECT_EQ(engine::EnumName(kinds[i].first), kinds[i].second);
    EXPECT_EQ(engine::EnumFromName<Sound>(kinds[i].second), kinds[i].first);
  }
  EXPECT_EQ(engine::EnumTypeName<Sound>(), "Sound");
}

}  // namespace
