/*
 * Writes a small registry into a temporary folder, loads it and checks what the Interface object
 * gives back from it. Each test writes its files first, then calls Load, then asks for the
 * instance, because the instance is looked up in the loaded content. Results are compared by
 * pointer with the registry's lists or the database, which shows that lookups hand out the shared
 * assets. The last test follows those assets into the materials that appearances paint.
 */
#include "game/creatures/Interface.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"
#include "game/creatures/Apparence.h"
#include "game/creatures/Cat.h"
#include "tests/game/creatures/kit_content_test.h"

namespace {

using engine::LogLevel;

class InterfaceTest : public kittest::KitContentTest {
protected:
  // Nine pattern textures, eight zone textures, eleven bubbles, the cat icon
  // and the two coat materials.
  void WriteRegistry() {
    // The list lengths fit the enum values tested below: the last shape, SQUARE, reads index 8 of
    // nine, and ZONE07 reads index 7 of eight. A shorter list would put those lookups out of
    // range.
    const std::string shapes = WriteTextures("shape", 9);
    const std::string zones = WriteTextures("zone", 8);
    WriteTexture("cat", {255, 255, 255, 255});
    std::string bubbles = "[";
    for (int i = 0; i < 11; ++i) {
      content.Write("records/bubbles/b" + std::to_string(i) + ".json",
                    R"({"type": "Sprite", "fields": {"texture": "cat"}})");
      // The comma goes before each entry except the first: i = 0 adds "bubbles/b0" in quotes, i =
      // 1 adds a comma and then "bubbles/b1". This keeps the JSON list free of a trailing comma.
      bubbles += (i ? ", \"bubbles/b" : "\"bubbles/b") + std::to_string(i) + "\"";
    }
    bubbles += "]";
    content.Write("records/icons/cat.json", R"({"type": "Sprite", "fields": {"texture": "cat"}})");
    // The two coats differ in _Glossiness, 0.1 here and 0.3 for the flat one, so a painted
    // material shows which of them it was copied from.
    content.Write("materials/coat.json", R"({"shader": "Lit", "floats": {"_Glossiness": 0.1}})");
    content.Write("materials/coat2d.json", R"({"shader": "UI", "floats": {"_Glossiness": 0.3}})");
    // These pieces form the inside of one JSON object; WriteInterface adds the braces around them.
    // The icon and materials are given by name, so their files must be in the folder when it is
    // loaded.
    WriteInterface(R"("shapeTextureList": )" + shapes + R"(, "zoneTextureList": )" + zones + R"(, "bulleList": )" +
                   bubbles + R"(, "rabbitIcon": "icons/cat", "rabbitMaterial": "coat", "rabbit2DMaterial": "coat2d")");
  }
};

TEST_F(InterfaceTest, FoundByItsResourceName) {
  WriteRegistry();
  ASSERT_TRUE(Load());
  const Interface* kit = Interface::Instance();
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit, Interface::Instance());
  EXPECT_EQ(kit, db.Find<Interface>("Interface"));
  // The written record has no such field, so this colour is the default that Interface itself
  // supplies.
  EXPECT_EQ(kit->colorCyan, engine::Color(0.0f, 0.84f, 0.86f, 1.0f));
  EXPECT_EQ(kit->rabbitIcon, db.Find<engine::Sprite>("icons/cat"));
  // A cat's icon is the kit's.
  EXPECT_EQ(Cat(Apparence(CAT_COLOR::BLACK), 0).GetSprite(), kit->rabbitIcon);
}

TEST_F(InterfaceTest, MissingWithoutTheRecord) {
  // The record has the right type under another name. The instance is found by the name
  // "Interface", so this one does not count, and a cat's sprite is then null.
  content.Write("records/Other.json", R"({"type": "Interface"})");
  ASSERT_TRUE(Load());
  EXPECT_EQ(Interface::Instance(), nullptr);
  EXPECT_EQ(Cat(Apparence(CAT_COLOR::BLACK), 0).GetSprite(), nullptr);
}

TEST_F(InterfaceTest, LookupsInAndOutOfRange) {
  WriteRegistry();
  ASSERT_TRUE(Load());
  const Interface& kit = *Interface::Instance();
  struct Case {
    const char* what;
    const void* got;
    const void* expected;
    LogLevel level;
    const char* message;  // null: nothing logged
  };
  // Building this array runs all the lookups, so their messages are already in the log when the
  // loop starts. The loop compares results and searches the log; it triggers no lookup itself.
  const Case cases[] = {
      {"first shape", kit.GetShapeTexture(CAT_SHAPE::NONE), kit.shapeTextureList[0], LogLevel::Info, nullptr},
      {"last shape", kit.GetShapeTexture(CAT_SHAPE::SQUARE), kit.shapeTextureList[8], LogLevel::Info, nullptr},
      {"shape COUNT", kit.GetShapeTexture(CAT_SHAPE::COUNT), nullptr, LogLevel::Error,
       "GetTextureShape out of range COUNT"},
      {"shape LEGENDARY", kit.GetShapeTexture(CAT_SHAPE::LEGENDARY), nullptr, LogLevel::Error,
       "GetTextureShape out of range LEGENDARY"},
      {"shape -2", kit.GetShapeTexture(KitEnum<CAT_SHAPE>(-2)), nullptr, LogLevel::Error,
       "GetTextureShape out of range -2"},
      {"first zone", kit.GetZoneTexture(CAT_ZONE::NONE), kit.zoneTextureList[0], LogLevel::Info, nullptr},
      {"last zone", kit.GetZoneTexture(CAT_ZONE::ZONE07), kit.zoneTextureList[7], LogLevel::Info, nullptr},
      {"zone COUNT", kit.GetZoneTexture(CAT_ZONE::COUNT), nullptr, LogLevel::Error,
       "GetTextureZone out of range COUNT"},
      {"bubble 10", kit.GetBulle(SPRITE_BULLE::BULLE_10_WHITE), db.Find<engine::Sprite>("bubbles/b10"), LogLevel::Info,
       nullptr},
      {"bubble NONE", kit.GetBulle(SPRITE_BULLE::BULLE_NONE), nullptr, LogLevel::Info, "GetBulle BULLE_NONE"},
      {"bubble OK", kit.GetBulle(SPRITE_BULLE::OK), nullptr, LogLevel::Info, "GetBulle OK"},
  };
  // The "last shape" case would also pass if both sides were null. This makes sure that a real
  // texture was loaded at index 8.
  EXPECT_NE(kit.shapeTextureList[8], nullptr);
  std::size_t logged = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected) << c.what;
    if (c.message) {
      EXPECT_EQ(w.log().Count(c.level, c.message), 1u) << c.what;
      ++logged;
    }
  }
  // Six cases carry a message, so the log must hold six lines in total. One more would mean that a
  // lookup in range had logged something.
  EXPECT_EQ(w.log().records().size(), logged);
}

TEST_F(InterfaceTest, AppearancesPaintMaterialsFromTheRegistry) {
  WriteRegistry();
  ASSERT_TRUE(Load());
  const Interface& kit = *Interface::Instance();

  Apparence striped(CAT_COLOR::TANGY_RED);
  striped.shape = CAT_SHAPE::ZEBRE;
  striped.zone = CAT_ZONE::ZONE02;
  striped.shapeAlpha = 0.6f;
  striped.baseRatio = 0.75f;
  // Given null, AffectMaterial makes a new material; given one, as further down, it repaints that
  // one and returns the same pointer.
  const auto coat = striped.AffectMaterial(nullptr);
  ASSERT_NE(coat, nullptr);
  EXPECT_FLOAT_EQ(coat->GetFloat("_Glossiness"), 0.1f);  // a copy of rabbitMaterial
  EXPECT_EQ(coat->color(), Cat::GetColor(CAT_COLOR::TANGY_RED));
  // The enum value is the list index: ZEBRE picks entry 7 and ZONE02 entry 2.
  EXPECT_EQ(coat->GetTexture("_TexShape"), kit.shapeTextureList[7]);
  EXPECT_EQ(coat->GetTexture("_ZoneShape"), kit.zoneTextureList[2]);
  EXPECT_FLOAT_EQ(coat->GetFloat("_ShapeAlpha"), 0.6f);
  EXPECT_FLOAT_EQ(coat->GetFloat("_BaseRatio"), 0.75f);
  // The registry's material is shared by all coats, so painting must change the copy alone. If it
  // wrote here, one cat's pattern would show up on later copies.
  EXPECT_EQ(kit.rabbitMaterial->GetTexture("_TexShape"), nullptr);

  // Painting again over the same material takes the pattern away.
  Apparence plain(CAT_COLOR::OCEAN_CYAN);
  plain.baseRatio = 0.5f;
  plain.zone = CAT_ZONE::ZONE05;
  EXPECT_EQ(plain.AffectMaterial(coat), coat);
  EXPECT_EQ(coat->color(), Cat::GetColor(CAT_COLOR::OCEAN_CYAN));
  EXPECT_EQ(coat->GetTexture("_TexShape"), nullptr);
  EXPECT_EQ(coat->GetTexture("_ZoneShape"), kit.zoneTextureList[5]);
  // With no shape the pattern strength is 0, so the 0.6 left by the striped coat is overwritten
  // along with the texture.
  EXPECT_FLOAT_EQ(coat->GetFloat("_ShapeAlpha"), 0.0f);
  EXPECT_FLOAT_EQ(coat->GetFloat("_BaseRatio"), 0.5f);

  const auto flat = striped.Affect2DMaterial(nullptr);
  ASSERT_NE(flat, nullptr);
  EXPECT_FLOAT_EQ(flat->GetFloat("_Glossiness"), 0.3f);  // a copy of rabbit2DMaterial
  EXPECT_EQ(flat->color(), Cat::GetColor(CAT_COLOR::TANGY_RED));
  EXPECT_EQ(flat->GetTexture("_ShapeTex"), nullptr);
  const engine::Vec2 offset = flat->GetTextureOffset("_ShapeTex");
  EXPECT_TRUE(offset.x >= 0.0f && offset.x <= 1.0f && offset.y >= 0.0f && offset.y <= 1.0f);
  const auto flatPlain = plain.Affect2DMaterial(nullptr);
  // A cat without a shape gets its base colour as the pattern colour too, so the two cannot be
  // told apart on the flat coat.
  EXPECT_EQ(flatPlain->GetColor("_ShapeColor"), Cat::GetColor(CAT_COLOR::OCEAN_CYAN));
  Apparence legend = plain;
  legend.legendary = CAT_LEGENDARY::UNICRON;
  EXPECT_EQ(legend.Affect2DMaterial(nullptr), nullptr);
  EXPECT_TRUE(w.log().records().empty());
}

}  // namespace
