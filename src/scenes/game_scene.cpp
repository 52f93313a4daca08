#include "scenes/game_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/iap_manager.h"
#include "menu/rate_us_popup.h"
#include "animation/animation_manager.h"
#include "profile/user_dp.h"
#include "rewards/achievement_interface.h"
#include "profile/media_selector.h"
#include "profile/table_pace.h"
#include "scenes/keyboard_play.h"
#include "scenes/resume_play.h"
#include "scenes/last_trick_view.h"
#include "scenes/table_balance.h"
#include "scenes/table_glance.h"
#include "table/deal_number.h"
#include "stats/statistics_listener.h"
#include "scenes/autoplay.h"
#include "scenes/game_menu.h"
#include "scenes/hand_layout.h"
#include "scenes/hint_control.h"
#include "scenes/menu_widgets.h"
#include "scenes/table_cards.h"
#include "text/localization_manager.h"
#include "text/localized_text.h"
#include "engine/canvas_size.h"
#include "engine/ui.h"
#include "seats/bot.h"
#include "seats/bot_helper.h"
#include "seats/draggable.h"
#include "seats/player.h"
#include "shop/card_model.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/score_board.h"
#include "table/setup_game_board.h"
#include "table/table_layout.h"
#include "table/trick_helper.h"
#include "table/turn_glow.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::Animator;
using engine::Button;
using engine::CanvasGroup;
using engine::Image;
using engine::Label;
using engine::ParticleEffect;

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

using L = TableLayout;
constexpr Vec2 kHandCardSize = L::kHandCardSize;
constexpr Vec3 kPilePosition = L::kPile;
constexpr Color kGold{1, 0.85f, 0.45f, 1};

// The canvas the table is built for (taller than 1080 in a tall window).
Vec2 canvasSize() { return engine::canvas_size(); }
TableLayout layoutFor(int seats) { return TableLayout::forSeats(seats, canvasSize().y); }

// An object placed for the landscape canvas, moved to keep to its edge of a
// taller one.
void keepToEdge(const TableLayout& layout, GameObject* g) {
  if (g) g->transform().set_local_position(layout.followEdge(g->transform().local_position()));
}

GameObject* object(const std::string& name, GameObject* parent, Vec3 position = {}, Vec2 size = {}) {
  GameObject* g = engine::create_object(name, parent);
  g->transform().set_local_position(position);
  g->transform().set_size(size);
  return g;
}

Image* image(const std::string& name, GameObject* parent, const std::string& picture, Vec3 position, Vec2 size) {
  auto* img = object(name, parent, position, size)->add_component<Image>();
  img->picture = picture;
  return img;
}

Label* label(const std::string& name, GameObject* parent, std::string text, Vec3 position, Vec2 size,
             float fontSize = 32) {
  auto* l = object(name, parent, position, size)->add_component<Label>();
  l->text = std::move(text);
  l->font = "ui";
  l->font_size = fontSize;
  return l;
}

// A speech bubble with its label; hidden by its seat on creation.
GameObject* chatBubble(GameObject* parent, Vec3 position) {
  Image* bubble = image("ChatBox", parent, "ui/speech_bubble", position, L::kBubbleSize);
  label("Message", bubble->game_object(), "", {0, 12, 0}, {L::kBubbleSize.x - 28, 56}, 26)->color =
      Color{0.13f, 0.13f, 0.24f, 1};
  return bubble->game_object();
}

// The picture of a seat with its team ring and its turn glow, the name on an
// opaque plate under it, and the turn marker beside it pointing at it; a
// TurnGlow lights the glow and the plate while the marker shows.
struct SeatLook {
  Image* ring;
  Image* picture;
  Label* name;
  GameObject* marker;
};

SeatLook seatLook(GameObject* seat, const SeatPlace& p, const char* ring) {
  SeatLook look{};
  GameObject* glow = image("TurnGlow", seat, "ui/turn_ring", p.picture, L::kGlowSize)->game_object();
  look.ring = image(seat->name() == "HumanSeat" ? "Ring" : "GroupRing", seat, ring, p.picture, L::kRingSize);
  look.picture = image("Picture", seat, "avatar/4", p.picture, L::kPictureSize);
  Image* plate = image("NamePlate", seat, TurnGlow::kPlate, p.name, L::kNameSize);
  look.name = label("Name", seat, "", p.name, {L::kNameSize.x - 16, L::kNameSize.y - 4}, 28);
  look.marker = image("TurnStatus", seat, "ui/turn_marker", p.marker, L::kMarkerSize)->game_object();
  look.marker->transform().set_local_euler_angles({0, 0, p.markerTurn});
  auto* lit = seat->add_component<TurnGlow>();
  lit->marker = look.marker;
  lit->glow = glow;
  lit->plate = plate;
  lit->name = look.name;
  glow->set_active(false);
  return look;
}

// The trick area for a table size: one slot per seat, placed under the pile.
engine::Template trickTemplate(int seats) {
  return [seats](GameObject* parent) {
    GameObject* area = object("TrickArea" + std::to_string(seats), parent);
    auto* helper = area->add_component<TrickHelper>();
    // Cards may be dragged onto the trick: to look at only, a click plays.
    area->transform().set_size({1000, 540 + layoutFor(seats).extra()});  // the trick grows in a tall window
    area->add_component<DropZone>();
    const TableLayout layout = layoutFor(seats);
    for (int k = 0; k < seats; ++k) {
      GameObject* slot = object("Slot" + std::to_string(k + 1), area,
                                layout.trickSlots[static_cast<std::size_t>(k)] - kPilePosition, trickCardSize());
      slot->transform().set_local_scale({layout.trickScale, layout.trickScale, 1});
      helper->trickCards.push_back(slot);
    }
    return area;
  };
}

GameObject* chipObject(GameObject* parent) {
  GameObject* chip = object("Chip", parent, {}, {90, 90});
  chip->add_component<Image>()->picture = "ui/chips";
  label("Amount", chip, "", {0, -60, 0}, {140, 36}, 26);
  return chip;
}

GameObject* botSeat(GameObject* parent) {
  GameObject* seat = object("BotSeat", parent);
  seat->set_active(false);
  auto* bot = seat->add_component<Bot>();
  const SeatPlace p = botSeatPlace(parent ? parent->transform().position() : Vec3{});
  const SeatLook look = seatLook(seat, p, "ui/team_ring");
  bot->groupRing = look.ring;
  bot->playerImage = look.picture;
  bot->playerName = look.name;
  bot->turnStatus = look.marker;
  // The cards a bot shows, and its hidden card, lie toward the middle of the
  // table, clear of its picture and name.
  bot->hiddenCardSpot = object("HiddenCard", seat, p.hiddenCard, trickCardSize());
  bot->hiddenCardSpot->transform().set_local_scale({L::kHiddenCardScale, L::kHiddenCardScale, 1});
  GameObject* hand = object("Hand", seat, p.hand, {400, 120});
  hand->add_component<CanvasGroup>()->alpha = 0;  // the bots' cards lie face up: hidden as a whole
  hand->add_component<HandLayout>()->spacing = 22;
  hand->transform().set_local_scale({0.5f, 0.5f, 1});
  bot->handTransform = hand;
  bot->chatBox = chatBubble(seat, p.bubble);
  seat->set_active(true);
  return seat;
}

// One row of the score board: the seat's picture in a ring of its team's
// colour (lit for the winners), its name, and the amount won or lost, right
// aligned so that the digits of all rows stand in one column. Rows are spaced
// for the table size, so a four-seat board is not two thirds empty.
GameObject* scoreRow(GameObject* parent) {
  const auto index = static_cast<float>(parent ? parent->child_count() : 0);
  const float step = ScoreBoardLayout::forSeats(Dealer::noOfPlayer).rowStep;
  GameObject* row = object("Row", parent, {0, -step * index, 0}, {560, 100});
  auto* r = row->add_component<ScoreBoardPlayer>();
  image("RowPlate", row, "ui/name_plate", {20, 0, 0}, {560, 92});
  r->animatedRing = image("WinnerRing", row, "ui/team_ring_1", {-215, 0, 0}, {104, 104})->game_object();
  r->image = image("Picture", row, "avatar/0", {-215, 0, 0}, {86, 86});
  r->name = label("Name", row, "", {-20, 0, 0}, {250, 44}, 34);
  r->name->align = engine::TextAlign::Left;
  r->coins = label("Coins", row, "", {200, 0, 0}, {150, 44}, 34);
  r->coins->align = engine::TextAlign::Right;
  return row;
}

void buildScoreLabels(GameObject* root, ScoreBoard* sb) {
  GameObject* panel = image("ScorePanel", root, "ui/panel", {-735, 388, 0}, {420, 170})->game_object();
  const char* suits[] = {"Club", "Diamond", "Heart", "Spade"};
  // The hands column: two light cards, which show on the dark panel.
  image("HandsIcon", panel, "ui/hands", {-85, 48, 0}, {48, 48});
  for (int s = 0; s < 4; ++s)
    image(std::string(suits[s]) + "Icon", panel, "badge/" + std::to_string(s + 1), {-15.0f + 60.0f * s, 48, 0},
          {40, 40});
  auto row = [&](int team, float y, Label*& hand, Label*& c, Label*& d, Label*& h, Label*& sp) {
    const std::string t = "Team" + std::to_string(team);
    Label* name = label(t + "Name", panel, team == 1 ? "Us" : "Them", {-160, y, 0}, {90, 40}, 28);
    name->color = team == 1 ? Color{0.55f, 0.8f, 1, 1} : Color{1, 0.6f, 0.5f, 1};
    name->game_object()->add_component<LocalizedText>()->key = team == 1 ? "table_team_us" : "table_team_them";
    hand = label(t + "Hand", panel, "0", {-85, y, 0}, {50, 40}, 30);
    hand->game_object()->add_component<Animator>();
    c = label(t + "ClubZorvi", panel, "0", {-15, y, 0}, {50, 40}, 30);
    d = label(t + "DiamondZorvi", panel, "0", {45, y, 0}, {50, 40}, 30);
    h = label(t + "HeartZorvi", panel, "0", {105, y, 0}, {50, 40}, 30);
    sp = label(t + "SpadeZorvi", panel, "0", {165, y, 0}, {50, 40}, 30);
  };
  row(1, -2, sb->Team1Hand, sb->Team1ClubZorvi, sb->Team1DiamondZorvi, sb->Team1HeartZorvi, sb->Team1SpadeZorvi);
  row(2, -50, sb->Team2Hand, sb->Team2ClubZorvi, sb->Team2DiamondZorvi, sb->Team2HeartZorvi, sb->Team2SpadeZorvi);
}

// A popup over the dimmed table: the dimming and the opaque panel, shown and
// hidden together. The panel is the holder's child "Panel".
GameObject* popup(GameObject* root, const std::string& name, Vec2 size) {
  GameObject* holder = object(name, root, {0, 0, 0}, size);
  image("Dim", holder, "solid", {0, 0, 0}, canvasSize())->tint = Color{0, 0, 0, 0.55f};
  image("Panel", holder, "ui/panel", {0, 0, 0}, size);
  return holder;
}

void buildResultPanels(GameObject* root, ScoreBoard* sb) {
  GameObject* flash = image("ZorviTaken", root, "ui/panel", {0, 40, 0}, {300, 200})->game_object();
  label("Count", flash, "", {0, 20, 0}, {280, 150}, 56)->color = kGold;
  label("Side", flash, "", {0, -70, 0}, {280, 50}, 34)->font = font_in_language();  // who took them
  sb->zorviTakenAnimation = flash;

  GameObject* win = popup(root, "WinnerAnimation", {1000, 560});
  GameObject* winPanel = win->find_child("Panel");
  sb->winnerAnimationPopup = win;
  sb->winnerAnimationPanelText = label("Title", winPanel, "", {0, 120, 0}, {900, 120}, 80);
  sb->winnerAnimationPanelText->color = kGold;
  sb->winAniInfoText = label("Info", winPanel, "", {0, -60, 0}, {900, 120}, 36);
  sb->explosionEffect1 = object("Explosion1", winPanel, {-380, 160, 0}, {200, 200});
  sb->explosionEffect1->add_component<ParticleEffect>();
  sb->explosionEffect2 = object("Explosion2", winPanel, {380, 160, 0}, {200, 200});
  sb->explosionEffect2->add_component<ParticleEffect>();

  // Built for the largest table; the board fits itself to the table's seats
  // when they are set up (ScoreBoard::fitToSeats).
  const ScoreBoardLayout l = ScoreBoardLayout::forSeats(8);
  GameObject* board = popup(root, "ScoreBoard", {ScoreBoardLayout::kWidth, l.height});
  GameObject* panel = board->find_child("Panel");
  sb->scoreBoardPopup = board;
  label("DealNumber", panel, "", {540, l.dealNumber, 0}, {280, 40}, 24)->game_object()->add_component<DealNumberLabel>();
  sb->team1WinnerText = label("Team1Result", panel, "", {-340, l.results, 0}, {500, 70}, 56);
  sb->team2WinnerText = label("Team2Result", panel, "", {340, l.results, 0}, {500, 70}, 56);
  image("Divider", panel, "solid", {0, (l.dividerTop + l.dividerBottom) / 2, 0}, {3, l.dividerTop - l.dividerBottom})->tint =
      Color{0.85f, 0.68f, 0.3f, 0.6f};
  sb->team1Player = object("Team1Rows", panel, {-340, l.firstRow, 0}, {560, 500});
  sb->team2Player = object("Team2Rows", panel, {340, l.firstRow, 0}, {560, 500});
  sb->team1InfoText = label("Team1Info", panel, "", {-340, l.info, 0}, {500, 100}, 32);
  sb->team2InfoText = label("Team2Info", panel, "", {340, l.info, 0}, {500, 100}, 32);
  sb->rowTemplate = scoreRow;
}

}  // namespace

namespace {
GameObject* build(engine::Engine& engine, GameSceneOptions options, KeptCards* kept);
}  // namespace

GameObject* buildGameScene(engine::Engine& engine, GameSceneOptions options) {
  return build(engine, options, nullptr);
}

namespace {

GameObject* build(engine::Engine& engine, GameSceneOptions options, KeptCards* kept) {
  GameObject* root = engine.create("Game");
  root->set_active(false);
  root->transform().set_size(canvasSize());
  const TableLayout layout = layoutFor(4);  // what every table size shares
  // Tagged so that the scene controller shows the chosen background and top.
  image("Background", root, "bg/0", {0, 0, 0}, canvasSize())->game_object()->set_tag("Background");
  image("TableTop", root, "table/0", {0, 0, 0}, layout.tableTop)->game_object()->set_tag("Table");

  GameObject* managers = object("Managers", root);
  auto* sound = managers->add_component<SoundManager>();
  managers->add_component<AdManager>();
  managers->add_component<IAPManager>();
  managers->add_component<UserDP>();
  // The table's keyed labels ask it (the menu's, when it is still there).
  if (!LocalizationManager::instance) managers->add_component<LocalizationManager>();
  managers->add_component<MediaSelector>();  // the player's own picture on the seat
  if (!CardSpriteHolder::instance) managers->add_component<CardSpriteHolder>()->fillAuthoredPictures();
  managers->add_component<CardModel>();
  managers->add_component<BotHelper>();
  auto* dealer = managers->add_component<Dealer>();
  auto* board = managers->add_component<BoardManager>();
  auto* anim = managers->add_component<AnimationManager>();
  auto* trump = managers->add_component<HakamManager>();
  auto* score = managers->add_component<ScoreBoard>();
  managers->add_component<RandomPlayerManager>();
  managers->add_component<AchievementListener>();
  managers->add_component<StatisticsListener>();

  // The table information, top left: the deck count, the mode and the jokers
  // as three separate chips on one strip.
  auto* setup = object("TableSetup", root)->add_component<SetupGameBoard>();
  image("TableInfo", root, "ui/panel", {-735, 503, 0}, {420, 60});  // TableLayout::kInfoStrip
  Label* decks = label("DecksCaption", root, "Decks", {-888, 503, 0}, {80, 40}, 28);
  decks->color = kGold;
  decks->game_object()->add_component<LocalizedText>()->key = "menu_choose_decks";
  setup->deckCountText = label("DeckCount", root, "", {-833, 503, 0}, {30, 40}, 30);
  image("InfoDot1", root, "solid", {-806, 503, 0}, {3, 34})->tint = Color{0.85f, 0.68f, 0.3f, 0.8f};
  setup->gameModeText = label("GameMode", root, "", {-712, 503, 0}, {170, 40}, 28);
  image("InfoDot2", root, "solid", {-618, 503, 0}, {3, 34})->tint = Color{0.85f, 0.68f, 0.3f, 0.8f};
  setup->jokerText = label("Joker", root, "", {-575, 503, 0}, {80, 40}, 28);
  setup->jokerText->color = kGold;
  buildScoreLabels(root, score);
  for (const char* name : {"TableInfo", "DecksCaption", "DeckCount", "InfoDot1", "GameMode", "InfoDot2", "Joker", "ScorePanel"})
    keepToEdge(layout, root->find_child(name));

  // The pot, under everything that flies.
  GameObject* pot = image("Pot", root, "ui/chips", layout.pot, {120, 90})->game_object();
  board->betCoins = label("PotAmount", pot, "", {0, 62, 0}, {200, 40}, 30);
  anim->coinsTransform = pot;
  anim->coinPrefab = chipObject;

  // The bot seat anchors of every table size.
  auto anchors = [&](int seats) {
    std::vector<GameObject*> out;
    const TableLayout layout = layoutFor(seats);
    for (std::size_t k = 0; k < layout.bots.size(); ++k)
      out.push_back(object("Anchor" + std::to_string(seats) + "_" + std::to_string(k + 1), root, layout.bots[k].anchor));
    return out;
  };
  setup->fourPlayerTrans = anchors(4);
  setup->sixPlayerTrans = anchors(6);
  setup->eightPlayerTrans = anchors(8);
  setup->botTemplate = botSeat;

  // The human's seat, bottom centre: picture and name at the left, the hand in
  // the middle, the bubble above the hand so the hand never hides it.
  const SeatPlace hp = layout.human;
  GameObject* seat = object("HumanSeat", root, hp.anchor, {200, 200});
  auto* human = seat->add_component<Player>();
  setup->humanSeat = seat;
  const SeatLook look = seatLook(seat, hp, "ui/team_ring_1");
  human->playerImage = look.picture;
  human->playerImage->picture = "avatar/0";
  human->playerName = look.name;
  human->turnStatus = look.marker;
  human->hiddenCardTransform = object("HiddenCard", seat, hp.hiddenCard, trickCardSize());
  GameObject* hand = object("Hand", seat, hp.hand, {1200, 220});
  hand->transform().set_local_scale({layout.handScale, layout.handScale, 1});  // larger in a tall window
  auto* row = hand->add_component<HandLayout>();
  row->spacing = L::kHandSpacing;
  row->legalRise = L::kLegalRise;
  row->raised = [](const GameObject* g) { return Player::instance && Player::instance->raisesCard(g); };
  row->mayRaise = [] { return Player::instance && Player::instance->raisesAnyCard(); };
  row->followRaise = [](engine::Behaviour* b) { return Player::instance && Player::instance->followTurn(b); };
  row->followRaised = [](engine::Behaviour* b) {
    return Player::instance && Player::instance->followTurn(b) && Player::instance->followHand(b);
  };
  human->handTransform = hand;
  human->chatBox = chatBubble(seat, hp.bubble);

  // The pile and the trick areas above the hand: a played card flies over the
  // cards still held.
  GameObject* pile = object("Pile", root, kPilePosition, kHandCardSize);
  dealer->deckTransform = pile;
  if (kept) {
    dealer->cardPrefab = kept->prefab();
    dealer->cardRelease = kept->release();
  } else {
    dealer->cardPrefab = makeCardObject;
  }
  setup->trickTemplates = {trickTemplate(4), trickTemplate(6), trickTemplate(8)};

  // The table's own buttons, under the dimming of the trump badge.
  GameObject* controls = object("TableControls", root);

  // Overlays and panels, drawn last.
  GameObject* overlay = image("Overlay", root, "solid", {0, 0, 0}, canvasSize())->game_object();
  overlay->get_component<Image>()->tint = Color{0, 0, 0, 0.6f};
  overlay->set_active(false);
  board->overlay = overlay;
  GameObject* badge = object("TrumpBadge", root, layout.badgeCorner, L::kBadgeSize);
  badge->transform().set_anchors({1, 1}, {1, 1});
  image("Suit", badge, "badge/1", {0, 0, 0}, {110, 110});
  trump->hakamDisplay = badge;
  buildResultPanels(root, score);
  GameObject* rate = image("RateUs", root, "ui/panel", {0, 0, 0}, {800, 500})->game_object();
  label("Text", rate, "Rate Us", {0, 120, 0}, {700, 80}, 56)->game_object()->add_component<LocalizedText>()->key = "rate_us";
  label("Ask", rate, "Enjoying the game? A rating helps us a lot.", {0, 20, 0}, {700, 60}, 32)
      ->game_object()->add_component<LocalizedText>()->key = "table_rate_ask";
  rate->add_component<Button>();  // the panel takes the clicks meant for what lies under it
  auto* rateUs = rate->add_component<RateUsPopup>();
  Button* rateNow = widgets::button(rate, "Rate", {-170, -110}, {260, 100}, "ui/button_green", RateUsPopup::kRateCaption, 44);
  engine::first_label(rateNow->game_object())->game_object()->add_component<LocalizedText>()->key = "rate";
  rateNow->on_click.subscribe([rateUs] { rateUs->Rate(); });
  Button* later = widgets::button(rate, "Later", {170, -110}, {260, 100}, "ui/button_grey", RateUsPopup::kLaterCaption, 44);
  engine::first_label(later->game_object())->game_object()->add_component<LocalizedText>()->key = "later";
  later->on_click.subscribe([rateUs] { rateUs->Later(); });
  rate->set_active(false);
  board->rateUsPopup = rate;

  // The last trick, on demand: under the menus, over the table.
  LastTrickView* lastTrick = build_last_trick_view(root);
  engine::Button* showLast =
      widgets::button(controls, "LastTrickButton", L::kLastTrickButton.centre, L::kLastTrickButton.size, "ui/button_blue", text_in_language("last_trick"), 24);
  if (GameObject* caption = showLast->game_object()->find_child("caption")) {
    caption->get_component<Label>()->font = font_in_language();
    follow_language(caption->get_component<Label>(), "last_trick");
  }
  showLast->on_click.subscribe([lastTrick] { lastTrick->Toggle(); });
  keepToEdge(layout, showLast->game_object());
  {
    const Vec3 at = layout.followEdge(Vec3{L::kBalancePlate.centre.x, L::kBalancePlate.centre.y, 0});
    build_table_balance(root, {at.x, at.y});
  }
  TableGlance* glance = build_table_glance(root);  // the trick's taker, dead jokers, the line asking to hide
  if (GameObject* line = glance->hideLine.get()) {
    // Under the human's trick card, over the hand.
    const Vec3 at = line->transform().local_position();
    line->transform().set_local_position({at.x, at.y - layout.extra() * 0.8f, at.z});
  }
  auto* keys = object("KeyboardPlay", root)->add_component<KeyboardPlay>();
  keys->lastTrick = lastTrick;

  HintControl* hint = buildHintControl(root);  // the hint during the human's turn
  if (hint->button) hint->button->transform().set_local_position(layout.hintButton);
  if (GameObject* reason = hint->reasonBox) {
    // Just above the hand, wherever the hand is.
    const Vec3 at = reason->transform().local_position();
    const float above = layout.handRow(L::kMostCards, true).top() - TableLayout::forSeats(4).handRow(L::kMostCards, true).top();
    reason->transform().set_local_position({at.x, at.y + above, at.z});
  }

  buildGameMenu(root, score, sound, controls);
  for (const char* name : {"MenuButton", "PauseGame", "HideBotsCard"})
    keepToEdge(layout, controls->find_child(name));
  // Tab over the table's controls (not its cards), its ring over them all.
  GameObject* focus = engine.create("KeyboardFocus");
  focus->add_component<engine::Canvas>()->sort_order = 90;
  auto* ring = focus->add_component<engine::KeyboardFocus>();
  ring->takes_keys = false;
  // The cards are the arrows'; the rate-us panel only catches the clicks
  // meant for what lies under it.
  ring->skip = [rate](const GameObject* o) { return o == rate || o->get_component<Card>() != nullptr; };
  keys->ring = ring;

  if (options.autoplayHuman) object("AutoPlayer", root)->add_component<AutoPlayer>();
  build_resume_replay(root);  // a game taken up plays again to where it was left
  root->set_active(true);
  return root;
}

}  // namespace

void registerGameScene(engine::Engine& engine, GameSceneOptions options) {
  std::shared_ptr<KeptCards> kept;
  if (options.keepCards) {
    kept = std::make_shared<KeptCards>(engine);
    takeBackOnSceneChange(engine, kept);
  }
  engine.scenes().register_scene("Game", [options, kept](engine::Engine& e) {
    e.set_pace(TablePaceSetting::factor(TablePaceSetting::stored()));
    build(e, options, kept.get());
  });
}

}  // namespace zorvi::game
