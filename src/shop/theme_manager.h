#pragma once
// The theme shop: the four catalogues as tiles (picture, and the price while
// for sale), the purchase popup, the player's choice of each kind with its
// highlight.
//
// Tapping a free or bought tile selects it; tapping one for sale opens the
// purchase popup, which buys it when the balance covers the price and
// otherwise offers a video (BuyItemManager::requestCoinVideo, a hook for the
// ad manager). A purchase takes the price, adds the id to the kind's bought
// list and stores the choice in ONE transaction of the stored settings
// (Wallet::spend), only while the item is not bought yet: a kill leaves the
// coins and the list together, and a second tap charges nothing.
//
// A stored choice outside its catalogue counts as the first entry (the
// highlight and the pictures); a bought list is read as theme_catalogue.h
// says.

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "shop/theme_catalogue.h"

namespace zorvi::game {

class ThemeManager : public engine::Behaviour {
 public:
  // A background or a table top was chosen (the scene controller shows it).
  static inline thread_local engine::Event<> OnBackgroundChosen;
  static inline thread_local engine::Event<> OnTableChosen;

  static inline thread_local ThemeManager* instance = nullptr;

  // The catalogues; the authored ones when empty at creation.
  std::vector<Themes> CardFaces, CardBack, Background, Tables;
  engine::ObjectRef<engine::GameObject> CardFaceContent, CardBackContent, BackContent, TableContent;
  engine::Template ThemeItemPrefab;  // one tile (an object carrying a ThemeItem) under a container
  engine::ObjectRef<engine::GameObject> BuyItemPopup;  // carries BuyItemManager
  engine::Color selectedItemColor{0.2f, 1, 0.2f, 1};
  engine::ObjectRef<engine::GameObject> ShopPanel;  // the shop's window, shown by the menu

  void SetUpCardFaces() { set_up(Enums::ThemeItem::CardFace); }
  void SetUpCardBack() { set_up(Enums::ThemeItem::CardBack); }
  void SetUpBackground() { set_up(Enums::ThemeItem::Background); }
  void SetUpTables() { set_up(Enums::ThemeItem::Table); }
  // The selection highlight of all four kinds.
  void UpdateUI();
  void ChangeCardFaces(int i);
  void ChangeCardBacks(int i);
  void ChangeBackground(int i);
  void ChangeTable(int i);
  // Selects entry `id` of a kind (the Change operation of its kind).
  void Select(Enums::ThemeItem kind, int id);
  // Opens the purchase popup for an entry.
  void BuyItem(int id, Enums::ThemeItem ti);
  // Records a purchase made elsewhere (the list alone) and rebuilds the kind.
  void AddToBoughtItemList(int id, Enums::ThemeItem ti);
  // Rebuilds one kind: 0 faces, 1 backs, 2 backgrounds, 3 tables.
  void RefreshItems(int i);

  const std::vector<Themes>& catalogue(Enums::ThemeItem kind) const;
  engine::GameObject* container(Enums::ThemeItem kind) const;
  // The tiles of a kind now, in catalogue order.
  std::vector<class ThemeItem*> tiles(Enums::ThemeItem kind) const;

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  void set_up(Enums::ThemeItem kind);
  std::vector<Themes>& catalogue_of(Enums::ThemeItem kind);
};

// One tile.
class ThemeItem : public engine::Behaviour {
 public:
  int id = 0;
  Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;
  bool isBuyable = false;
  int price = 0;
  std::string sprite;
  engine::ObjectRef<engine::GameObject> PriceTag;  // its first label shows the price
  engine::Image* ItemImage = nullptr;
  engine::Image* Frame = nullptr;  // the tile's first child's image: white, or the highlight

  // Copies the entry and shows it (the price tag only while it is for sale).
  void set_entry(const Themes& entry);
  void OnClick();
  static bool IsBought(int id, Enums::ThemeItem ti);
};

// The purchase popup.
class BuyItemManager : public engine::Behaviour {
 public:
  static inline thread_local BuyItemManager* instance = nullptr;
  engine::ObjectRef<engine::GameObject> PurchaseItem;  // the buy control's panel
  engine::ObjectRef<engine::GameObject> WatchVideo;    // the video control's panel
  static inline int id = 0;
  static inline int cost = 0;
  static inline Enums::ThemeItem themeItem = Enums::ThemeItem::CardFace;

  // What the video control asks for (a rewarded video for coins). Until the
  // ad manager sets it, it only logs.
  static inline std::function<void()> requestCoinVideo;

  // Buys the offered entry; returns whether it was bought now.
  bool BuyItem();
  void WatchVideoAd();

 protected:
  void awake() override;
  void on_enable() override;
  void on_destroy() override;
};

// The purchase itself, without a scene: the price taken, `id` added to the
// bought list of `kind` and stored as its choice, in one transaction, while
// it is not bought yet and the balance covers the price.
enum class Purchase { Bought, AlreadyBought, ShortOfCoins, NotMade };
Purchase buy_theme(Enums::ThemeItem kind, int id, int price);

}  // namespace zorvi::game
