#include "scenes/game_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/iap_manager.h"
#include "menu/rate_us_popup.h"
#include "animation/animation_manager.h"
#include "profile/user_dp.h"
#include "rewards/achievement_interface.h"
#include "profile/table_pace.h"
#include "scenes/keyboard_play.h"
#include "scenes/last_trick_view.h"
#include "scenes/table_balance.h"
#include "table/deal_number.h"
#include "stats/statistics_listener.h"
#include "scenes/autoplay.h"
#include "scenes/game_menu.h"
#include "scenes/hand_layout.h"
#include "scenes/hint_control.h"
#include "scenes/menu_widgets.h"
#include "text/localization_manager.h"
#include "engine/ui.h"
#include "seats/bot.h"
#include "seats/bot_helper.h"
#include "seats/player.h"
#include "shop/card_model.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/hakam_manager.h"
#include "table/score_board.h"
#include "table/setup_game_board.h"
#include "table/trick_helper.h"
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

constexpr Vec2 kHandCardSize{140, 214.8f};
constexpr Vec3 kPilePosition{0, 40, 0};
constexpr Vec3 kPotPosition{-360, -230, 0};
constexpr Vec3 kHumanSeat{0, -330, 0};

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
  Image* bubble = image("ChatBox", parent, "ui/speech_bubble", position, {300, 90});
  label("Message", bubble->game_object(), "", {0, 4, 0}, {270, 64}, 26)->color = Color{0.13f, 0.13f, 0.24f, 1};
  return bubble->game_object();
}

// The bot seat anchors of each table size, seat 1 first, going round the
// table from the human's left.
std::vector<Vec3> anchorPositions(int seats) {
  switch (seats) {
    case 6: return {{-800, -140, 0}, {-430, 400, 0}, {0, 400, 0}, {430, 400, 0}, {800, -140, 0}};
    case 8:
      return {{-830, -150, 0}, {-830, 150, 0}, {-430, 400, 0}, {0, 420, 0},
              {430, 400, 0},   {830, 150, 0},  {830, -150, 0}};
    default: return {{-800, 40, 0}, {0, 400, 0}, {800, 40, 0}};
  }
}

// Where each seat's card lies in the trick, seat 1 first and the human last:
// a ring in the middle of the felt, each card on the side of its seat, none
// covering another or a seat's name.
std::vector<Vec3> trickSlotPositions(int seats) {
  switch (seats) {
    case 6: return {{-330, -60, 0}, {-190, 140, 0}, {0, 190, 0}, {190, 140, 0}, {330, -60, 0}, {0, -150, 0}};
    case 8:
      return {{-420, -70, 0}, {-420, 130, 0}, {-200, 180, 0}, {0, 200, 0},
              {200, 180, 0},  {420, 130, 0},  {420, -70, 0},  {0, -150, 0}};
    default: return {{-240, 30, 0}, {0, 170, 0}, {240, 30, 0}, {0, -130, 0}};
  }
}

// The trick area for a table size: one slot per seat, placed under the pile.
engine::Template trickTemplate(int seats) {
  return [seats](GameObject* parent) {
    GameObject* area = object("TrickArea" + std::to_string(seats), parent);
    auto* helper = area->add_component<TrickHelper>();
    const std::vector<Vec3> at = trickSlotPositions(seats);
    for (int k = 0; k < seats; ++k) {
      GameObject* slot = object("Slot" + std::to_string(k + 1), area, at[static_cast<std::size_t>(k)] - kPilePosition,
                                trickCardSize());
      helper->trickCards.push_back(slot);
    }
    return area;
  };
}

GameObject* cardObject(GameObject* parent) {
  GameObject* g = object("Card", parent, {}, kHandCardSize);
  g->add_component<Image>()->picture = "card/back/0";
  g->add_component<Button>();
  g->add_component<Card>();
  return g;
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
  bot->groupRing = image("GroupRing", seat, "ui/team_ring", {0, 0, 0}, {150, 150});
  bot->playerImage = image("Picture", seat, "avatar/4", {0, 0, 0}, {120, 120});
  bot->playerName = label("Name", seat, "", {0, -95, 0}, {200, 36}, 28);
  bot->turnStatus = image("TurnStatus", seat, "ui/turn_marker", {0, 95, 0}, {160, 30})->game_object();
  // The bubble goes beside the picture, toward the middle of the table.
  const float side = parent && parent->transform().position().x > 300 ? -1.0f : 1.0f;
  bot->chatBox = chatBubble(seat, {side * 230, 70, 0});
  GameObject* hand = object("Hand", seat, {0, 0, 0}, {400, 120});
  hand->add_component<CanvasGroup>()->alpha = 0;  // the bots' cards lie face up: hidden as a whole
  hand->add_component<HandLayout>()->spacing = 22;
  hand->transform().set_local_scale({0.5f, 0.5f, 1});
  bot->handTransform = hand;
  seat->set_active(true);
  return seat;
}

GameObject* scoreRow(GameObject* parent) {
  const auto index = static_cast<float>(parent ? parent->child_count() : 0);
  GameObject* row = object("Row", parent, {0, 240 - 100 * index, 0}, {520, 90});
  auto* r = row->add_component<ScoreBoardPlayer>();
  r->animatedRing = image("WinnerRing", row, "ui/team_ring_1", {-200, 0, 0}, {96, 96})->game_object();
  r->image = image("Picture", row, "avatar/0", {-200, 0, 0}, {80, 80});
  r->name = label("Name", row, "", {-40, 0, 0}, {220, 40}, 30);
  r->coins = label("Coins", row, "", {170, 0, 0}, {180, 40}, 30);
  return row;
}

void buildScoreLabels(GameObject* root, ScoreBoard* sb) {
  GameObject* panel = image("ScorePanel", root, "ui/panel", {-735, 388, 0}, {420, 170})->game_object();
  const char* suits[] = {"Club", "Diamond", "Heart", "Spade"};
  image("HandsIcon", panel, "card/back/0", {-85, 48, 0}, {30, 44});
  for (int s = 0; s < 4; ++s)
    image(std::string(suits[s]) + "Icon", panel, "badge/" + std::to_string(s + 1), {-15.0f + 60.0f * s, 48, 0},
          {40, 40});
  auto row = [&](int team, float y, Label*& hand, Label*& c, Label*& d, Label*& h, Label*& sp) {
    const std::string t = "Team" + std::to_string(team);
    Label* name = label(t + "Name", panel, team == 1 ? "Us" : "Them", {-160, y, 0}, {90, 40}, 28);
    name->color = team == 1 ? Color{0.55f, 0.8f, 1, 1} : Color{1, 0.6f, 0.5f, 1};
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

void buildResultPanels(GameObject* root, ScoreBoard* sb) {
  GameObject* flash = image("ZorviTaken", root, "ui/panel", {0, 40, 0}, {300, 200})->game_object();
  label("Count", flash, "", {0, 0, 0}, {280, 180}, 56)->color = Color{1, 0.85f, 0.45f, 1};
  sb->zorviTakenAnimation = flash;

  GameObject* win = image("WinnerAnimation", root, "ui/panel", {0, 0, 0}, {1000, 560})->game_object();
  sb->winnerAnimationPopup = win;
  sb->winnerAnimationPanelText = label("Title", win, "", {0, 120, 0}, {900, 120}, 80);
  sb->winAniInfoText = label("Info", win, "", {0, -60, 0}, {900, 120}, 36);
  sb->explosionEffect1 = object("Explosion1", win, {-380, 160, 0}, {200, 200});
  sb->explosionEffect1->add_component<ParticleEffect>();
  sb->explosionEffect2 = object("Explosion2", win, {380, 160, 0}, {200, 200});
  sb->explosionEffect2->add_component<ParticleEffect>();

  GameObject* board = image("ScoreBoard", root, "ui/panel", {0, 0, 0}, {1400, 860})->game_object();
  sb->scoreBoardPopup = board;
  label("DealNumber", board, "", {540, 392, 0}, {280, 40}, 24)->game_object()->add_component<DealNumberLabel>();
  sb->team1WinnerText = label("Team1Result", board, "", {-340, 340, 0}, {500, 70}, 52);
  sb->team2WinnerText = label("Team2Result", board, "", {340, 340, 0}, {500, 70}, 52);
  sb->team1Player = object("Team1Rows", board, {-340, 0, 0}, {560, 500});
  sb->team2Player = object("Team2Rows", board, {340, 0, 0}, {560, 500});
  sb->team1InfoText = label("Team1Info", board, "", {-340, -330, 0}, {500, 110}, 30);
  sb->team2InfoText = label("Team2Info", board, "", {340, -330, 0}, {500, 110}, 30);
  sb->rowTemplate = scoreRow;
}

}  // namespace

GameObject* buildGameScene(engine::Engine& engine, GameSceneOptions options) {
  GameObject* root = engine.create("Game");
  root->set_active(false);
  root->transform().set_size({kCanvasWidth, kCanvasHeight});
  // Tagged so that the scene controller shows the chosen background and top.
  image("Background", root, "bg/0", {0, 0, 0}, {kCanvasWidth, kCanvasHeight})->game_object()->set_tag("Background");
  image("TableTop", root, "table/0", {0, 0, 0}, {1500, 860})->game_object()->set_tag("Table");

  GameObject* managers = object("Managers", root);
  auto* sound = managers->add_component<SoundManager>();
  managers->add_component<AdManager>();
  managers->add_component<IAPManager>();
  managers->add_component<UserDP>();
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

  // The table information, top left.
  auto* setup = object("TableSetup", root)->add_component<SetupGameBoard>();
  image("TableInfo", root, "ui/panel", {-735, 503, 0}, {420, 60});
  label("DecksCaption", root, "Decks", {-880, 503, 0}, {90, 40}, 26)->color = Color{1, 0.85f, 0.45f, 1};
  setup->deckCountText = label("DeckCount", root, "", {-825, 503, 0}, {40, 40}, 30);
  setup->gameModeText = label("GameMode", root, "", {-715, 503, 0}, {170, 40}, 28);
  setup->jokerText = label("Joker", root, "", {-590, 503, 0}, {90, 40}, 28);
  buildScoreLabels(root, score);

  // The pile, the trick area templates and the pot.
  GameObject* pile = object("Pile", root, kPilePosition, kHandCardSize);
  dealer->deckTransform = pile;
  dealer->cardPrefab = cardObject;
  setup->trickTemplates = {trickTemplate(4), trickTemplate(6), trickTemplate(8)};
  GameObject* pot = image("Pot", root, "ui/chips", kPotPosition, {120, 90})->game_object();
  board->betCoins = label("PotAmount", pot, "", {0, -60, 0}, {200, 40}, 30);
  anim->coinsTransform = pot;
  anim->coinPrefab = chipObject;

  // The bot seat anchors of every table size.
  auto anchors = [&](int seats) {
    std::vector<GameObject*> out;
    const std::vector<Vec3> at = anchorPositions(seats);
    for (std::size_t k = 0; k < at.size(); ++k)
      out.push_back(object("Anchor" + std::to_string(seats) + "_" + std::to_string(k + 1), root, at[k]));
    return out;
  };
  setup->fourPlayerTrans = anchors(4);
  setup->sixPlayerTrans = anchors(6);
  setup->eightPlayerTrans = anchors(8);
  setup->botTemplate = botSeat;

  // The human's seat, bottom centre.
  GameObject* seat = object("HumanSeat", root, kHumanSeat, {200, 200});
  auto* human = seat->add_component<Player>();
  setup->humanSeat = seat;
  image("Ring", seat, "ui/team_ring_1", {-830, -60, 0}, {150, 150});
  human->playerImage = image("Picture", seat, "avatar/0", {-830, -60, 0}, {120, 120});
  human->playerName = label("Name", seat, "", {-830, -155, 0}, {220, 36}, 28);
  human->turnStatus = image("TurnStatus", seat, "ui/turn_marker", {0, 45, 0}, {200, 30})->game_object();
  human->chatBox = chatBubble(seat, {-610, -30, 0});
  human->hiddenCardTransform = object("HiddenCard", seat, {690, 0, 0}, trickCardSize());
  GameObject* hand = object("Hand", seat, {0, -90, 0}, {1200, 220});
  hand->add_component<HandLayout>()->spacing = 80;
  human->handTransform = hand;
  buildHintControl(root);  // the hint during the human's turn

  // Overlays and panels, drawn last.
  GameObject* overlay = image("Overlay", root, "solid", {0, 0, 0}, {kCanvasWidth, kCanvasHeight})->game_object();
  overlay->get_component<Image>()->tint = Color{0, 0, 0, 0.6f};
  overlay->set_active(false);
  board->overlay = overlay;
  GameObject* badge = object("TrumpBadge", root, {870, 470, 0}, {110, 110});
  badge->transform().set_anchors({1, 1}, {1, 1});
  image("Suit", badge, "badge/1", {0, 0, 0}, {110, 110});
  trump->hakamDisplay = badge;
  buildResultPanels(root, score);
  GameObject* rate = image("RateUs", root, "ui/panel", {0, 0, 0}, {800, 500})->game_object();
  label("Text", rate, "Rate Us", {0, 120, 0}, {700, 80}, 56);
  label("Ask", rate, "Enjoying the game? A rating helps us a lot.", {0, 20, 0}, {700, 60}, 32);
  rate->add_component<Button>();  // the panel takes the clicks meant for what lies under it
  auto* rateUs = rate->add_component<RateUsPopup>();
  widgets::button(rate, "Rate", {-170, -110}, {260, 100}, "ui/button_green", RateUsPopup::kRateCaption, 44)
      ->on_click.subscribe([rateUs] { rateUs->Rate(); });
  widgets::button(rate, "Later", {170, -110}, {260, 100}, "ui/button_grey", RateUsPopup::kLaterCaption, 44)
      ->on_click.subscribe([rateUs] { rateUs->Later(); });
  rate->set_active(false);
  board->rateUsPopup = rate;

  // The last trick, on demand: under the menus, over the table.
  LastTrickView* lastTrick = build_last_trick_view(root);
  engine::Button* showLast =
      widgets::button(root, "LastTrickButton", {-815, 275}, {190, 64}, "ui/button_blue", text_in_language("last_trick"), 24);
  if (GameObject* caption = showLast->game_object()->find_child("caption"))
    caption->get_component<Label>()->font = font_in_language();
  showLast->on_click.subscribe([lastTrick] { lastTrick->Toggle(); });
  build_table_balance(root, {-410, 503});
  object("KeyboardPlay", root)->add_component<KeyboardPlay>()->lastTrick = lastTrick;

  buildGameMenu(root, score, sound);

  if (options.autoplayHuman) object("AutoPlayer", root)->add_component<AutoPlayer>();
  root->set_active(true);
  return root;
}

void registerGameScene(engine::Engine& engine, GameSceneOptions options) {
  engine.scenes().register_scene("Game", [options](engine::Engine& e) {
    e.set_pace(TablePaceSetting::factor(TablePaceSetting::stored()));
    buildGameScene(e, options);
  });
}

}  // namespace zorvi::game
