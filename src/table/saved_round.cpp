/*
 * Keeps the game in play as one line of text in the settings store, so that it can be replayed
 * from its seed and steps. For a new game takeBoot opens the record, dealt adds the dealer, step
 * appends and stores each move, and settle pays out and empties it. For a saved one pending reads
 * the text and tries it on a separate Round, takeUp sets up the table, and takeBoot adopts the
 * record without charging again. The table's steps are then matched against the saved ones until
 * it has caught up.
 */
#include "table/saved_round.h"

#include <charconv>

#include "engine/log.h"
#include "engine/random.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "rules/deck.h"
#include "rules/round.h"
#include "table/board_manager.h"
#include "table/deal_number.h"
#include "table/dealer.h"
#include "table/engine_random.h"
#include "table/setup_game_board.h"

namespace zorvi::game {

namespace {

// The text: fields split by ';'
//   Z<form>;<rules>;<decks>;<jokers 0|1>;<K|H>;<boot>;<seed>;<dealer>;<N|E>;<faces>;<steps>
// faces split by ',', steps split by ',': a kind letter, then for a hide or
// a play "<seat>.<card code>" (and 'j' for a hide asked by a joker's click),
// for a reveal "<seat>".
constexpr std::size_t kFields = 11;
// Limits both sides: read() refuses a longer list, and step() stops storing beyond it.
constexpr std::size_t kMostSteps = 400;

// Empty text gives no parts, while "a,,b" gives three with an empty one in the middle. The parts
// point into the caller's text, which must outlive them.
std::vector<std::string_view> split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  if (s.empty()) return out;
  for (std::size_t from = 0;;) {
    const std::size_t at = s.find(by, from);
    out.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

// The whole text must be the number: "12x", an empty field or a value too large for T all fail.
template <class T>
bool number(std::string_view s, T& out) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Any byte can be decoded, so the result is checked afterwards: a joker, or a real suit with a
// rank from 2 to the ace. `out` may have been changed even when this returns false.
bool cardOf(std::string_view s, CardValue& out) {
  int code = 0;
  if (!number(s, code) || code < 0 || code > 255) return false;
  out = Deck::fromCode(static_cast<std::uint8_t>(code));
  const bool joker = out.isJoker();
  const bool plain = out.Suit >= kClub && out.Suit <= kSpade && out.Rank >= 2 && out.Rank <= kAce;
  return joker || plain;
}

// Reads what stepText writes. A kill or an end must be a bare letter, and anything left over makes
// the step invalid.
std::optional<RoundStep> stepOf(std::string_view s) {
  if (s.empty()) return std::nullopt;
  RoundStep st;
  const char kind = s.front();
  s.remove_prefix(1);
  switch (kind) {
    case 'k':
    case 'e':
      if (!s.empty()) return std::nullopt;
      st.kind = kind == 'k' ? RoundStep::Kind::Kill : RoundStep::Kind::End;
      return st;
    case 'r':
      st.kind = RoundStep::Kind::Reveal;
      if (!number(s, st.seat)) return std::nullopt;
      return st;
    case 'h':
    case 'p': {
      st.kind = kind == 'h' ? RoundStep::Kind::Hide : RoundStep::Kind::Play;
      // The joker mark is cut off before the card code is read, since number() would refuse it.
      // "h3.45j" becomes a hide by seat 3 of card code 45 with byJoker set; "p3.45j" is refused,
      // as a play takes no mark.
      if (st.kind == RoundStep::Kind::Hide && !s.empty() && s.back() == 'j') {
        st.byJoker = true;
        s.remove_suffix(1);
      }
      const std::size_t dot = s.find('.');
      if (dot == std::string_view::npos || !number(s.substr(0, dot), st.seat) || !cardOf(s.substr(dot + 1), st.card))
        return std::nullopt;
      return st;
    }
    default: return std::nullopt;
  }
}

std::string stepText(const RoundStep& s) {
  // The enum's value is itself the letter written, so the values must stay the letters that stepOf
  // reads.
  std::string out(1, static_cast<char>(s.kind));
  switch (s.kind) {
    case RoundStep::Kind::Kill:
    case RoundStep::Kind::End: break;
    case RoundStep::Kind::Reveal: out += std::to_string(s.seat); break;
    case RoundStep::Kind::Hide:
    case RoundStep::Kind::Play:
      out += std::to_string(s.seat) + "." + std::to_string(Deck::cardCode(s.card));
      if (s.byJoker) out += 'j';
      break;
  }
  return out;
}

std::string describe(const RoundStep& s) {
  std::string out = stepText(s);
  if (s.kind == RoundStep::Kind::Hide || s.kind == RoundStep::Kind::Play) out += " (" + cardText(s.card) + ")";
  return out;
}

// The dealer and the steps are left out because they change as the game goes on, while the fields
// compared are fixed once the boot is taken.
bool sameGame(const SavedRound& a, const SavedRound& b) {
  return a.seed == b.seed && a.decks == b.decks && a.jokers == b.jokers && a.mode == b.mode && a.boot == b.boot;
}

platform::SettingsStore& settings() { return UserPrefs::store(); }

}  // namespace

// The field order must match read(). The last ';' is written even when there are no steps, so a
// fresh record still splits into eleven fields.
std::string SavedRound::text() const {
  std::string out = "Z" + std::to_string(kForm) + ";" + std::to_string(kRules) + ";" + std::to_string(decks) + ";" +
                    (jokers ? "1" : "0") + ";" + (mode == GameMode::Hide ? "H" : "K") + ";" + std::to_string(boot) +
                    ";" + std::to_string(seed) + ";" + std::to_string(dealer) + ";" +
                    (level == BotLevel::Expert ? "E" : "N") + ";";
  for (std::size_t i = 0; i < faces.size(); ++i) out += (i ? "," : "") + std::to_string(faces[i]);
  out += ";";
  for (std::size_t i = 0; i < steps.size(); ++i) out += (i ? "," : "") + stepText(steps[i]);
  return out;
}

// Returns a record only when every field passes; otherwise the reason goes to `why`, which may be
// null. This checks form and ranges, and refusal() checks whether the steps can be played.
std::optional<SavedRound> SavedRound::read(std::string_view text, std::string* why) {
  auto fail = [why](std::string reason) -> std::optional<SavedRound> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.size() > kLongest) return fail("longer than any game");
  const std::vector<std::string_view> f = split(text, ';');
  if (f.size() != kFields) return fail("not a saved game");
  if (f[0] != "Z" + std::to_string(kForm)) return fail("saved in another form (" + std::string(f[0].substr(0, 8)) + ")");
  int rules = 0;
  if (!number(f[1], rules) || rules != kRules) return fail("saved by a version that plays differently");
  SavedRound r;
  if (!number(f[2], r.decks) || r.decks < 1 || r.decks > 4) return fail("no such number of decks");
  if (f[3] != "0" && f[3] != "1") return fail("jokers neither on nor off");
  r.jokers = f[3] == "1";
  if (f[4] != "K" && f[4] != "H") return fail("no such mode");
  r.mode = f[4] == "H" ? GameMode::Hide : GameMode::Katte;
  // The upper bound is the largest 32-bit int, because takeUp narrows the boot to int.
  if (!number(f[5], r.boot) || r.boot < 0 || r.boot > 0x7fffffff) return fail("no such boot");
  if (!number(f[6], r.seed) || r.seed == 0 || r.seed > DealNumber::kLargestSeed) return fail("no such deal");
  // The seat count comes from the fields read so far, so the dealer, pictures and steps can be
  // checked only after this point.
  const int seats = r.config().noOfPlayer;
  // Dealer 0 is valid: it marks a game that was left before its deal.
  if (!number(f[7], r.dealer) || r.dealer < 0 || r.dealer > seats) return fail("no such dealer");
  if (f[8] != "N" && f[8] != "E") return fail("no such level");
  r.level = f[8] == "E" ? BotLevel::Expert : BotLevel::Normal;
  for (std::string_view face : split(f[9], ',')) {
    int n = 0;
    if (!number(face, n) || n < 0 || n > 1000) return fail("no such picture");
    r.faces.push_back(n);
  }
  // One picture for each seat except the human's: a table of four needs three.
  if (r.faces.size() != static_cast<std::size_t>(seats - 1)) return fail("pictures for another table");
  const std::vector<std::string_view> steps = split(f[10], ',');
  if (steps.size() > kMostSteps) return fail("more steps than any game");
  for (std::string_view s : steps) {
    const std::optional<RoundStep> st = stepOf(s);
    // Only the range is checked here; whether that seat may act at that moment is left to the
    // replay.
    if (!st || st->seat < 0 || st->seat > seats) return fail("a damaged step (" + std::string(s.substr(0, 12)) + ")");
    r.steps.push_back(*st);
  }
  if (r.dealer == 0 && !r.steps.empty()) return fail("steps before the deal");
  return r;
}

// Plays the steps on a Round of its own and returns the first objection, or empty text when all of
// them go through. The board's game is not touched.
std::string SavedRound::refusal() const {
  if (steps.empty()) return {};
  const TableConfig cfg = config();
  // The deal as the table deals it: the generator seeded with the deal's
  // seed, the game's own draws left as they were.
  const engine::Random::State before = engine::Random::state();
  // The Round draws its shuffle while it is constructed, so the seed goes in just before and the
  // old state comes back just after. Without the restore, a mere check would change the numbers
  // drawn next.
  engine::Random::seed(seed);
  Round round(cfg, dealer, engineRandom());
  engine::Random::restore(before);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const RoundStep& s = steps[i];
    const std::string at = "step " + std::to_string(i + 1) + " " + describe(s) + ": ";
    // Asked before each step, so the step that decides the game is accepted and one that follows
    // it is refused.
    if (round.isOver()) return at + "the game was already decided";
    switch (s.kind) {
      case RoundStep::Kind::Hide:
        if (RoundStatus st = round.hideCard(s.seat, s.card); st != RoundStatus::Ok) return at + roundStatusText(st);
        break;
      case RoundStep::Kind::Reveal:
        // revealHiddenCard takes no seat, so the saved seat is compared with the turn here.
        if (s.seat != round.currentTurn() || !round.revealHiddenCard()) return at + "no hidden card to open";
        break;
      case RoundStep::Kind::Kill: round.killJokers(); break;
      case RoundStep::Kind::Play:
        if (const PlayOutcome o = round.play(s.seat, s.card); o.status != RoundStatus::Ok)
          return at + roundStatusText(o.status);
        break;
      case RoundStep::Kind::End:
        if (const TrickOutcome t = round.endTrick(); t.status != RoundStatus::Ok) return at + roundStatusText(t.status);
        break;
    }
  }
  return {};
}

BotLevel storedBotLevel() {
  platform::SettingsStore& store = settings();
  if (!store.has_key("BotLevel")) return BotLevel::Normal;
  return botLevelFromText(store.get_string("BotLevel"));
}

// --- before a table ------------------------------------------------------------

std::optional<SavedRound> RoundSave::pending() {
  platform::SettingsStore& store = settings();
  if (!store.has_key(kKey)) return std::nullopt;
  const std::string text = store.get_string(kKey);
  if (text.empty()) return std::nullopt;
  std::string why;
  std::optional<SavedRound> r = SavedRound::read(text, &why);
  // `why` now holds the replay's objection, and empty means the game can go on.
  if (r) why = r->refusal();
  if (r && why.empty()) return r;
  engine::Log::warning("The saved game cannot be played again (", why, "); it is kept under ", kAsideKey,
                       " and a new game starts");
  // The copy is written before the record is emptied, so the text is not lost between the two
  // writes. Emptying the record keeps the next start from trying it again.
  store.set_string(kAsideKey, text.substr(0, SavedRound::kLongest));
  store.set_string(kKey, "");
  return std::nullopt;
}

// Drops the game both in memory and in the store. The boot is not paid back here.
void RoundSave::giveUp() {
  resuming_.reset();
  tableGone();
  platform::SettingsStore& store = settings();
  if (store.has_key(kKey) && !store.get_string(kKey).empty()) store.set_string(kKey, "");
}

// Sets the shared table settings and leaves the record waiting in resuming_ for takeBoot. The seat
// count follows from the decks only when setSeatsFromDecks runs. At four seats, a saved dealer 3
// sets dealerPlyayerId to 2, and a saved dealer 1 sets it to 4.
void RoundSave::takeUp(const SavedRound& saved) {
  resuming_ = saved;
  Dealer::deckCount = saved.decks;
  Dealer::hasJoker = saved.jokers;
  BoardManager::gameMode = saved.mode;
  BoardManager::betAmount = static_cast<int>(saved.boot);
  const int seats = saved.config().noOfPlayer;
  // Makes the coming deal use the saved seed; beforeDeal takes the dealer from the table, not from
  // this number.
  DealNumber::next = DealNumber::make(saved.seed, saved.dealer);
  // The set-up passes the deal on to the next seat: start from the seat
  // before. A game left before its deal draws its first dealer again.
  Dealer::dealerPlyayerId = saved.dealer == 0 ? 0 : saved.dealer == 1 ? seats : saved.dealer - 1;
  RandomPlayerManager::nextDp = saved.faces;
}

// --- the table -----------------------------------------------------------------

void RoundSave::store(const SavedRound& r) { settings().set_string(kKey, r.text()); }

// Starts the record of a game and takes its boot. A resumed game changes no coins, and with saving
// or deal numbers switched off the boot is taken without a record.
WalletChange RoundSave::takeBoot(std::int64_t boot, const std::vector<int>& faces) {
  if (resuming_) {
    // Taken when the game began.
    live_ = std::move(resuming_);
    // Moving from an optional leaves it engaged, so without this reset the next game would be
    // taken for a resumed one.
    resuming_.reset();
    stored_ = true;
    replayed_ = 0;
    // With 12 steps saved, step() matches the table's first 12 against them before it appends
    // anything.
    replayTo_ = live_->steps.size();
    return {Wallet::balance(), UserPrefs::store().persistent()};
  }
  tableGone();
  if (!enabled || !DealNumber::enabled) return Wallet::change(-boot);
  SavedRound r;
  r.decks = Dealer::deckCount;
  r.jokers = Dealer::hasJoker;
  r.mode = BoardManager::gameMode;
  r.boot = boot;
  r.level = storedBotLevel();
  r.faces = faces;
  // The deal's seed drawn now, so that the first record holds it.
  if (!DealNumber::next) DealNumber::next = DealNumber::make(static_cast<std::uint64_t>(engine::Random::Range(1, 1000000000)), 0);
  r.seed = DealNumber::seedOf(*DealNumber::next);
  const std::string text = r.text();
  using Values = platform::SettingsStore::Values;
  // The boot and the record go in as one claim, so that coins are not taken for a game with no
  // record.
  const WalletClaim claim = Wallet::claim(-boot, {kKey}, [&text](const Values&) -> std::optional<Values> {
    return Values{platform::SettingValue{text}};
  });
  live_ = std::move(r);
  if (claim.paid) {
    stored_ = true;
    return claim.coins;
  }
  // The store stayed busy: the boot on its own, the record after it.
  engine::Log::warning("The boot and the saved game could not be written together; written one after the other");
  const WalletChange paid = Wallet::change(-boot);
  store(*live_);
  stored_ = true;
  return paid;
}

// Nothing is written when the dealer is already the saved one, as in a resumed game. A different
// dealer means other hands, so the saved steps no longer fit and are dropped.
void RoundSave::dealt(int dealer) {
  if (!live_) return;
  if (live_->dealer == dealer) return;
  if (live_->dealer != 0) {
    engine::Log::warning("The saved game was dealt by seat ", live_->dealer, ", the table by seat ", dealer,
                         "; it goes on from the deal");
    live_->steps.clear();
    replayed_ = replayTo_ = 0;
  }
  live_->dealer = dealer;
  store(*live_);
}

// While catching up, a step equal to the saved one only moves the position on and is not stored
// again.
void RoundSave::step(const RoundStep& s) {
  if (!live_) return;
  if (replayed_ < replayTo_) {
    if (live_->steps[replayed_] == s) {
      ++replayed_;
      return;
    }
    engine::Log::warning("The saved game went another way at step ", replayed_ + 1, " (", describe(live_->steps[replayed_]),
                         " saved, ", describe(s), " now); it goes on from there");
    // Keeps the part that matched and ends the catching up. If the fifth of 12 saved steps
    // differs, replayed_ is 4, four steps stay, and the new one becomes the fifth.
    live_->steps.resize(replayed_);
    replayTo_ = replayed_;
  }
  live_->steps.push_back(s);
  // The list in memory still grows, but the stored text stays at a length that read() accepts.
  if (live_->steps.size() > kMostSteps) return;  // no game makes so many; keep what was saved
  store(*live_);
}

// Pays the game out and empties its record. With no record in play the payout is made on its own.
void RoundSave::settle(std::int64_t payout) {
  if (!live_ || !stored_) {
    tableGone();
    if (payout != 0) Wallet::change(payout);
    return;
  }
  // Copied first, because tableGone() clears live_ and the checks below still need the game's
  // identity.
  const SavedRound ours = *live_;
  tableGone();
  using Values = platform::SettingsStore::Values;
  // A missing value, one that is not text, or text that cannot be read counts as not ours.
  auto isOurs = [&ours](const std::optional<platform::SettingValue>& v) {
    const std::string* text = v ? std::get_if<std::string>(&*v) : nullptr;
    const std::optional<SavedRound> r = text ? SavedRound::read(*text) : std::nullopt;
    return r && sameGame(*r, ours);
  };
  const WalletClaim claim = Wallet::claim(payout, {kKey}, [&isOurs](const Values& now) -> std::optional<Values> {
    // Returning nothing declines the claim, so the payout is not made against an emptied record or
    // another game's.
    if (!isOurs(now[0])) return std::nullopt;
    return Values{platform::SettingValue{std::string()}};
  });
  if (claim.paid) return;
  platform::SettingsStore& store = settings();
  // An unpaid claim has two causes, told apart by looking again: if the record is gone, nothing
  // more is paid; if it is still ours, the two writes follow one by one.
  if (!isOurs(store.has_key(kKey) ? std::optional<platform::SettingValue>(store.get_string(kKey)) : std::nullopt)) {
    engine::Log::warning("The game's record was already cleared: its payout is not made again");
    return;
  }
  // The store stayed busy: the payout on its own, then the record cleared.
  engine::Log::warning("The payout and the saved game's end could not be written together; written one after the other");
  if (payout != 0) Wallet::change(payout);
  store.set_string(kKey, "");
}

// Forgets the game in memory only. The stored text stays, so pending() can still offer it later.
void RoundSave::tableGone() {
  live_.reset();
  stored_ = false;
  replayed_ = replayTo_ = 0;
}

// Gives up the saved steps not yet repeated and stores the shorter record, so later steps are
// appended after those already made. Does nothing once the table has caught up.
void RoundSave::stopCatchingUp() {
  if (!live_ || replayed_ >= replayTo_) return;
  live_->steps.resize(replayed_);
  replayTo_ = replayed_;
  store(*live_);
}

// Looks at the next saved step without using it up; the position moves when the seat's move comes
// back through step(). Gives nothing when the step is another seat's, or is neither a hide nor a
// play.
std::optional<RoundStep> RoundSave::nextStepOf(int seat) {
  if (!catchingUp()) return std::nullopt;
  const RoundStep& s = live_->steps[replayed_];
  if (s.seat != seat || (s.kind != RoundStep::Kind::Hide && s.kind != RoundStep::Kind::Play)) return std::nullopt;
  return s;
}

}  // namespace zorvi::game
