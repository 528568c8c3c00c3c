/*
 * Checks cats and a stand-alone second item kind directly in memory, with no content folder
 * loaded. The item tests build objects, read their public fields and compare them with exact
 * values or ranges, repeating 200 times where the values are random. The legendary test also reads
 * the world's log, since a refused value is reported there as well as by a null result.
 */
#include "game/creatures/Cat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/testing/headless_world.h"

namespace {

using engine::LogLevel;

// An item that is not a cat, as the rest of the kit would define one.
class Carrot : public Item {
public:
  explicit Carrot(int price = 1) : price_(price) {}
  const engine::Sprite* GetSprite() const override { return nullptr; }
  std::string GetName() const override { return "carrot"; }
  std::string GetDesc() const override { return "crunchy"; }
  int Price() const override { return price_; }
  int GetInternalType() const override { return 7; }
  std::shared_ptr<Item> Clone() const override { return std::make_shared<Carrot>(*this); }

private:
  int price_;
};

class CatTest : public ::testing::Test {
protected:
  // Googletest builds the fixture anew for each test, so one test's log lines and world state do
  // not reach the next. The 11 is the world's seed.
  engine::testing::HeadlessWorld w{11};
};

TEST_F(CatTest, CatsHaveTheirOwnIdentityAndPlace) {
  // A set drops duplicates, so 200 entries after 200 inserts means that no two cats drew the same
  // id.
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    const Cat cat(Apparence(CAT_COLOR::GREY_MIST), 5.0);
    ASSERT_EQ(cat.Id().size(), 16u);
    ASSERT_EQ(cat.Id().find_first_not_of("0123456789abcdef"), std::string::npos) << cat.Id();
    ids.insert(cat.Id());
    ASSERT_GE(cat.position.x, 0.2f);
    ASSERT_LE(cat.position.x, 0.8f);
    ASSERT_GE(cat.position.y, 0.1f);
    ASSERT_LE(cat.position.y, 0.9f);
    // All four parts are zero, which is not the identity rotation (that has w = 1). A cat does not
    // get the random turn that other items get.
    ASSERT_EQ(cat.rotation, engine::Quat(0.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_EQ(cat.State, Item::STATE::STOCK);
    // The cats are built with 5.0 as second argument, yet birth and age both read 0: the
    // constructor does not keep that number as the birth time.
    ASSERT_EQ(cat.birth, 0.0);
    ASSERT_EQ(cat.Age(), 0.0);
  }
  EXPECT_EQ(ids.size(), 200u);
}

TEST_F(CatTest, OtherItemsArePlacedAndTurnedAtRandom) {
  for (int i = 0; i < 200; ++i) {
    const Carrot carrot;
    ASSERT_GE(carrot.position.x, 0.1f);
    ASSERT_LE(carrot.position.x, 0.9f);
    ASSERT_GE(carrot.position.y, 0.0f);
    ASSERT_LE(carrot.position.y, 1.0f);
    // The turn is read back as an angle and an axis. The slack of 1e-3 degrees absorbs float
    // rounding at the ends, and an axis y near +1 rules out the same angle turned the other way.
    const float degrees = glm::degrees(glm::angle(carrot.rotation));
    const engine::Vec3 axis = glm::axis(carrot.rotation);
    ASSERT_GE(degrees, 70.0f - 1e-3f);
    ASSERT_LE(degrees, 110.0f + 1e-3f);
    ASSERT_NEAR(axis.y, 1.0f, 1e-4f);
  }
}

TEST_F(CatTest, FlagsPricesAndTheStock) {
  Cat cat(Apparence(CAT_COLOR::GREY_MIST), 0.0);
  EXPECT_FALSE(cat.IsLocked());
  cat.locked = true;
  EXPECT_TRUE(cat.IsLocked());
  Cat legend(Apparence(CAT_COLOR::GREY_MIST), 0.0);
  legend.Apparence.legendary = CAT_LEGENDARY::MANEKI;
  EXPECT_TRUE(legend.IsLegendary());
  // The locked flag is not set on this cat, so being legendary is enough by itself to lock it.
  EXPECT_TRUE(legend.IsLocked());
  EXPECT_TRUE(cat.IsChild());

  cat.State = Item::STATE::GARDEN;
  cat.Win();
  EXPECT_EQ(cat.State, Item::STATE::STOCK);

  EXPECT_EQ(cat.Price(), 1);
  EXPECT_EQ(cat.Price(true), 1);
  EXPECT_EQ(cat.PriceStr(), "1");
  EXPECT_EQ(Carrot(250).PriceStr(), "250");
  EXPECT_EQ(Carrot(-3).PriceStr(), "-3");
  EXPECT_EQ(cat.GetAgeStr(), "");
  EXPECT_EQ(cat.GetName(), "");
  EXPECT_EQ(cat.GetDesc(), "");
  EXPECT_FALSE(cat.IsEat());
  EXPECT_EQ(cat.GetColor(), engine::Color(1.0f));
  EXPECT_EQ(Item::GetRandom(true), nullptr);
  // No flat material for a legendary cat; a plain one is painted its colour.
  EXPECT_EQ(legend.Get2DMaterial(), nullptr);
  const auto flat = cat.Get2DMaterial();
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->color(), Cat::GetColor(CAT_COLOR::GREY_MIST));
}

TEST_F(CatTest, CloneKeepsTheIdentity) {
  Cat cat(Apparence::GetRandom(true), 0.0);
  cat.name = "Mistigri";
  const auto copy = cat.Clone();
  // Clone returns a base Item pointer. The cast fails if the copy was made as a bare Item, which
  // would lose the cat's own fields.
  const auto* clone = dynamic_cast<const Cat*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, &cat);
  EXPECT_EQ(clone->Id(), cat.Id());
  EXPECT_EQ(clone->Apparence, cat.Apparence);
  EXPECT_EQ(clone->name, "Mistigri");
  const auto carrot = Carrot(4).Clone();
  EXPECT_NE(dynamic_cast<const Carrot*>(carrot.get()), nullptr);
  EXPECT_EQ(carrot->Price(), 4);
}

TEST_F(CatTest, LegendsComeOnlyFromValuesBeyondThePalette) {
  struct Case {
    CAT_COLOR value;
    const char* error;  // null: a cat is made
  };
  const Case cases[] = {
      {CAT_COLOR::SNOW_QUEEN, "legendaryType out of bound SNOW_QUEEN"},
      {CAT_COLOR::YELLOW_BANANA, "legendaryType out of bound YELLOW_BANANA"},
      {CAT_COLOR::COUNT, "legendaryType out of bound COUNT"},
      {KitEnum<CAT_COLOR>(21), nullptr},
      {CAT_COLOR::INVALID, nullptr},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that "exactly one error" and "nothing logged" speak of this value
    // alone.
    w.log().Clear();
    const auto cat = Cat::CreateNewLegendary(c.value, 12.0);
    if (c.error) {
      EXPECT_EQ(cat, nullptr) << c.error;
      EXPECT_EQ(w.log().Count(LogLevel::Error, c.error), 1u) << c.error;
    } else {
      ASSERT_NE(cat, nullptr);
      EXPECT_TRUE(w.log().records().empty());
      EXPECT_EQ(cat->Apparence.color, c.value);
      EXPECT_TRUE(cat->Apparence.male);
      EXPECT_EQ(cat->Apparence.shapeAlpha, 1.0f);
      // The 12.0 passed to CreateNewLegendary does not end up in birth, just as with the plain
      // constructor.
      EXPECT_EQ(cat->birth, 0.0);
      // Outside the palette: painted white.
      EXPECT_EQ(Cat::GetColor(cat->Apparence.color), engine::Color(1.0f));
    }
  }
}

}  // namespace
