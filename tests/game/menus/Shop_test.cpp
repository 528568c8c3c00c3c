/*
 * Plays the shop and customisation panels on the booted game, then checks the purchase itself on a
 * bare progress store. In the Shop fixture a test seeds the progress file before Start, taps
 * entries found by skin name, and reads the outcome from the screen, the log and
 * PlayerStatsManager. After Quit it can read the file or start again to see what lasted. Pointers
 * into a panel belong to one run, so they are looked up again after a restart. The Purchase
 * fixture skips the menus and counts flushes of an in-memory store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/core/scene_object.h"
#include "engine/platform/memory_key_value_store.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_node.h"
#include "engine/ui/text.h"
#include "game/gestures/SkinScheme.h"
#include "game/menus/CustomizeCanvas.h"
#include "game/menus/CustomizeItem.h"
#include "game/menus/MenuManager.h"
#include "game/menus/ShopCanvas.h"
#include "game/menus/ShopItem.h"
#include "game/progress/PlayerStatsManager.h"
#include "tests/game/shipped_game.h"

namespace {

using Menu::MenuManager;

// Compares whole messages, not parts of them, and looks at everything logged since the log was
// last cleared.
bool Logged(engine::testing::HeadlessWorld& w, const std::string& line) {
  for (const std::string& message : w.log().messages())
    if (message == line) return true;
  return false;
}

class Shop : public menutest::ShippedGame {
protected:
  MenuManager& Menu() { return *MenuManager::instance; }
  engine::SceneObject& Entries(engine::SceneObject* panel) { return *panel->FindChild("Frame/Items/Viewport/Content"); }
  // The entry of the open panel (shop or customisation) standing for a skin, or null.
  template <class Item>
  engine::SceneObject* EntryOf(engine::SceneObject* panel, const std::string& skinName) {
    // The loop ends at the first index for which child returns null.
    engine::SceneObject& area = Entries(panel);
    for (int i = 0; engine::SceneObject* entry = area.child(i); ++i) {
      // Entries of a closed or rebuilt panel can still hang under the content area until their
      // destruction is carried out. Without this check a stale entry could be found and tapped.
      if (entry->destructionPending()) continue;
      // ShopItem and CustomizeItem both carry a skin pointer, which is what lets one template
      // serve both panels.
      const Item* item = entry->Find<Item>();
      if (item && item->skin && item->skin->skinName == skinName) return entry;
    }
    return nullptr;
  }
  std::vector<std::string> ListedSkins(engine::SceneObject* panel) {
    // Reads the name shown on screen and keeps the order of the children, so comparing the result
    // checks the labels and their sequence together.
    std::vector<std::string> names;
    engine::SceneObject& area = Entries(panel);
    for (int i = 0; engine::SceneObject* entry = area.child(i); ++i)
      if (!entry->destructionPending()) names.push_back(entry->FindChild("Name")->Find<engine::Text>()->text);
    return names;
  }
  // Follows the entry's fixed layout: its first child is the preview image, whose first child is
  // the price tag. Inside the tag, child 0 is the star and child 1 the price text. Reordering
  // those children breaks the checks that use these indices.
  bool PriceTagShown(engine::SceneObject& entry) { return entry.child(0)->child(0)->active(); }
  std::string Counter() { return run().Find("StarCounter/Badge/Value")->Find<engine::Text>()->text; }
  void OpenShop() {
    run().Tap(*run().Find("Canvas/MenuButtons/Shop"));
    ASSERT_TRUE(Menu().shopPanel->active());
  }
  void OpenCustomize() {
    run().Tap(*run().Find("Canvas/MenuButtons/Customize"));
    ASSERT_TRUE(Menu().customizePanel->active());
  }
  void Close(engine::SceneObject* panel) { run().Tap(*panel->FindChild("Frame/Close")); }
};

TEST_F(Shop, BuyingASkinSpendsItsPriceAndKeepsItAcrossARestart) {
  const int ocean = PriceOf("Ocean");
  // A price of 0 would make the "one star short" case start from a negative balance.
  ASSERT_GT(ocean, 0);
  struct Case {
    const char* name;
    int stars;
    const char* owned;
    const char* line;
    int starsAfter;
    const char* ownedAfter;
  };
  // Amounts are taken relative to the shipped price, so a price change needs no edit here. If
  // Ocean cost 12, the rows would start with 14, 12, 11 and 16 stars and end with 2, 0, 11 and 16.
  const Case cases[] = {
      {"enough stars", ocean + 2, "Default", "Purchased skin: Ocean", 2, "Default,Ocean"},
      {"exactly enough", ocean, "Default", "Purchased skin: Ocean", 0, "Default,Ocean"},
      {"one star short", ocean - 1, "Default", "Not enough stars to purchase this skin.", ocean - 1, "Default"},
      {"owned already", ocean + 4, "Default,Ocean", "Skin already owned.", ocean + 4, "Default,Ocean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops what the previous case saved, so this one starts from its own seed.
    std::filesystem::remove(progressFile);
    SeedProgress(c.stars, c.owned, "Default");
    Start().BootTo("Menu");
    EXPECT_EQ(Counter(), std::to_string(c.stars));
    OpenShop();
    engine::SceneObject* entry = EntryOf<Menu::ShopItem>(Menu().shopPanel.get(), "Ocean");
    ASSERT_NE(entry, nullptr);
    // In these cases an owned list of just "Default" means Ocean is not owned, and then its price
    // must show.
    EXPECT_EQ(PriceTagShown(*entry), std::string(c.owned) == "Default");
    // The price text is read even where the tag is hidden, as in the case that owns Ocean already.
    EXPECT_EQ(entry->child(0)->child(0)->child(1)->Find<engine::Text>()->text, std::to_string(ocean));
    run().Tap(*entry);
    EXPECT_TRUE(Logged(run().w(), c.line));
    EXPECT_EQ(Counter(), std::to_string(c.starsAfter));
    // Fails when the tag is still showing although Ocean is owned by now; a refused purchase
    // passes here whatever the tag does.
    EXPECT_FALSE(PriceTagShown(*entry) && std::string(c.ownedAfter) != "Default");
    // The equipped skin stays as it was.
    EXPECT_EQ(Global::PlayerStatsManager::instance->GetCurrentSkin()->skinName, "Default");
    // Ends the run first, so the checks below see what it left in the file.
    Quit();

    auto stored = OpenProgress();
    EXPECT_EQ(stored->GetInt("Stars", -1), c.starsAfter);
    EXPECT_EQ(stored->GetString("OwnedSkins"), c.ownedAfter);
    EXPECT_EQ(stored->GetString("CurrentSkin"), "Default");
    // Lets go of the progress file before the next run opens it.
    stored.reset();

    Start().BootTo("Menu");
    EXPECT_EQ(Counter(), std::to_string(c.starsAfter));
    OpenShop();
    // The entry found earlier went with the previous run, so it is looked up afresh.
    entry = EntryOf<Menu::ShopItem>(Menu().shopPanel.get(), "Ocean");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(PriceTagShown(*entry), std::string(c.ownedAfter) == "Default");
    Quit();
  }
}

TEST_F(Shop, TappingASkinJustBoughtIsRefusedAsOwned) {
  const int ember = PriceOf("Ember");
  // Twice the price leaves enough for a second purchase, so the second tap can be refused only
  // because the skin is owned. The balance must then stop at one price.
  SeedProgress(ember * 2, "Default", "Default");
  Start().BootTo("Menu");
  OpenShop();
  engine::SceneObject* entry = EntryOf<Menu::ShopItem>(Menu().shopPanel.get(), "Ember");
  ASSERT_NE(entry, nullptr);
  run().Tap(*entry);
  ASSERT_TRUE(Logged(run().w(), "Purchased skin: Ember"));
  // Clears the purchase line, so the next check sees just what the second tap logged.
  run().w().log().Clear();
  run().Tap(*entry);
  EXPECT_TRUE(Logged(run().w(), "Skin already owned."));
  EXPECT_EQ(Global::PlayerStatsManager::instance->GetStars(), ember);
}

TEST_F(Shop, EveryOfferedSkinIsListedWithItsPreviewInRowsOfThree) {
  Start().BootTo("Menu");
  OpenShop();
  const auto& offered = Global::PlayerStatsManager::instance->GetAvailableSkins();
  std::vector<std::string> names;
  for (const SkinScheme* skin : offered) names.push_back(skin->skinName);
  EXPECT_EQ(ListedSkins(Menu().shopPanel.get()), names);
  // Adding 2 before the whole-number division rounds up: 7 skins give 9 / 3 = 3 rows, and at 200
  // units a row a content height of 600.
  const float rows = static_cast<float>((offered.size() + 2) / 3);
  EXPECT_FLOAT_EQ(Entries(Menu().shopPanel.get()).Find<engine::RectNode>()->size().y, rows * 200.0f);
  for (const SkinScheme* skin : offered) {
    SCOPED_TRACE(skin->skinName);
    const auto* preview =
        EntryOf<Menu::ShopItem>(Menu().shopPanel.get(), skin->skinName)->child(0)->Find<engine::Image>();
    // A picture is drawn with a white tint so that its own colours show. A skin without one gets a
    // plain tile in its start colour.
    if (skin->previewIcon) {
      ASSERT_NE(preview->sprite, nullptr);
      EXPECT_EQ(preview->sprite->texture, skin->previewIcon);
      EXPECT_EQ(preview->color, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    } else {
      EXPECT_EQ(preview->sprite, nullptr);
      EXPECT_EQ(preview->color, skin->skinStartColor);
    }
  }
  // Closing the panel takes its entries away; opening it again rebuilds them.
  Close(Menu().shopPanel.get());
  EXPECT_FALSE(Menu().shopPanel->active());
  // The entries are not removed within the tap, so one frame has to pass before the child count
  // reaches 0.
  run().w().StepFrames(1);
  EXPECT_EQ(Entries(Menu().shopPanel.get()).node().children().size(), 0u);
  OpenShop();
  EXPECT_EQ(ListedSkins(Menu().shopPanel.get()), names);
}

TEST_F(Shop, EveryTapIsAnsweredOnScreenAndPricesThatCannotBePaidAreGreyed) {
  const int ocean = PriceOf("Ocean");
  // Ocean must cost more than Mint, so that with one star less than Ocean's price Mint can be paid
  // and Ocean cannot. Otherwise the first case could pass with every price grey.
  ASSERT_GT(ocean, PriceOf("Mint"));
  struct Case {
    const char* name;
    int stars;
    const char* owned;
    const char* notice;
  };
  const Case cases[] = {
      {"one star short", ocean - 1, "Default", "Not enough stars"},
      {"exactly enough", ocean, "Default", "Ocean is yours!"},
      {"owned already", ocean, "Default,Ocean", "Ocean: Owned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(progressFile);
    SeedProgress(c.stars, c.owned, "Default");
    Start().BootTo("Menu");
    OpenShop();
    engine::SceneObject* panel = Menu().shopPanel.get();
    auto* shop = panel->Find<Menu::ShopCanvas>();
    ASSERT_NE(shop, nullptr);
    // Each price that the balance cannot pay is grey, and only those.
    const auto greyed = [&] {
      // Reads colours straight from the tags, hidden ones included, and returns the names in the
      // order the skins are offered. The star and the number must agree in being grey.
      std::vector<std::string> out;
      for (const SkinScheme* skin : Global::PlayerStatsManager::instance->GetAvailableSkins()) {
        const engine::SceneObject* tag = EntryOf<Menu::ShopItem>(panel, skin->skinName)->child(0)->child(0);
        const bool grey = tag->child(1)->Find<engine::Text>()->color == shop->unaffordablePriceColor;
        EXPECT_EQ(tag->child(0)->Find<engine::Image>()->color == shop->unaffordablePriceColor, grey)
            << skin->skinName << ": the star goes with its price";
        if (grey) out.push_back(skin->skinName);
      }
      return out;
    };
    // Works out the expected names from the prices alone. The comparison is strict, so a balance
    // equal to the price counts as enough.
    const auto cannotPay = [&](int stars) {
      std::vector<std::string> out;
      for (const SkinScheme* skin : Global::PlayerStatsManager::instance->GetAvailableSkins())
        if (stars < skin->price) out.push_back(skin->skinName);
      return out;
    };
    EXPECT_EQ(greyed(), cannotPay(c.stars));
    EXPECT_EQ(shop->Notice(), "");

    engine::SceneObject* entry = EntryOf<Menu::ShopItem>(panel, "Ocean");
    run().Tap(*entry);
    EXPECT_EQ(shop->Notice(), c.notice);
    // Buying with exactly Ocean's price leaves 0 stars, so by now each skin that costs anything
    // must be grey: the tap has to refresh all prices, not just the one bought.
    EXPECT_EQ(greyed(), cannotPay(Global::PlayerStatsManager::instance->GetStars())) << "after the tap";
    // The first case is the one that ends without owning Ocean, so there the "Owned" mark must
    // stay hidden.
    EXPECT_EQ(entry->FindChild("Owned")->active(), std::string(c.notice) != "Not enough stars");
    // The extra tenth of a second steps past the moment at which the notice ends.
    run().w().StepSeconds(shop->noticeSeconds + 0.1);
    EXPECT_EQ(shop->Notice(), "") << "the notice goes after a while";
    Quit();
  }
}

TEST_F(Shop, TheBuiltInSkinShowsAPictureOfItsTrailAndTheCheckmarkSitsInsideItsEntry) {
  SeedProgress(0, "Default,Ember", "Default");
  Start().BootTo("Menu");
  OpenCustomize();
  engine::SceneObject* panel = Menu().customizePanel.get();
  auto* customize = panel->Find<Menu::CustomizeCanvas>();
  // The built-in skin has no preview icon of its own, so the canvas has to supply the picture.
  ASSERT_NE(customize->builtInSkinPreview, nullptr);
  engine::SceneObject* builtIn = EntryOf<Menu::CustomizeItem>(panel, "Default");
  ASSERT_NE(builtIn, nullptr);
  const auto* preview = builtIn->child(0)->Find<engine::Image>();
  ASSERT_NE(preview->sprite, nullptr);
  EXPECT_EQ(preview->sprite->texture, customize->builtInSkinPreview);
  EXPECT_EQ(preview->color, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));

  for (const char* name : {"Default", "Ember"}) {
    SCOPED_TRACE(name);
    engine::SceneObject* entry = EntryOf<Menu::CustomizeItem>(panel, name);
    run().Tap(*entry);
    ASSERT_NE(customize->checkmark(), nullptr);
    // Compares all four edges in screen space, so a checkmark that sticks out of the tile on one
    // side fails.
    const engine::Rect tile = entry->Find<engine::RectNode>()->screenRect();
    const engine::Rect mark = customize->checkmark()->Find<engine::RectNode>()->screenRect();
    EXPECT_GE(mark.x, tile.x);
    EXPECT_GE(mark.y, tile.y);
    EXPECT_LE(mark.x + mark.width, tile.x + tile.width);
    EXPECT_LE(mark.y + mark.height, tile.y + tile.height);
  }
}

TEST_F(Shop, EquippingASkinMovesTheCheckmarkAndLastsAcrossARestart) {
  SeedProgress(0, "Default,Ember,Ocean", "Default");
  Start().BootTo("Menu");
  OpenCustomize();
  engine::SceneObject* panel = Menu().customizePanel.get();
  auto* customize = panel->Find<Menu::CustomizeCanvas>();
  EXPECT_EQ(ListedSkins(panel), (std::vector<std::string>{"Default", "Ember", "Ocean"}));
  // Three entries fill exactly one row of 200 units.
  EXPECT_FLOAT_EQ(Entries(panel).Find<engine::RectNode>()->size().y, 200.0f);
  ASSERT_NE(customize->checkmark(), nullptr);
  // The checkmark hangs under the entry of the equipped skin, so its parent tells which skin is
  // marked.
  EXPECT_EQ(customize->checkmark()->parent(), EntryOf<Menu::CustomizeItem>(panel, "Default"));

  engine::SceneObject* ocean = EntryOf<Menu::CustomizeItem>(panel, "Ocean");
  run().Tap(*ocean);
  ASSERT_NE(customize->checkmark(), nullptr);
  EXPECT_EQ(customize->checkmark()->parent(), ocean);
  EXPECT_EQ(customize->checkmark()->Find<engine::RectNode>()->anchoredPosition(), engine::Vec2(0.0f, 0.0f));
  // The equipped entry again: the same skin, a new checkmark on the same entry.
  const engine::SceneObject* before = customize->checkmark();
  run().Tap(*ocean);
  // The address of the old checkmark is compared and not followed, since that object may already
  // be on its way out.
  EXPECT_NE(customize->checkmark(), before);
  EXPECT_EQ(customize->checkmark()->parent(), ocean);
  Quit();

  // The store opened here is a temporary, closed at the end of the statement and so before the
  // next run starts.
  EXPECT_EQ(OpenProgress()->GetString("CurrentSkin"), "Ocean");
  Start().BootTo("Menu");
  EXPECT_EQ(Global::PlayerStatsManager::instance->GetCurrentSkin()->skinName, "Ocean");
  OpenCustomize();
  panel = Menu().customizePanel.get();
  customize = panel->Find<Menu::CustomizeCanvas>();
  ASSERT_NE(customize->checkmark(), nullptr);
  EXPECT_EQ(customize->checkmark()->parent(), EntryOf<Menu::CustomizeItem>(panel, "Ocean"));
}

TEST_F(Shop, ASkinBoughtIsListedLastForEquipping) {
  // The balance covers Light exactly. Ember is equipped, which shows that the list follows the
  // order of ownership and does not put the equipped skin first.
  SeedProgress(PriceOf("Light"), "Default,Ember", "Ember");
  Start().BootTo("Menu");
  OpenShop();
  run().Tap(*EntryOf<Menu::ShopItem>(Menu().shopPanel.get(), "Light"));
  ASSERT_TRUE(Logged(run().w(), "Purchased skin: Light"));
  Close(Menu().shopPanel.get());
  OpenCustomize();
  EXPECT_EQ(ListedSkins(Menu().customizePanel.get()), (std::vector<std::string>{"Default", "Ember", "Light"}));
}

TEST_F(Shop, WithNoSkinEquippedEveryEntryIsLoggedAndNoneChecked) {
  // The equipped skin was withdrawn from the game.
  SeedProgress(0, "Default,Ember", "Withdrawn");
  Start().BootTo("Menu");
  OpenCustomize();
  // One line for each of the two owned skins.
  EXPECT_EQ(run().w().log().Count(engine::LogLevel::Info, "Customize item could not be created"), 2);
  EXPECT_EQ(Menu().customizePanel->Find<Menu::CustomizeCanvas>()->checkmark(), nullptr);
}

TEST_F(Shop, AClickWithNoEntrySelectedBuysAndEquipsNothing) {
  SeedProgress(50, "Default,Ember", "Default");
  Start().BootTo("Menu");
  OpenShop();
  // Pressing the title selects nothing.
  run().Tap(*Menu().shopPanel->FindChild("Frame/Title"));
  // Called directly because the title is no entry whose tap could call it. The click action works
  // from the current selection, so it must notice that no entry is selected.
  Menu::ShopCanvas::OnClickPurchase();
  EXPECT_TRUE(Logged(run().w(), "ShopCanvas: the selected object is not a shop entry, nothing is bought"));
  EXPECT_EQ(Global::PlayerStatsManager::instance->GetStars(), 50);
  EXPECT_EQ(Global::PlayerStatsManager::instance->GetOwnedSkins().size(), 2u);

  run().Tap(*Menu().shopPanel->FindChild("Frame/Close"));
  OpenCustomize();
  run().Tap(*Menu().customizePanel->FindChild("Frame/Title"));
  // The entry's click action, run while nothing is selected.
  engine::SceneObject* ember = EntryOf<Menu::CustomizeItem>(Menu().customizePanel.get(), "Ember");
  ASSERT_NE(ember, nullptr);
  // Press runs the entry's click action without a tap, and so without selecting the entry first.
  // The action finds no skin to equip and Default stays.
  ember->Find<engine::Button>()->Press();
  EXPECT_TRUE(Logged(run().w(), "CustomizeCanvas: the selected object is not a skin entry, nothing is equipped"));
  EXPECT_EQ(Global::PlayerStatsManager::instance->GetCurrentSkin()->skinName, "Default");
}

// The purchase as one operation of the progress store, on a store that counts its flushes.
class Purchase : public ::testing::Test {
protected:
  // The store must be registered before the progress manager comes to life, because the manager
  // loads from it then. The batch holds back the creation hook until the constructor ends, by
  // which time the balance, skins and levels are set.
  Purchase() {
    w.world().SetService<engine::KeyValueStore>(&store);
    engine::World::CreationBatch batch(w.world());
    stats = &w.Create("Progress").Attach<Global::PlayerStatsManager>();
    stats->stars = 10;
    stats->availableSkins = {&ember, &ocean};
    stats->levels = &levels;
  }
  static SkinScheme Skin(std::string name, int price) {
    SkinScheme skin;
    skin.skinName = std::move(name);
    skin.price = price;
    return skin;
  }
  engine::testing::HeadlessWorld w;
  engine::MemoryKeyValueStore store;
  SkinScheme ember = Skin("Ember", 4);
  SkinScheme ocean = Skin("Ocean", 12);
  LevelSet levels;
  Global::PlayerStatsManager* stats = nullptr;
};

TEST_F(Purchase, LowersTheBalanceAndAddsTheSkinInOneFlush) {
  // Taken after the fixture is built, so the save of the first run is already counted.
  const int flushes = store.flushCount();
  EXPECT_TRUE(stats->PurchaseSkin("Ember"));
  EXPECT_EQ(store.flushCount(), flushes + 1);
  // 10 stars less Ember's price of 4.
  EXPECT_EQ(store.GetInt("Stars"), 6);
  EXPECT_EQ(store.GetString("OwnedSkins"), "Default,Ember");

  struct Refusal {
    const char* skin;
    const char* warning;
  };
  // Each row meets a different refusal. Ember's 4 stars could be paid from the 6 left, so
  // ownership alone stops it; Ocean is offered but costs 12; Gone is not on offer.
  const Refusal refusals[] = {
      {"Ember", "PlayerStatsManager: the skin \"Ember\" is owned already, nothing is bought"},
      {"Ocean", "PlayerStatsManager: 6 stars cannot pay for the skin \"Ocean\" at 12"},
      {"Gone", "PlayerStatsManager: no skin \"Gone\" is offered, nothing is bought"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.skin);
    EXPECT_FALSE(stats->PurchaseSkin(r.skin));
    EXPECT_TRUE(Logged(w, r.warning));
    // A refusal neither changes nor saves anything, so the count stays at the one flush of the
    // purchase.
    EXPECT_EQ(store.flushCount(), flushes + 1);
    EXPECT_EQ(stats->GetStars(), 6);
    EXPECT_EQ(stats->GetOwnedSkins().size(), 2u);
  }
}

}  // namespace
