/*
 * Prepares a table for its first deal: picks the bots' names and pictures, fills the seats,
 * collects the boot and settles who deals first. One timed sequence, started in awake, runs the
 * table's steps in order, and they share static state: the dealer's seat count, the bots' picture
 * numbers and the board's player list. The picture numbers should be filled before the bots are
 * seated, since a bot without an entry falls back to picture 4. Control passes on to the dealer's
 * DistributeToAll, either directly or after a draw of one card per seat.
 */
#include "table/setup_game_board.h"

#include <string_view>

#include "animation/animation_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "profile/user_dp.h"
#include "profile/wallet.h"
#include "engine/ui.h"
#include "rules/first_dealer.h"
#include "rules/score.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/dealer.h"
#include "table/engine_random.h"
#include "table/needs.h"
#include "table/saved_round.h"
#include "table/score_board.h"
#include "table/seat.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::GameObject;
using engine::Sequence;

// --- names and pictures --------------------------------------------------------

const char* RandomPlayerManager::defaultNames() {
  // The four dashes hold indexes 0 to 3, so the first bot name has index 4, where fill() starts
  // its candidates. Adding or removing an entry shifts the names after it against their pictures.
  return "-,-,-,-,"
         "Aarav,Bela,Chirag,Dina,Eshan,Farah,Gopal,Hema,Ishaan,Jaya,"
         "Kabir,Lata,Mohan,Nisha,Om,Pooja,Ravi,Sara,Tarun,Uma,"
         "Varun,Emma,Yash,Zoya,Anil,Bina,Dev,Esha,Gita,Hari,"
         "Indu,Jatin,Kiran,Lina,Manav,Neel,Olivia,Priya,Rohan,Sonal,"
         "Tara,Oliver,Vani,Arjun,Bhavna,Chetan,Divya,Ekta,Gaurav,Hina,"
         "Irfan,Jiya,Kunal,Leela,Mira,Naveen,Paul,Riya,Sameer,Tanvi,"
         "Vikram,Asha,Bharat,Chaya,Daksh,Gauri,Harsh,Ila,Jai,Kavya,"
         "Lakshmi,Mehul,Nandini,Pranav,Rekha,Sunil,Trisha,Vivek";
}

RandomPlayerManager::RandomPlayerManager() : playerNamesString(defaultNames()) {}

void RandomPlayerManager::fill() {
  const int bots = Dealer::noOfPlayer - 1;
  // One entry per bot, so four seats give three; the clamp keeps a seat count of 0 from turning
  // into a huge size.
  dp.assign(static_cast<std::size_t>(bots > 0 ? bots : 0), 0);
  // The names between the commas, an empty one after a last comma.
  playerNames.clear();
  if (!playerNamesString.empty()) {
    const std::string_view all = playerNamesString;
    // Empty pieces are kept, because a name's index is also its picture number: "A,,B" gives "A",
    // "" and "B", with B still at index 2.
    for (std::size_t from = 0;;) {
      const std::size_t comma = all.find(',', from);
      playerNames.emplace_back(all.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
  }
  // A stored set is used only if it has one number per bot. It is cleared even when it does not
  // fit, so it cannot reach a later table.
  if (nextDp) {
    const bool fits = nextDp->size() == dp.size();
    if (fits) dp = *nextDp;
    nextDp.reset();
    if (fits) return;
  }
  std::vector<int> candidates;
  UserDP* userDp = need<UserDP>("UserDP");
  const int pictures = userDp ? static_cast<int>(userDp->avatars.size()) : 0;
  // A candidate needs both a picture and a name. With 10 pictures and 82 names the candidates are
  // 4 to 9, so seven bots get six different numbers and the last one gets 4.
  const int last = std::min(pictures, static_cast<int>(playerNames.size()));
  for (int i = 4; i < last; ++i) candidates.push_back(i);
  for (int& d : dp) {
    if (candidates.empty()) {
      // Fewer pictures than bots: the first bot name and picture serve again.
      d = 4;
      continue;
    }
    // Erasing the drawn entry keeps two bots from sharing a picture while candidates last.
    const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
    d = candidates[static_cast<std::size_t>(k)];
    candidates.erase(candidates.begin() + k);
  }
  engine::log("dp.Length :", dp.size());
}

// --- set-up --------------------------------------------------------------------

void SetupGameBoard::awake() {
  if (!claim_instance()) return;
  start_sequence(setUpBoard().named("setUpBoard"));
}

Sequence SetupGameBoard::setUpBoard() {
  ShowTableInfoText();
  co_await engine::wait_seconds(0.5);
  SpawnBots();
  // Stops before the boot is taken and a first dealer is chosen, because the player list is empty
  // after a failed seating.
  if (seatingFailed) co_return;
  co_await engine::wait_seconds(0.5);
  playSound(Enums::Sound::ChipCollect);
  BoardManager* board = BoardManager::instance;
  // Each of the three branches sees to the boot and the pot text; only the middle one flies chips.
  // Without the animation the pot is bet times seats, so a bet of 500 at four seats shows 2000.
  if (RoundSave::resuming()) {
    // A game taken up: its boot was taken when it began; the pot shows it.
    RoundSave::takeBoot(BoardManager::betAmount, RandomPlayerManager::dp);
    if (board && board->betCoins)
      board->betCoins->text = std::to_string(BoardManager::betAmount * static_cast<std::int64_t>(board->Players.size()));
  } else if (AnimationManager* anim = need<AnimationManager>("AnimationManager")) {
    static const std::vector<GameObject*> none;
    // The booking is handed over as a callback before the collection starts, so this branch does
    // not call takeBoot itself. The callback captures nothing and reads dp when it runs.
    anim->takeBoot = [](std::int64_t bet) { RoundSave::takeBoot(bet, RandomPlayerManager::dp); };
    co_await anim->CollectBootAmount(board ? board->Players : none, BoardManager::betAmount,
                                     board ? board->betCoins : nullptr);
  } else {
    // No chips to fly: the boot is taken all the same.
    RoundSave::takeBoot(BoardManager::betAmount, RandomPlayerManager::dp);
    if (board && board->betCoins)
      board->betCoins->text = std::to_string(BoardManager::betAmount * static_cast<std::int64_t>(board->Players.size()));
  }
  ChooseFirstDealer();
}

void SetupGameBoard::ShowTableInfoText() {
  if (deckCountText) deckCountText->text = std::to_string(Dealer::deckCount);
  if (gameModeText) gameModeText->text = BoardManager::gameMode == GameMode::Katte ? "Katte Mode" : "Hide Mode";
  if (jokerText) jokerText->text = Dealer::hasJoker ? "Joker" : "";
}

void SetupGameBoard::SpawnBots() {
  seatingFailed = false;
  BoardManager* board = need<BoardManager>("BoardManager");
  if (!board) {
    seatingFailed = true;
    return;
  }
  board->Players.clear();
  const std::vector<GameObject*>* anchors = &fourPlayerTrans;
  // Any seat count other than 6 or 8 keeps these four-seat defaults.
  int bots = 3;
  if (Dealer::noOfPlayer == 8) {
    anchors = &eightPlayerTrans;
    SpawnTrickCard(2);
    bots = 7;
  } else if (Dealer::noOfPlayer == 6) {
    anchors = &sixPlayerTrans;
    SpawnTrickCard(1);
    bots = 5;
  } else {
    SpawnTrickCard(0);
  }
  for (int k = 0; k < bots && k < static_cast<int>(anchors->size()); ++k) {
    GameObject* seat = engine::instantiate(botTemplate, (*anchors)[static_cast<std::size_t>(k)]);
    Seat* bot = Seat::of(seat);
    if (!bot) {
      // Skipping it would move every later bot to the wrong seat number.
      tableError("SpawnBots: the bot seat template makes no seat; the table is not set up");
      if (seat) engine::destroy(seat);
      board->Players.clear();
      seatingFailed = true;
      return;
    }
    // Bots are appended in anchor order, so index k of Players holds seat k + 1. Lookups by seat
    // number depend on this order.
    bot->playerId = k + 1;
    const auto& dp = RandomPlayerManager::dp;
    bot->updatePlayer(k < static_cast<int>(dp.size()) ? dp[static_cast<std::size_t>(k)] : 4);
    if (bot->groupRing) bot->groupRing->tint = zorvi::teamOf(k + 1) == 1 ? userGroupColor : botGroupColor;
    board->Players.push_back(seat);
  }
  // The human takes the highest number and goes in last: at four seats the bots are 1 to 3 and the
  // human is 4.
  if (Seat* human = Seat::of(humanSeat)) {
    human->playerId = Dealer::noOfPlayer;
    board->Players.push_back(humanSeat);
  } else {
    tableError("SpawnBots: the table has no human seat; the table is not set up");
    board->Players.clear();
    seatingFailed = true;
    return;
  }
  if (ScoreBoard* sb = need<ScoreBoard>("ScoreBoard")) sb->setUpScoreBoard();
}

void SetupGameBoard::SpawnTrickCard(int i) {
  Dealer* dealer = need<Dealer>("Dealer");
  // The index is checked before the array is read. A missing dealer or template only leaves out
  // the trick object; seating goes on.
  if (!dealer || i < 0 || i > 2 || !trickTemplates[static_cast<std::size_t>(i)]) return;
  engine::instantiate(trickTemplates[static_cast<std::size_t>(i)], dealer->deckTransform);
}

void SetupGameBoard::ChooseFirstDealer() {
  // Zero means that no dealer has been drawn yet. The id is static, so it outlasts this object,
  // and a later set-up moves it on by one seat instead of drawing again.
  if (Dealer::dealerPlyayerId == 0) {
    start_sequence(DealRandomCard().named("DealRandomCard"));
  } else {
    Dealer::dealerPlyayerId = MathUtil::getNextPlayerId(Dealer::dealerPlyayerId);
    if (Dealer* dealer = need<Dealer>("Dealer")) dealer->start_sequence(dealer->DistributeToAll().named("DistributeToAll"));
  }
}

std::vector<CardValue> SetupGameBoard::creatRandomCards() {
  // The zorvi:: qualifier reaches the free function; without it the member would find itself by
  // name.
  return zorvi::creatRandomCards(Dealer::noOfPlayer, engineRandom());
}

namespace {
// Gives nullptr without a board, which the two helpers below pass on, so callers need only one
// null check.
const Seat* seatOf(int playerID) { return BoardManager::instance ? BoardManager::instance->seat(playerID) : nullptr; }
GameObject* handAreaOf(int playerID) {
  const Seat* s = seatOf(playerID);
  return s ? s->handTransform : nullptr;
}
GameObject* turnMarkerOf(int playerID) {
  const Seat* s = seatOf(playerID);
  return s ? s->turnStatus : nullptr;
}
}  // namespace

Sequence SetupGameBoard::DealRandomCard() {
  const std::vector<CardValue> cards = creatRandomCards();
  co_await engine::wait_seconds(1.5);
  Dealer* dealer = need<Dealer>("Dealer");
  if (!dealer) co_return;
  GameObject* pile = dealer->createCard();
  // References rather than plain pointers, because a card may be destroyed during the waits below;
  // the clean-up then skips it.
  std::vector<engine::ObjectRef<GameObject>> drawn;
  int seat = 1;
  for (const CardValue& cv : cards) {
    GameObject* g = engine::instantiate(dealer->cardPrefab, dealer->deckTransform);
    if (Card* card = cardOf(g)) {
      card->CV = cv;
      card->isFaceUp = false;
      card->ShowCard();
    }
    drawn.emplace_back(g);
    // The loop does not wait for a flight, so the cards travel side by side. The first card goes
    // to seat 1, and each starts face down until its own flight ends.
    start_sequence(showAnimation(g, seat).named("showAnimation"));
    playSound(Enums::Sound::CardDeal2);
    seat = MathUtil::getNextPlayerId(seat);
  }
  if (pile) engine::destroy(pile);
  const int candidate = firstDealerOfDraw(cards);
  Dealer::dealerPlyayerId = candidate;
  if (GameObject* marker = turnMarkerOf(candidate)) marker->set_active(true);
  // The flights take 0.35 seconds, so the open cards and the dealer's marker stay in view for over
  // a second and a half before the cards are removed.
  co_await engine::wait_seconds(2);
  for (auto& g : drawn)
    if (g) engine::destroy(g.get());
  dealer->start_sequence(dealer->DistributeToAll().named("DistributeToAll"));
}

Sequence SetupGameBoard::showAnimation(GameObject* g, int playerID) {
  engine::ObjectRef<GameObject> ref(g);
  GameObject* hand = handAreaOf(playerID);
  // Without a hand area the card stays face down where it was made, until DealRandomCard destroys
  // it.
  if (!hand) co_return;
  co_await AnimationManager::TranslateDealerCardTo(g, hand->transform().position(), 0.35f,
                                                   AnimationManager::MoveType::Time);
  // The reference is tested again after the flight, since the card may have gone meanwhile and g
  // alone would not show it.
  if (Card* card = ref ? cardOf(g) : nullptr) {
    card->isFaceUp = true;
    card->ShowCard();
  }
}

}  // namespace zorvi::game
