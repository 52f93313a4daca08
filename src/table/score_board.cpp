/*
 * Mirrors the Round's score on the table and fills in the result once a game is decided. No points
 * are counted here: after a trick, updateScore() copies both teams' scores from the Round, redraws
 * the labels and notes a winner if the Round has named one. setUpScoreBoard() has to build the
 * rows before ShowScoreBoard() writes winnings and losses into them. ShowScoreBoard() also settles
 * the saved game, and ShowAnimation() then shows the winner popup and opens the panel that was
 * filled.
 */
#include "table/score_board.h"

#include <string>
#include <utility>

#include "engine/canvas_size.h"
#include "engine/ui.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "table/board_manager.h"
#include "table/dealer.h"
#include "table/saved_round.h"
#include "table/seat.h"
#include "rules/round.h"
#include "rules/score.h"
#include "text/localization_manager.h"
#include "text/sound_manager.h"

namespace zorvi::game {

using engine::Animator;
using engine::Label;
using engine::first_label;

using engine::GameObject;
using engine::Sequence;

namespace {
constexpr engine::Color kGreen{0.15f, 0.75f, 0.25f, 1};
constexpr engine::Color kRed{0.9f, 0.15f, 0.15f, 1};

// The label pointers start out null, so a scene that lacks one simply shows nothing there.
void setText(Label* label, const std::string& text) {
  if (label) label->text = text;
}

// Visits direct children only; a child without a ScoreBoardPlayer is passed over, and so is a
// destroyed one still in the list.
template <typename Fn>
void forRows(GameObject* container, Fn fn) {
  if (!container) return;
  for (const auto& child : container->children())
    if (!child->is_destroyed())
      if (auto* row = child->get_component<ScoreBoardPlayer>()) fn(*row);
}
}  // namespace

// --- rows ---------------------------------------------------------------------

void ScoreBoardPlayer::set(int id) {
  // The row copies the seat's picture and name as they are now, so the seats must be dressed
  // first. Without a board or seat the row keeps what the template holds.
  if (const Seat* seat = BoardManager::instance ? BoardManager::instance->seat(id) : nullptr) {
    if (image && seat->playerImage) image->picture = seat->playerImage->picture;
    if (name && seat->playerName) name->text = seat->playerName->text;
  }
  // The winner's ring in the colour the seat's team wears at the table.
  if (auto* ring = animatedRing ? animatedRing->get_component<engine::Image>() : nullptr)
    ring->picture = zorvi::teamOf(id) == 1 ? "ui/team_ring_1" : "ui/team_ring_2";
  // Rows start without a ring; ShowScoreBoard() lights it for the winning side only.
  if (animatedRing) animatedRing->set_active(false);
}

void ScoreBoardPlayer::activeWinnerRing() {
  if (animatedRing) animatedRing->set_active(true);
}

// A negative amount brings its own minus sign, so -500 reads "-500" in red, while 500 reads "+
// 500" in green. Zero takes the second branch and reads "+ 0" in green, for a loser's row too.
void ScoreBoardPlayer::setCoins(std::int64_t amt) {
  if (!coins) return;
  if (amt < 0) {
    coins->text = std::to_string(amt);
    coins->color = kRed;
  } else {
    coins->text = "+ " + std::to_string(amt);
    coins->color = kGreen;
  }
}

// --- the board ----------------------------------------------------------------

void ScoreBoard::awake() {
  if (!claim_instance()) return;
  if (zorviTakenAnimation) zorviTakenAnimation->set_active(false);
}

void ScoreBoard::on_enable() {
}

void ScoreBoard::on_disable() {}

void ScoreBoard::start() {
  if (winnerAnimationPopup) winnerAnimationPopup->set_active(false);
  if (scoreBoardPopup) scoreBoardPopup->set_active(false);
  team1Score.init();
  team2Score.init();
  ShowScores();
  // The totals depend on the number of decks, so Dealer::deckCount must be set before start()
  // runs.
  const ScoreRules rules(Dealer::deckCount);
  totalZorvi = rules.totalZorvi;
  reqWinZorvi = rules.reqWinZorvi;
}

void ScoreBoard::fitToSeats(int seats) {
  // Both panels where they cover nothing a player reads on this table,
  // worked out once for each table size and canvas.
  struct Places {
    int seats = 0;
    float canvasH = 0;
    PanelPlace result, board;
  };
  // Kept between calls and between boards. No table has 0 seats, so the first call works the
  // places out; afterwards only another seat count or canvas height does.
  static Places kept;
  if (kept.seats != seats || kept.canvasH != engine::canvas_size().y) {
    const TableLayout table = TableLayout::forSeats(seats, engine::canvas_size().y);
    kept = {seats, engine::canvas_size().y, table.resultPanel(), table.scoreBoard()};
  }
  // Moves and scales the popup's child "Panel", not the popup itself; a missing popup or panel is
  // skipped.
  auto place = [](GameObject* popup, const PanelPlace& at) {
    if (GameObject* p = popup ? popup->find_child("Panel") : nullptr) {
      p->transform().set_local_position({at.centre.x, at.centre.y, 0});
      p->transform().set_local_scale({at.scale, at.scale, 1});
    }
  };
  place(winnerAnimationPopup, kept.result);
  place(scoreBoardPopup, kept.board);
  GameObject* panel = scoreBoardPopup ? scoreBoardPopup->find_child("Panel") : nullptr;
  if (!panel) return;
  const ScoreBoardLayout l = ScoreBoardLayout::forSeats(seats);
  panel->transform().set_size({ScoreBoardLayout::kWidth, l.height});
  // Changes only the height of a piece. Its x stays as the scene has it, which lets the two teams'
  // columns share the same y values.
  auto placeY = [panel](const char* name, float y) {
    if (GameObject* g = panel->find_child(name)) {
      engine::Vec3 p = g->transform().local_position();
      p.y = y;
      g->transform().set_local_position(p);
    }
  };
  placeY("DealNumber", l.dealNumber);
  placeY("Team1Result", l.results);
  placeY("Team2Result", l.results);
  placeY("Team1Rows", l.firstRow);
  placeY("Team2Rows", l.firstRow);
  placeY("Team1Info", l.info);
  placeY("Team2Info", l.info);
  placeY("NextRound", l.buttons);
  placeY("MainMenu", l.buttons);
  // The divider is centred between its ends and as tall as their distance: with a top of 100 and a
  // bottom of -60 it sits at 20 and is 160 high.
  placeY("Divider", (l.dividerTop + l.dividerBottom) / 2);
  if (GameObject* divider = panel->find_child("Divider"))
    divider->transform().set_size({divider->transform().size().x, l.dividerTop - l.dividerBottom});
}

// Needs Dealer::noOfPlayer to be set. Rows are added to those already in the containers, so call
// it once for each table.
void ScoreBoard::setUpScoreBoard() {
  fitToSeats(Dealer::noOfPlayer);
  if (!rowTemplate) return;
  for (int id = 1; id <= Dealer::noOfPlayer; ++id) {
    GameObject* row = engine::instantiate(rowTemplate, zorvi::teamOf(id) == 2 ? team2Player : team1Player);
    if (auto* r = row ? row->get_component<ScoreBoardPlayer>() : nullptr) r->set(id);
  }
}

// Call it after the board has recorded the trick, because the team updates read lastTrick() as
// well as the Round's score. ShowScores() follows them so that it draws the fresh copies.
void ScoreBoard::updateScore(int winner, std::span<const Move> hand) {
  // The Round has scored the trick already; the board shows it.
  if (zorvi::teamOf(winner) == 2)
    updateTeam2Score(hand);
  else
    updateTeam1Score(hand);
  ShowScores();
  checkWinner();
}

void ScoreBoard::showZorviTaken(int count) {
  if (count == 0 || !zorviTakenAnimation) return;
  if (Label* label = first_label(zorviTakenAnimation)) label->text = std::to_string(count) + "\nZORVI";
  // Beside the count, the side that took them (the trick just ended).
  if (GameObject* side = zorviTakenAnimation->find_child("Side"))
    if (Label* label = side->get_component<Label>()) {
      // A winner of 0 means no trick to name, and the side label is emptied so that no earlier
      // text stays.
      const int taker = BoardManager::instance ? BoardManager::instance->lastTrick().winner : 0;
      label->text = taker == 0 ? std::string() : text_in_language(zorvi::teamOf(taker) == 1 ? "glance_side_us" : "glance_side_them");
    }
  zorviTakenAnimation->set_active(true);
  // Hides the count after 0.8 seconds without holding up the caller.
  start_sequence(WaitAndDo(0.8f, [this] { zorviTakenAnimation->set_active(false); }));
}

// Copies both teams whichever side won the trick; without a Round the last copies stay.
void ScoreBoard::readScores() {
  const Round* round = BoardManager::instance ? BoardManager::instance->round() : nullptr;
  if (!round) return;
  team1Score = round->score().team1Score;
  team2Score = round->score().team2Score;
}

int ScoreBoard::tensOfLastTrick() const {
  return BoardManager::instance ? BoardManager::instance->lastTrick().tens : 0;
}

// Unlike the other team's update, this one plays the point sound, and only when the trick held
// tens.
void ScoreBoard::updateTeam1Score(std::span<const Move>) {
  if (Team1Hand)
    if (auto* a = Team1Hand->game_object()->get_component<Animator>()) a->play("handAnim");
  readScores();
  const int count = tensOfLastTrick();
  if (count > 0) {
    showZorviTaken(count);
    playSound(Enums::Sound::ScorePoint);
  }
}

void ScoreBoard::updateTeam2Score(std::span<const Move>) {
  showZorviTaken(tensOfLastTrick());
  if (Team2Hand)
    if (auto* a = Team2Hand->game_object()->get_component<Animator>()) a->play("handAnim");
  readScores();
}

// Draws the copies as they stand, so readScores() has to come first when the Round has moved on.
void ScoreBoard::ShowScores() {
  setText(Team1Hand, std::to_string(team1Score.hand));
  setText(Team1ClubZorvi, std::to_string(team1Score.clubZorvi));
  setText(Team1DiamondZorvi, std::to_string(team1Score.dimondZorvi));
  setText(Team1HeartZorvi, std::to_string(team1Score.heartZorvi));
  setText(Team1SpadeZorvi, std::to_string(team1Score.spadeZorvi));
  setText(Team2Hand, std::to_string(team2Score.hand));
  setText(Team2ClubZorvi, std::to_string(team2Score.clubZorvi));
  setText(Team2DiamondZorvi, std::to_string(team2Score.dimondZorvi));
  setText(Team2HeartZorvi, std::to_string(team2Score.heartZorvi));
  setText(Team2SpadeZorvi, std::to_string(team2Score.spadeZorvi));
}

void ScoreBoard::checkWinner() {
  BoardManager* board = BoardManager::instance;
  const Round* round = board ? board->round() : nullptr;
  // 0 stands for undecided. Once a winner is noted, later calls return here and leave it alone.
  if (winnerTeam != 0 || !round || round->score().winnerTeam == 0) return;
  // The Round decided the game with this trick; the board raises the
  // decision (BoardManager::decide) and has the panel shown.
  winnerTeam = round->score().winnerTeam;
  isZorviKot = round->score().isZorviKot;
}

void ScoreBoard::ShowScoreBoard(const GameOutcome& outcome) {
  // Stored first, since the overload without arguments takes the bet and the payout from outcome_.
  outcome_ = outcome;
  winnerTeam = outcome.winnerTeam;
  isZorviKot = outcome.isZorviKot;
  readScores();
  ShowScoreBoard();
}

// Any winnerTeam other than 1 counts as a win for team 2, so the outcome must be in place before
// this runs.
void ScoreBoard::ShowScoreBoard() {
  const std::int64_t bet = outcome_.betAmount;
  GameObject* winners = winnerTeam == 1 ? team1Player : team2Player;
  GameObject* losers = winnerTeam == 1 ? team2Player : team1Player;
  // The rows show the bet, not the payout: with a bet of 500 each winner reads "+ 500" and each
  // loser "-500".
  forRows(winners, [bet](ScoreBoardPlayer& r) {
    r.activeWinnerRing();
    r.setCoins(bet);
  });
  forRows(losers, [bet](ScoreBoardPlayer& r) { r.setCoins(-bet); });
  setText(team1WinnerText, winnerTeam == 1 ? "Winner" : "Loser");
  setText(team2WinnerText, winnerTeam == 1 ? "Loser" : "Winner");
  // Called after a loss too, because settling also clears the saved game; otherwise a finished
  // game would still be stored as one to resume. It does not wait for the winner animation.
  RoundSave::settle(outcome_.payout);
  setText(team1InfoText, "Total Hands : " + std::to_string(team1Score.hand) +
                             "\nTotal Zorvi : " + std::to_string(team1Score.zorvi()) + "\n");
  setText(team2InfoText, "Total Hands : " + std::to_string(team2Score.hand) +
                             "\nTotal Zorvi : " + std::to_string(team2Score.zorvi()) + "\n");
  if (BoardManager::instance) BoardManager::instance->handsPlayed = 13;
}

// Won and lost are told from team 1's side. A Zorvikot has the same title either way; the sound
// and the line below it tell the two apart.
Sequence ScoreBoard::ShowAnimation() {
  const bool won = winnerTeam == 1;
  if (won) {
    playSound(Enums::Sound::GameAward);
    setText(winnerAnimationPanelText, isZorviKot ? "Zorvikot !!!!" : "You Won");
    setText(winAniInfoText, "You have taken  <style=H1> " + std::to_string(team1Score.zorvi()) +
                                " zorvi</style> & <style=H1>" + std::to_string(team1Score.hand) + " hands</style> ");
  } else {
    playSound(Enums::Sound::GameLoose);
    if (explosionEffect1) explosionEffect1->set_active(false);
    if (explosionEffect2) explosionEffect2->set_active(false);
    setText(winnerAnimationPanelText, isZorviKot ? "Zorvikot !!!!" : "You Lost");
    setText(winAniInfoText, "Oppenent Team have taken  <style=H1> " + std::to_string(team2Score.zorvi()) +
                                " zorvi</style> & <style=H1>" + std::to_string(team2Score.hand) + " hands</style> ");
  }
  if (winnerAnimationPopup) winnerAnimationPopup->set_active(true);
  // The sequence pauses here while the game keeps running; the score board opens only after the
  // popup has had its four seconds.
  co_await engine::wait_seconds(4);
  if (winnerAnimationPopup) winnerAnimationPopup->set_active(false);
  if (scoreBoardPopup) scoreBoardPopup->set_active(true);
}

Sequence ScoreBoard::WaitAndDo(float time, std::function<void()> callback) {
  return waitAndDo(time, std::move(callback));
}

}  // namespace zorvi::game
