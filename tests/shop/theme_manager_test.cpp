// The theme shop on the headless driver: tiles, prices and the highlight,
// buying through the wallet once however often the buy control is tapped,
// the video offered when the balance is short, choosing, and the choice
// showing at once in the menu and at the table.
#include "shop/theme_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/headless_driver.h"
#include "engine/log.h"
#include "menu/scene_controller.h"
#include "profile/prefs_fixture.h"
#include "profile/wallet.h"
#include "scenes/menu_widgets.h"
#include "scenes/rewards_panels.h"
#include "scenes/scene_flow.h"
#include "shop/card_model.h"

namespace zorvi::game {
namespace {

using Kind = Enums::ThemeItem;

// Drives the shop panel through clicks and frames as a player would. The store, the engine and the
// scene controller are ready after SetUp(), but menu, background and shop stay null until
// open_shop() is called.
class ShopTest : public testing_support::PrefsStoreTest {
 protected:
  // The base class goes first because it sets up the store that the next lines write to. The three
  // static choices outlive a test, so they are put back to 0 before the controller is built.
  void SetUp() override {
    PrefsStoreTest::SetUp();
    engine::Log::set_enabled(false);
    store.set_float("coin", 10000.0f);
    UserPrefs::set_Language("English");
    CardSpriteHolder::cardFace = CardSpriteHolder::cardBack = CardSpriteHolder::background = 0;
    controller = build_scene_controller(engine);
  }
  void TearDown() override {
    engine::Log::set_enabled(true);
    PrefsStoreTest::TearDown();
  }
  // Choices and bought lists that a test wants shown on opening must be stored before this call.
  // An earlier menu is destroyed and a frame run before the new one is made, so two menus don't
  // stand side by side. The background carries BackTag because a chosen background is applied to
  // the picture with that tag.
  void open_shop() {
    if (menu) engine::destroy(menu);
    driver.frame();
    menu = engine.create("MainMenu");
    background = widgets::picture(menu, "background", {0, 0}, {1920, 1080}, "bg/0");
    background->set_tag(SceneController::BackTag);
    shop = open_shop_panel(menu);
    driver.frame();
  }
  // at() throws on an id outside the catalogue, where operator[] would read past the end.
  ThemeItem* tile(Kind kind, int id) { return shop->tiles(kind).at(static_cast<std::size_t>(id)); }
  bool price_shown(Kind kind, int id) { return tile(kind, id)->PriceTag->active_self(); }
  bool highlighted(Kind kind, int id) { return tile(kind, id)->Frame->tint == shop->selectedItemColor; }
  // Each comparison adds 0 or 1. Together with highlighted() a count of 1 proves that no other
  // tile of the kind is marked.
  int highlighted_count(Kind kind) {
    int n = 0;
    for (ThemeItem* t : shop->tiles(kind)) n += t->Frame->tint == shop->selectedItemColor;
    return n;
  }
  // Clicks the button on the tile's frame object, then runs a frame so that the effects are there
  // to check.
  void tap(Kind kind, int id) {
    driver.click(tile(kind, id)->Frame->game_object()->get_component<engine::Button>());
    driver.frame();
  }
  BuyItemManager* popup() { return shop->BuyItemPopup->get_component<BuyItemManager>(); }
  engine::Button* buy_button() { return popup()->PurchaseItem->find_child("buy")->get_component<engine::Button>(); }
  int price(Kind kind, int id) { return shop->catalogue(kind)[static_cast<std::size_t>(id)].price; }
  std::int64_t coins() { return Wallet::balance(); }

  engine::Engine engine;
  // Members are built in the order they are declared, so the engine must stay above the driver
  // that takes a reference to it.
  engine::HeadlessDriver driver{engine};
  SceneController* controller = nullptr;
  engine::GameObject* menu = nullptr;
  engine::GameObject* background = nullptr;
  ThemeManager* shop = nullptr;
};

TEST_F(ShopTest, AFreshInstallShowsEveryPriceAndTheFirstEntriesChosen) {
  open_shop();
  for (Kind kind : kThemeKinds) {
    const auto tiles = shop->tiles(kind);
    ASSERT_EQ(static_cast<int>(tiles.size()), catalogue_size(kind));
    for (ThemeItem* t : tiles) {
      // Nothing is bought on a fresh install, so a price tag shows exactly where the entry is for
      // sale.
      EXPECT_EQ(t->PriceTag->active_self(), t->isBuyable) << bought_list_key(kind) << " " << t->id;
      EXPECT_EQ(t->ItemImage->picture, theme_picture(kind, t->id));
      if (t->isBuyable) {
        EXPECT_EQ(t->PriceTag->get_component_in_children<engine::Label>(true)->text, std::to_string(t->price));
      }
    }
    EXPECT_TRUE(highlighted(kind, 0)) << bought_list_key(kind);
    EXPECT_EQ(highlighted_count(kind), 1);
  }
}

TEST_F(ShopTest, BuyingWithExactlyThePriceLeavesNoCoinsAndChoosesTheEntry) {
  open_shop();
  // The balance is set before the tap, because the tap decides which half of the popup opens. A
  // balance equal to the price must count as enough. Authored prices reach at most 25000, which a
  // float holds exactly.
  store.set_float("coin", static_cast<float>(price(Kind::CardBack, 3)));
  tap(Kind::CardBack, 3);
  ASSERT_TRUE(shop->BuyItemPopup->active_self());
  EXPECT_TRUE(popup()->PurchaseItem->active_self());
  EXPECT_FALSE(popup()->WatchVideo->active_self());
  driver.click(buy_button());
  driver.frame();
  EXPECT_EQ(coins(), 0);
  // Two things are stored by one purchase: the id in the bought list, and the index of the choice
  // now in use.
  EXPECT_EQ(store.get_string("CardBack"), "3,");
  EXPECT_EQ(UserPrefs::CardBack(), 3);
  EXPECT_EQ(CardSpriteHolder::cardBack, 3);
  EXPECT_FALSE(shop->BuyItemPopup->active_self());
  EXPECT_TRUE(highlighted(Kind::CardBack, 3));
  EXPECT_EQ(highlighted_count(Kind::CardBack), 1);
  EXPECT_FALSE(price_shown(Kind::CardBack, 3));
}

TEST_F(ShopTest, ASecondPurchaseIsListedAfterTheFirst) {
  open_shop();
  // The ids go from high to low so that "3,2," proves the order of purchase and not a sorted list.
  // Both prices together must fit in the 10000 coins from SetUp(), or the second popup would offer
  // the video instead.
  for (int id : {3, 2}) {
    tap(Kind::CardBack, id);
    driver.click(buy_button());
    driver.frame();
  }
  EXPECT_EQ(store.get_string("CardBack"), "3,2,");
  EXPECT_TRUE(ThemeItem::IsBought(3, Kind::CardBack));
  EXPECT_TRUE(ThemeItem::IsBought(2, Kind::CardBack));
  EXPECT_EQ(coins(), 10000 - price(Kind::CardBack, 3) - price(Kind::CardBack, 2));
  tap(Kind::CardBack, 3);
  EXPECT_FALSE(shop->BuyItemPopup->active_self()) << "a bought tile is chosen, not offered";
  EXPECT_TRUE(highlighted(Kind::CardBack, 3));
}

// Taps of the buy control in one frame, and one after the popup closed,
// charge once.
TEST_F(ShopTest, TappingBuyThreeTimesChargesOnce) {
  open_shop();
  tap(Kind::Table, 2);
  // The three clicks come without a frame between them, so the first must already block the other
  // two and not rely on the popup having closed by the next frame.
  driver.click(buy_button());
  driver.click(buy_button());
  driver.click(buy_button());
  driver.frame();
  EXPECT_FALSE(popup()->BuyItem()) << "the popup's buy, reached again";
  EXPECT_EQ(coins(), 10000 - price(Kind::Table, 2));
  EXPECT_EQ(store.get_string("Table"), "2,");
  // Calling the purchase directly goes around the popup. It must refuse by itself, and the balance
  // below must not move.
  EXPECT_EQ(buy_theme(Kind::Table, 2, price(Kind::Table, 2)), Purchase::AlreadyBought);
  EXPECT_EQ(coins(), 10000 - price(Kind::Table, 2));
}

TEST_F(ShopTest, ShortOfCoinsThePopupOffersAVideoAndBuysNothing) {
  open_shop();
  // Authored prices start at 3000, so 100 coins are too few for any entry on sale.
  store.set_float("coin", 100.0f);
  tap(Kind::Background, 3);
  ASSERT_TRUE(shop->BuyItemPopup->active_self());
  EXPECT_TRUE(popup()->WatchVideo->active_self());
  EXPECT_FALSE(popup()->PurchaseItem->active_self());
  EXPECT_FALSE(popup()->BuyItem());
  EXPECT_EQ(coins(), 100);
  EXPECT_EQ(store.get_string("Background"), "");
  int asked = 0;
  // The callback is a static that captures a local by reference, so it is cleared below before
  // that local goes out of scope.
  BuyItemManager::requestCoinVideo = [&] { ++asked; };
  driver.tap(popup()->WatchVideo->find_child("watch"));
  driver.frame();
  BuyItemManager::requestCoinVideo = nullptr;
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(shop->BuyItemPopup->active_self());
  EXPECT_EQ(buy_theme(Kind::Background, 3, price(Kind::Background, 3)), Purchase::ShortOfCoins);
}

TEST_F(ShopTest, TappingAFreeTableChoosesItForNothing) {
  open_shop();
  store.set_string("Table", "1,");
  // The list was written straight to the store after the panel opened, so the tiles must be
  // refreshed before the tap can treat entry 1 as bought.
  shop->RefreshItems(3);
  tap(Kind::Table, 1);
  EXPECT_EQ(UserPrefs::Tabel(), 1);
  EXPECT_TRUE(highlighted(Kind::Table, 1));
  EXPECT_FALSE(highlighted(Kind::Table, 0));
  tap(Kind::Table, 0);
  EXPECT_EQ(UserPrefs::Tabel(), 0);
  EXPECT_TRUE(highlighted(Kind::Table, 0));
  EXPECT_EQ(coins(), 10000);
}

TEST_F(ShopTest, AStoredChoiceBeyondItsCatalogueShowsTheFirstEntry) {
  // One choice lies past its catalogue and the other is negative, so both ends of the range are
  // covered. They are stored before the panel opens, because opening is what reads them.
  UserPrefs::set_Tabel(9);
  UserPrefs::set_CardFace(-4);
  open_shop();
  EXPECT_TRUE(highlighted(Kind::Table, 0));
  EXPECT_TRUE(highlighted(Kind::CardFace, 0));
  EXPECT_TRUE(highlighted(Kind::CardBack, 0)) << "the kinds after a bad choice are highlighted too";
  EXPECT_TRUE(highlighted(Kind::Background, 0));
}

TEST_F(ShopTest, ABoughtListWithGarbageKeepsItsReadableEntries) {
  // Read back, this is just 3: x and -1 are no ids, the second 3 is a repeat, 99 is out of range
  // and the final 2 lacks its comma. The purchase below then writes the clean list, "3,4,".
  store.set_string("CardBack", "x,3,3,,-1,99,2");
  open_shop();
  EXPECT_FALSE(price_shown(Kind::CardBack, 3));
  EXPECT_TRUE(price_shown(Kind::CardBack, 2)) << "a last piece without its comma is no purchase";
  tap(Kind::CardBack, 4);
  driver.click(buy_button());
  driver.frame();
  EXPECT_EQ(store.get_string("CardBack"), "3,4,");
  EXPECT_EQ(coins(), 10000 - price(Kind::CardBack, 4));
}

TEST_F(ShopTest, AChosenBackgroundShowsInTheMenuAtOnce) {
  open_shop();
  tap(Kind::Background, 1);
  driver.click(buy_button());
  driver.frame();
  EXPECT_EQ(UserPrefs::Background(), 1);
  EXPECT_EQ(background->get_component<engine::Image>()->picture, "bg/1");
  // Entry 0 is free, so the tap alone changes the picture and no popup needs an answer.
  tap(Kind::Background, 0);
  EXPECT_EQ(background->get_component<engine::Image>()->picture, "bg/0");
}

// Bought and chosen in the shop, seen at the table: the table top applied on
// the table's load, a face set and a back taken by a table that is there.
TEST_F(ShopTest, TheChoiceShowsAtTheTable) {
  // Two purchases follow, a table and a face set. Authored prices stop at 25000, so 50000 covers
  // both whatever they cost.
  store.set_float("coin", 50000.0f);
  open_shop();
  engine::GameObject* table = engine.create("Game");
  engine::GameObject* top = widgets::picture(table, "TableTop", {0, 0}, {1500, 860}, "table/0");
  top->set_tag(SceneController::TableTag);
  engine::GameObject* art = engine::create_object("art", table);
  art->add_component<CardSpriteHolder>()->fillAuthoredPictures();
  auto* model = art->add_component<CardModel>();
  driver.frame();
  tap(Kind::Table, 3);
  driver.click(buy_button());
  driver.frame();
  controller->OnSceneLoded(SceneController::GAME);
  EXPECT_EQ(top->get_component<engine::Image>()->picture, "table/3");
  tap(Kind::CardFace, 2);
  driver.click(buy_button());
  driver.frame();
  EXPECT_EQ(model->getCardFace(1, 2), std::optional<Picture>("card/face/2/0"));
  // There is no click on buy here, so this step depends on back 1 being free in the authored
  // catalogue. If it were given a price, the tap would open the popup and the model would keep its
  // old back.
  tap(Kind::CardBack, 1);
  EXPECT_EQ(model->cardBack, "card/back/1");
}

}  // namespace
}  // namespace zorvi::game
