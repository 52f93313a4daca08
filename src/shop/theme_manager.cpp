/*
 * Runs the theme shop: tiles are built from the catalogues, and a click either selects a theme or
 * opens the purchase popup. The shop passes the wanted entry to the popup through BuyItemManager's
 * static fields, which must be set before the popup is enabled. Choices and bought lists live in
 * the settings store, and tiles only reflect them, so a change there has to be followed by a
 * refresh.
 */
#include "shop/theme_manager.h"

#include <optional>

#include "engine/engine.h"
#include "engine/log.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "shop/card_model.h"

namespace zorvi::game {

namespace {

using platform::SettingValue;
using Values = platform::SettingsStore::Values;
using Kind = Enums::ThemeItem;

int kind_number(Kind kind) { return static_cast<int>(kind); }

std::string stored_list(Kind kind) { return UserPrefs::store().get_string(bought_list_key(kind)); }

int stored_choice(Kind kind) { return UserPrefs::store().get_int(choice_key(kind)); }

}  // namespace

Purchase buy_theme(Kind kind, int id, int price) {
  const int size = catalogue_size(kind);
  if (id < 0 || id >= size || price < 0) return Purchase::NotMade;
  // The checks up to the spend give early answers with a precise reason. The bought check is
  // repeated inside the spend, because the store can change in between.
  if (is_bought_in(stored_list(kind), id, size)) return Purchase::AlreadyBought;
  if (Wallet::balance() < price) return Purchase::ShortOfCoins;
  // The callback receives the current values in the order of the keys and returns the new ones in
  // that order. Buying id 3 with "1," stored gives "1,3," and the choice 3, so a bought theme is
  // also chosen. Returning nullopt calls the purchase off.
  const WalletClaim paid = Wallet::spend(
      price, {bought_list_key(kind), choice_key(kind)}, [id, size](const Values& now) -> std::optional<Values> {
        const std::string* list = now[0] ? std::get_if<std::string>(&*now[0]) : nullptr;
        const std::string text = list ? *list : std::string();
        if (is_bought_in(text, id, size)) return std::nullopt;  // a second tap, another copy of the game
        return Values{SettingValue{with_bought(text, id, size)}, SettingValue{std::int32_t{id}}};
      });
  if (paid.paid) return Purchase::Bought;
  // Nothing was paid, so the store and the balance are read again to tell the reason: the theme
  // was bought meanwhile, the coins ran short, or the spend failed for another cause.
  if (is_bought_in(stored_list(kind), id, size)) return Purchase::AlreadyBought;
  if (Wallet::balance() < price) return Purchase::ShortOfCoins;
  return Purchase::NotMade;
}

// ThemeManager

void ThemeManager::awake() {
  instance = this;
  // The file is read only when all four lists are empty; a single filled one keeps them all as
  // they are.
  if (CardFaces.empty() && CardBack.empty() && Background.empty() && Tables.empty()) {
    ThemeCatalogues authored = authored_theme_catalogues();
    CardFaces = std::move(authored.CardFaces);
    CardBack = std::move(authored.CardBack);
    Background = std::move(authored.Background);
    Tables = std::move(authored.Tables);
  }
}

void ThemeManager::start() {
  SetUpCardFaces();
  SetUpCardBack();
  SetUpBackground();
  SetUpTables();
  // Comes last because it tints tiles, which have to exist by then.
  UpdateUI();
}

void ThemeManager::on_destroy() {
  // Leaves the pointer alone when another manager has since taken it over.
  if (instance == this) instance = nullptr;
}

std::vector<Themes>& ThemeManager::catalogue_of(Kind kind) {
  switch (kind) {
    case Kind::CardFace: return CardFaces;
    case Kind::CardBack: return CardBack;
    case Kind::Background: return Background;
    case Kind::Table: break;
  }
  return Tables;
}

const std::vector<Themes>& ThemeManager::catalogue(Kind kind) const {
  return const_cast<ThemeManager*>(this)->catalogue_of(kind);
}

engine::GameObject* ThemeManager::container(Kind kind) const {
  switch (kind) {
    case Kind::CardFace: return CardFaceContent.get();
    case Kind::CardBack: return CardBackContent.get();
    case Kind::Background: return BackContent.get();
    case Kind::Table: break;
  }
  return TableContent.get();
}

std::vector<ThemeItem*> ThemeManager::tiles(Kind kind) const {
  std::vector<ThemeItem*> out;
  // Destroyed children can still be listed, as when set_up has just replaced the tiles. Counting
  // them would shift the positions that UpdateUI uses as ids.
  if (engine::GameObject* content = container(kind))
    for (const auto& child : content->children())
      if (!child->is_destroyed())
        if (auto* tile = child->get_component<ThemeItem>()) out.push_back(tile);
  return out;
}

void ThemeManager::set_up(Kind kind) {
  engine::GameObject* content = container(kind);
  if (!content || !ThemeItemPrefab) return;
  for (const auto& child : content->children())
    if (!child->is_destroyed()) engine::destroy(child.get());
  // Tiles are added in catalogue order, so the tile at position n shows entry n; UpdateUI relies
  // on this to find the chosen one.
  for (const Themes& entry : catalogue(kind)) {
    engine::GameObject* tile = engine::instantiate(ThemeItemPrefab, content);
    if (auto* item = tile ? tile->get_component<ThemeItem>() : nullptr) item->set_entry(entry);
  }
}

void ThemeManager::UpdateUI() {
  for (Kind kind : kThemeKinds) {
    const std::vector<ThemeItem*> shown = tiles(kind);
    // All frames go back to white first, so the previously chosen tile loses its mark.
    for (ThemeItem* tile : shown)
      if (tile->Frame) tile->Frame->tint = engine::Color::white();
    const int stored = stored_choice(kind);
    const int chosen = chosen_index(kind, stored);
    // Only the display falls back to the first entry; the stored value is not rewritten.
    if (chosen != stored)
      engine::Log::error("UpdateUI: the stored ", bought_list_key(kind), " choice ", stored,
                         " is outside the catalogue; the first entry is shown chosen");
    // There may be fewer tiles than entries, for instance none at all when the kind has no
    // container.
    if (chosen < static_cast<int>(shown.size()) && shown[static_cast<std::size_t>(chosen)]->Frame)
      shown[static_cast<std::size_t>(chosen)]->Frame->tint = selectedItemColor;
  }
}

void ThemeManager::ChangeCardFaces(int i) {
  // takeChoice picks the face set by this static index, so it has to change first. The stored
  // value is what a holder loads in a later awake.
  CardSpriteHolder::cardFace = i;
  UserPrefs::set_CardFace(i);
  UpdateUI();
  // A table that is there takes the new set at once.
  if (CardModel::instance) CardModel::instance->takeChoice();
}

void ThemeManager::ChangeCardBacks(int i) {
  CardSpriteHolder::cardBack = i;
  UserPrefs::set_CardBack(i);
  UpdateUI();
  if (CardModel::instance) CardModel::instance->takeChoice();
}

void ThemeManager::ChangeBackground(int i) {
  CardSpriteHolder::background = i;
  UserPrefs::set_Background(i);
  UpdateUI();
  // Raised after the new choice is stored, so a listener that reads it back gets the new one.
  OnBackgroundChosen.raise();
}

void ThemeManager::ChangeTable(int i) {
  UserPrefs::set_Tabel(i);
  UpdateUI();
  OnTableChosen.raise();
}

void ThemeManager::Select(Kind kind, int id) {
  switch (kind) {
    case Kind::CardFace: ChangeCardFaces(id); break;
    case Kind::CardBack: ChangeCardBacks(id); break;
    case Kind::Background: ChangeBackground(id); break;
    case Kind::Table: ChangeTable(id); break;
  }
}

void ThemeManager::BuyItem(int id, Kind ti) {
  const std::vector<Themes>& list = catalogue(ti);
  if (id < 0 || id >= static_cast<int>(list.size())) {
    engine::Log::error("BuyItem: no entry ", id, " of kind ", kind_number(ti));
    return;
  }
  // Filled before the popup is switched on, because its on_enable compares the balance with cost
  // at once.
  BuyItemManager::id = id;
  BuyItemManager::cost = list[static_cast<std::size_t>(id)].price;
  BuyItemManager::themeItem = ti;
  if (engine::GameObject* popup = BuyItemPopup.get()) {
    popup->set_active(false);  // shown afresh: it decides between buying and the video again
    popup->set_active(true);
  }
}

void ThemeManager::AddToBoughtItemList(int id, Kind ti) {
  const int size = catalogue_size(ti);
  // Adds the id without taking coins. The callback builds on the value the store hands it and not
  // on an earlier read; a missing value or one that is not text counts as an empty list.
  UserPrefs::store().update(bought_list_key(ti), [id, size](const std::optional<SettingValue>& now) {
    const std::string* list = now ? std::get_if<std::string>(&*now) : nullptr;
    return std::optional<SettingValue>(with_bought(list ? *list : std::string(), id, size));
  });
  RefreshItems(kind_number(ti) - 1);
}

void ThemeManager::RefreshItems(int i) {
  // i is a position in kThemeKinds, one less than the kind's number: CardBack is 2 and arrives
  // here as 1.
  if (i < 0 || i > 3) return;
  // Tiles work out their price tag only in set_entry, so a purchase shows up by building them
  // anew.
  set_up(kThemeKinds[i]);
  UpdateUI();
}

// ThemeItem

void ThemeItem::set_entry(const Themes& entry) {
  id = entry.id;
  themeItem = entry.themeItem;
  isBuyable = entry.isBuyable;
  price = entry.price;
  sprite = entry.sprite;
  // Decided once for the tag. OnClick asks the store again, so a tile whose tag is out of date
  // still acts on the current list.
  const bool for_sale = isBuyable && !IsBought(id, themeItem);
  if (engine::GameObject* tag = PriceTag.get()) {
    tag->set_active(for_sale);
    if (auto* label = tag->get_component_in_children<engine::Label>(true)) label->text = std::to_string(price);
  }
  if (ItemImage) ItemImage->picture = sprite;
}

void ThemeItem::OnClick() {
  ThemeManager* shop = ThemeManager::instance;
  if (!shop) return;
  if (!isBuyable || IsBought(id, themeItem))
    shop->Select(themeItem, id);
  else
    shop->BuyItem(id, themeItem);
}

bool ThemeItem::IsBought(int id, Kind ti) {
  // A kind outside 1..4 has no bought list, so the store is not asked.
  if (kind_number(ti) < 1 || kind_number(ti) > 4) return false;
  return is_bought_in(stored_list(ti), id, catalogue_size(ti));
}

// BuyItemManager

void BuyItemManager::awake() { instance = this; }

void BuyItemManager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void BuyItemManager::on_enable() {
  if (engine::GameObject* p = PurchaseItem.get()) p->set_active(false);
  if (engine::GameObject* v = WatchVideo.get()) v->set_active(false);
  // A balance equal to the cost is enough: with a cost of 500, 500 coins show the purchase and 499
  // the video.
  engine::GameObject* shown = Wallet::balance() < cost ? WatchVideo.get() : PurchaseItem.get();
  if (shown) shown->set_active(true);
}

bool BuyItemManager::BuyItem() {
  // The balance may have dropped since on_enable made its choice, so it is checked again.
  if (Wallet::balance() < cost) return false;
  const Purchase done = buy_theme(themeItem, id, cost);
  if (done != Purchase::Bought) {
    engine::log("BuyItem: entry ", id, " of kind ", kind_number(themeItem), " not bought (",
                done == Purchase::AlreadyBought ? "bought already" : done == Purchase::ShortOfCoins ? "short of coins" : "the store was busy", ")");
    return false;
  }
  game_object()->set_active(false);
  if (ThemeManager* shop = ThemeManager::instance) {
    shop->RefreshItems(kind_number(themeItem) - 1);
    // The purchase has already stored the choice; Select also brings the static index, the table's
    // card model or the listeners up to date.
    shop->Select(themeItem, id);
  }
  return true;
}

void BuyItemManager::WatchVideoAd() {
  if (requestCoinVideo)
    requestCoinVideo();
  else
    engine::log("BuyItemManager: a rewarded video for coins was asked for; no ad manager answers yet");
  game_object()->set_active(false);
}

}  // namespace zorvi::game
