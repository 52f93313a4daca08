#pragma once
// A game that comes back after the window was closed, the game crashed or
// was killed: the table it was played at, the number of its deal and every
// change the table made to its Round (a card hidden or played, the hidden
// card opened, jokers turned dead, a trick ended), saved under "SavedRound"
// in the stored settings after each one, one transaction each.
//
// The boot is taken together with the first record, in one transaction, and
// the payout together with clearing it, in one transaction; so a kill at any
// moment leaves a game that comes back with its boot taken once, or a game
// paid once and gone. A game left through the quit question is given up (as
// leaving always was: the boot stays taken, nothing is counted).
//
// The table comes back by playing its deal again: the same seed deals the
// same cards, the bots draw the same numbers, and the human's recorded cards
// are clicked in turn, at a pace that shows nothing of it (the window runs
// those frames undrawn and silent). Every change the table makes meanwhile
// is compared with the record; should one differ, the record is cut there,
// a line says so, and the game goes on from that point as it is.
//
// Off unless the app turns it on: the simulator, the screenshots and the
// tests that do not ask for it play and draw exactly as before.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/wallet.h"
#include "rules/bot_expert.h"
#include "rules/card_value.h"
#include "rules/table_config.h"

namespace zorvi::game {

// One change the table made to its Round.
struct RoundStep {
  enum class Kind : char { Hide = 'h', Play = 'p', Reveal = 'r', Kill = 'k', End = 'e' };
  Kind kind = Kind::Play;
  int seat = 0;        // who hid, played or opened the hidden card (0 for Kill, End)
  CardValue card{};    // the card hidden or played
  bool byJoker = false;  // a hide asked for by a click on a joker (the rules chose the card)

  friend bool operator==(const RoundStep&, const RoundStep&) = default;
};

struct SavedRound {
  // The form of the record; a record of another form, or of a game whose
  // rules or bots play differently (kRules), is set aside.
  static constexpr int kForm = 1;
  static constexpr int kRules = 1;
  static constexpr std::size_t kLongest = 16 * 1024;  // longer text is damaged

  int decks = 2;
  bool jokers = true;
  GameMode mode = GameMode::Katte;
  std::int64_t boot = 0;
  std::uint64_t seed = 0;  // of the deal (DealNumber)
  int dealer = 0;          // 0 until the cards are dealt
  BotLevel level = BotLevel::Normal;
  std::vector<int> faces;  // the bots' pictures, in seat order
  std::vector<RoundStep> steps;

  TableConfig config() const { return TableConfig::make(decks, jokers, mode); }

  std::string text() const;
  // The record a text holds; nothing (and why) when it is damaged or of
  // another form.
  static std::optional<SavedRound> read(std::string_view text, std::string* why = nullptr);
  // Whether the steps are a game of the deal, each allowed when it was made
  // (a card held and legal, a trick ended when complete, nothing after the
  // game was decided); why not, when not. Draws nothing from the game's
  // generator.
  std::string refusal() const;
};

// The level of the bots as stored ("BotLevel"): Normal unless it says Expert.
BotLevel storedBotLevel();

class RoundSave {
 public:
  static constexpr const char* kKey = "SavedRound";
  static constexpr const char* kAsideKey = "SavedRoundAside";

  // The window saves its games (with DealNumber::enabled).
  static inline bool enabled = false;

  // --- Before a table ----------------------------------------------------
  // The saved game, when one is stored and can be played again. One that is
  // damaged, of another version or impossible is set aside under kAsideKey
  // with a log line, and the key cleared.
  static std::optional<SavedRound> pending();
  // The saved game is not taken up: it is cleared (its boot stays taken).
  static void giveUp();
  // The next table takes up `saved`: its table, deal, bots and level.
  static void takeUp(const SavedRound& saved);
  // A game to take up is waiting for the table (takeUp() was called).
  static bool resuming() { return resuming_.has_value(); }

  // --- The table ---------------------------------------------------------
  // Takes the boot of the game about to be dealt. With saving on, the boot
  // and the game's first record are written together; a game taken up
  // takes no boot at all (it was taken when the game began).
  static WalletChange takeBoot(std::int64_t boot, const std::vector<int>& faces);
  // The cards were dealt by `dealer`.
  static void dealt(int dealer);
  // The table changed its Round.
  static void step(const RoundStep& s);
  // The game is decided: pays `payout` (it may be 0) and clears the record,
  // together; a record already cleared is not paid again.
  static void settle(std::int64_t payout);
  // The table is gone (its scene unloaded): whatever it kept is left stored.
  static void tableGone();

  // The game taken up is still being played again.
  static bool catchingUp() { return live_ && replayed_ < replayTo_; }
  static std::size_t replayedSteps() { return replayed_; }
  // The record is not played further: it is cut where the table is, and the
  // game goes on from there.
  static void stopCatchingUp();
  // While catching up: the human's next recorded step, when it is the
  // human's (`seat`) to make now.
  static std::optional<RoundStep> nextStepOf(int seat);
  // The game at the table, as recorded so far (nothing without saving).
  static const std::optional<SavedRound>& live() { return live_; }

 private:
  static void store(const SavedRound& r);
  static inline std::optional<SavedRound> resuming_;
  static inline std::optional<SavedRound> live_;
  static inline bool stored_ = false;  // the store holds live_ (else nothing to clear at settle)
  static inline std::size_t replayed_ = 0;  // steps of the record played again so far
  static inline std::size_t replayTo_ = 0;  // steps to play again (the record taken up)
};

}  // namespace zorvi::game
