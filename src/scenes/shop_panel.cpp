// The theme shop's window: four rows of tiles (card designs, card backs,
// backgrounds, tables) and the purchase popup.
#include <algorithm>
#include <string>

#include "art/card_counts.h"
#include "scenes/menu_widgets.h"
#include "scenes/panel_fit.h"
#include "scenes/rewards_panels.h"
#include "profile/wallet.h"
#include "shop/theme_manager.h"

namespace zorvi::game {

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace panel_parts;

struct Row {
  Enums::ThemeItem kind;
  const char* container;
  const char* title_key;
  Vec2 tile;  // a tile's size; pictures are drawn inside it
};

constexpr Row kRows[] = {
    {Enums::ThemeItem::CardFace, "CardFaceContent", "card_faces", {132, 196}},
    {Enums::ThemeItem::CardBack, "CardBackContent", "card_backs", {132, 196}},
    {Enums::ThemeItem::Background, "BackContent", "backgrounds", {250, 150}},
    {Enums::ThemeItem::Table, "TableContent", "table_tops", {250, 150}},
};
constexpr float kRowY[] = {300, 80, -140, -330};
constexpr float kTilesLeft = -470;  // left edge of a row's first tile
constexpr float kGap = 24;
constexpr Vec2 kWindow{1840, 1020};

// In a tall window the window grows to the room's height and each row, its
// title above its tiles, is scaled up to fill it (panel_fit).
constexpr float kTallTop = 150;        // the window's title and balance
constexpr float kTallBottom = 40;
constexpr float kTallSide = 40;        // inside the window's border
constexpr float kTallTitle = 80;       // a row's title, above its tiles
constexpr float kTallTitleGap = 30;
constexpr float kTagBelow = 17;        // a price tag's part below its tile

// The width of a row of `count` tiles of `row`.
constexpr float row_width(const Row& row, int count) {
  return static_cast<float>(count) * row.tile.x + static_cast<float>(count - 1) * kGap;
}
// The height a row takes in a tall window, unscaled: title and tiles.
constexpr float tall_row_height(const Row& row) { return kTallTitle + kTallTitleGap + row.tile.y + kTagBelow; }

// Each kind's number of tiles.
constexpr int entries(Enums::ThemeItem kind) {
  switch (kind) {
    case Enums::ThemeItem::CardFace: return art::kFaceSetCount;
    case Enums::ThemeItem::CardBack: return art::kCardBackCount;
    case Enums::ThemeItem::Background: return art::kBackgroundCount;
    default: return art::kTableCount;
  }
}

constexpr float widest_row() {
  float widest = 0;
  for (const Row& r : kRows) widest = std::max(widest, row_width(r, entries(r.kind)));
  return widest;
}
constexpr float tall_rows_height() {
  float height = 0;
  for (const Row& r : kRows) height += tall_row_height(r);
  return height;
}

// True while the room has the height for the rows with their titles above
// them; a canvas only a little taller than the landscape one keeps the
// landscape window.
bool tall_rows() { return panel_fit::tall() && panel_fit::room().y >= tall_rows_height() + kTallTop + kTallBottom; }

// Lays the rows out in a tall window of height `height`: one scale for all
// rows, their left edges in line, the spare height shared between them.
void lay_out_tall_rows(GameObject* panel, float height) {
  const float widest = widest_row(), rows_height = tall_rows_height();
  const Vec2 space{kWindow.x - 2 * kTallSide, height - kTallTop - kTallBottom};
  const float t = panel_fit::scale_within({widest, rows_height}, space);
  const float gap = (space.y - rows_height * t) / (std::size(kRows) + 1);
  float top = height / 2 - kTallTop - gap;
  for (const Row& r : kRows) {
    GameObject* line = panel->find_child(std::string("row_") + r.container);
    if (!line) continue;
    const float tile_top = kTallTitle + kTallTitleGap + r.tile.y / 2;  // from the tiles' centre line
    line->transform().set_local_position({0, top - tile_top * t, 0});
    line->transform().set_local_scale({t, t, 1});
    const float left = -widest / 2;
    if (GameObject* title = line->find_child("title")) {
      // As wide as the row: a long title keeps to one line.
      title->transform().set_size({widest, kTallTitle});
      title->transform().set_local_position({0, r.tile.y / 2 + kTallTitleGap + kTallTitle / 2, 0});
      title->get_component<engine::Label>()->align = engine::TextAlign::Left;
    }
    if (GameObject* content = line->find_child(r.container)) content->transform().set_local_position({left - kTilesLeft, 0, 0});
    top -= tall_row_height(r) * t + gap;
  }
}

const Row& row_of(const GameObject* content) {
  for (const Row& r : kRows)
    if (content->name() == r.container) return r;
  return kRows[0];
}

// One tile: its frame (the first child, tinted by the highlight and clicked),
// the picture inside, and the price tag at its foot.
GameObject* tile(GameObject* content) {
  const Row& row = row_of(content);
  int index = 0;
  for (const auto& child : content->children())
    if (!child->is_destroyed()) ++index;
  GameObject* root = engine::create_object("tile", content);
  root->transform().set_local_position(
      {kTilesLeft + row.tile.x / 2 + static_cast<float>(index) * (row.tile.x + kGap), 0, 0});
  auto* item = root->add_component<ThemeItem>();
  engine::Button* frame = widgets::button(root, "frame", {0, 0}, row.tile, "ui/panel_light", "");
  item->Frame = frame->game_object()->get_component<engine::Image>();
  frame->on_click.subscribe([item] { item->OnClick(); });
  const bool card = row.kind == Enums::ThemeItem::CardFace || row.kind == Enums::ThemeItem::CardBack;
  const Vec2 picture = card ? Vec2{row.tile.x - 26, row.tile.y - 30} : Vec2{row.tile.x - 22, row.tile.y - 22};
  GameObject* image = widgets::picture(frame->game_object(), "ItemImage", {0, 0}, picture, "");
  image->get_component<engine::Image>()->raycast_target = false;
  item->ItemImage = image->get_component<engine::Image>();
  GameObject* tag = widgets::picture(frame->game_object(), "PriceTag", {0, -row.tile.y / 2 + 6}, {128, 46}, "ui/button_gold");
  tag->get_component<engine::Image>()->raycast_target = false;
  widgets::picture(tag, "coin", {-42, 2}, {30, 30}, "ui/coin")->get_component<engine::Image>()->raycast_target = false;
  widgets::label(tag, "price", {14, 2}, {90, 40}, "", 28, {0.25f, 0.12f, 0, 1});
  item->PriceTag = tag;
  return root;
}

// The popup: the entry's picture, then either the buy control or, short of
// coins, the video control.
BuyItemManager* purchase_popup(GameObject* parent) {
  GameObject* root = engine::create_object("BuyItemPopup", parent);
  root->set_active(false);
  GameObject* panel = window(root, {900, 620}, "buy");
  auto* popup = root->add_component<BuyItemManager>();
  GameObject* buy = engine::create_object("PurchaseItem", panel);
  localized(widgets::label(buy, "question", {0, 60}, {780, 80}, "buy_theme_question", 44), "buy_theme_question");
  GameObject* price = engine::create_object("price", buy);
  widgets::picture(price, "coin", {-90, -40}, {60, 60}, "ui/coin");
  widgets::label(price, "amount", {30, -40}, {200, 70}, "", 52, kGold, engine::TextAlign::Left);
  engine::Button* yes = widgets::button(buy, "buy", {0, -190}, {300, 100}, "ui/button_green", "", 40);
  localized(widgets::label(yes->game_object(), "caption", {0, 3}, {260, 70}, "buy", 40), "buy");
  yes->on_click.subscribe([popup] { popup->BuyItem(); });
  GameObject* video = engine::create_object("WatchVideo", panel);
  localized(widgets::label(video, "short", {0, 60}, {800, 80}, "shop_short_of_coins", 42), "shop_short_of_coins");
  engine::Button* watch = widgets::button(video, "watch", {0, -150}, {560, 110}, "ui/button_blue", "", 36);
  localized(widgets::label(watch->game_object(), "caption", {0, 3}, {520, 80}, "watch_video_coins", 34), "watch_video_coins");
  watch->on_click.subscribe([popup] { popup->WatchVideoAd(); });
  popup->PurchaseItem = buy;
  popup->WatchVideo = video;
  return popup;
}

// The balance, kept up to date by the wallet's changed event while shown.
class BalanceLabel : public engine::Behaviour {
 public:
  engine::Label* label = nullptr;

 protected:
  void on_enable() override {
    if (label) label->text = std::to_string(Wallet::balance());
    token_ = Wallet::on_changed.subscribe([this](std::int64_t coins) {
      if (label) label->text = std::to_string(coins);
    });
  }
  void on_disable() override { Wallet::on_changed.unsubscribe(token_); }

 private:
  engine::Event<std::int64_t>::Token token_ = 0;
};

// Shows the offered price whenever the popup opens.
class PopupPrice : public engine::Behaviour {
 public:
  engine::Label* amount = nullptr;

 protected:
  void on_enable() override {
    if (amount) amount->text = std::to_string(BuyItemManager::cost);
  }
};

}  // namespace

ThemeManager* build_shop_panel(GameObject* parent) {
  GameObject* root = engine::create_object("ShopPanel", parent);
  root->set_active(false);
  const Vec2 size = tall_rows() ? Vec2{kWindow.x, panel_fit::height_for(kWindow)} : kWindow;
  GameObject* panel = window(root, size, "shop");
  GameObject* manager = engine::create_object("ThemeManager", parent);
  manager->set_active(false);
  auto* shop = manager->add_component<ThemeManager>();
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const Row& r = kRows[i];
    GameObject* line = engine::create_object(std::string("row_") + r.container, panel);
    line->transform().set_local_position({0, kRowY[i], 0});
    localized(widgets::label(line, "title", {-670, 0}, {370, 80}, r.title_key, 40, kGold), r.title_key);
    GameObject* content = engine::create_object(r.container, line);
    if (r.kind == Enums::ThemeItem::CardFace) shop->CardFaceContent = content;
    if (r.kind == Enums::ThemeItem::CardBack) shop->CardBackContent = content;
    if (r.kind == Enums::ThemeItem::Background) shop->BackContent = content;
    if (r.kind == Enums::ThemeItem::Table) shop->TableContent = content;
  }
  const float header = size.y / 2 - 70;  // 440 in the landscape window
  widgets::picture(panel, "coin", {-820, header}, {64, 64}, "ui/coin");
  auto* balance = panel->add_component<BalanceLabel>();
  balance->label = widgets::label(panel, "balance", {-650, header}, {260, 70}, "", 48, kGold, engine::TextAlign::Left);
  if (tall_rows()) lay_out_tall_rows(panel, size.y);
  BuyItemManager* popup = purchase_popup(root);
  if (GameObject* amount = popup->game_object()->find_child("panel/PurchaseItem/price/amount"))
    popup->game_object()->add_component<PopupPrice>()->amount = amount->get_component<engine::Label>();
  shop->ThemeItemPrefab = tile;
  shop->BuyItemPopup = popup->game_object();
  shop->ShopPanel = root;
  manager->set_active(true);
  return shop;
}

ThemeManager* open_shop_panel(GameObject* menu) {
  ThemeManager* shop = ThemeManager::instance ? ThemeManager::instance : build_shop_panel(menu);
  if (GameObject* panel = panel_object(shop)) panel->set_active(true);
  return shop;
}

}  // namespace zorvi::game
