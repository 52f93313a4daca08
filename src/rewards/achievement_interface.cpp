/*
 * Moves stored counters when games end, shows them as rows on a board and pays their rewards. The
 * settings store holds the truth: a change is written there first, and then the achievement and
 * quest boards are rebuilt from it. Setting up a row reads its record, repairs or caps it, and
 * opens the claim control when the goal is reached. A claim is decided again on the stored record
 * inside the wallet's transaction, so a row's own flags serve only for display and as a first
 * check. Rows point into the board's list of definitions, which must therefore outlive them
 * unmoved.
 */
#include "rewards/achievement_interface.h"

#include <exception>
#include <optional>

#include "engine/log.h"
#include "profile/user_prefs.h"
#include "profile/wallet.h"
#include "rewards/coin_burst.h"
#include "rewards/daily_quest.h"
#include "rewards/progress_record.h"
#include "table/board_manager.h"
#include "text/localization_manager.h"

namespace zorvi::game {

namespace {

// This and the next are text-table keys for the claim control's caption, turned into words by
// reward_text.
constexpr const char* kClaimKey = "claim";
constexpr const char* kClaimedKey = "claimed";

// Raises or lowers one record; `next` gives the new record from the old.
template <typename Next>
void change_record(std::string_view id, const char* first_log, Next next) {
  // An empty text means that the counter has no record yet, and the change is dropped rather than
  // creating one. Exceptions end here as a log line, so a failing store does not interrupt the
  // game event that raised the counter.
  try {
    platform::SettingsStore& store = UserPrefs::store();
    const std::string text = store.get_string(id);
    engine::log("Achievement ", id, first_log, text);
    if (text.empty()) return;
    std::string why;
    const std::optional<ProgressRecord> p = read_record(text, &why);
    if (!p) {
      engine::log("Exception While Decrement Achievement Id", id, " ", why);
      return;
    }
    const std::string written = next(*p);
    // Must come before the boards are set up below, since their rows read the record back from the
    // store.
    store.set_string(id, written);
    engine::log("Saving Data ", written);
    if (AchievementInterface::instance) AchievementInterface::instance->SetUpAchivement();
    if (DailyQuest::instance) DailyQuest::instance->SetUpQuest();
  } catch (const std::exception& e) {
    engine::log("Exception While Decrement Achievement Id", id, " ", e.what());
  }
}

}  // namespace

std::string reward_text(std::string_view key) {
  if (LocalizationManager::instance) return LocalizationManager::instance->GetStringFromKey(key);
  return std::string(key);
}

std::string AchievementInterface::record(long long progress, bool isClaimed) {
  return record_text(progress, isClaimed);
}

void AchievementInterface::Increment(std::string_view id) {
  // The claimed flag is carried over, so further wins do not reopen a reward already taken.
  change_record(id, " ", [](const ProgressRecord& p) { return record_text(raised(p.progress), p.isClaimed); });
}

void AchievementInterface::Decrement(std::string_view id) {
  // The flag is written as false whatever it was, so the reward can be claimed again once the
  // counter is back at its goal.
  change_record(id, " string ", [](const ProgressRecord& p) { return record_text(lowered_by_ten(p.progress), false); });
}

// Runs once per moment of a game, and each moment raises its own counters, so none is counted
// twice. For example, a human win in Katte mode with a joker and six players, without isZorviKot,
// raises eleven counters at Paid: five "won", three "questWin", questKatteWin, questJokerWin and
// questBigTableWin. Settled does not look at who won.
void AchievementInterface::OnGameOver(const GameOutcome& outcome, AfterGame moment) {
  if (moment == AfterGame::Decided && outcome.humanWon()) {
    if (outcome.isZorviKot) Increment("zorvikot");
  } else if (moment == AfterGame::Paid && outcome.humanWon()) {
    // Their thresholds belong to the achievements: each is raised once.
    for (const char* key : {"won10", "won50", "won100", "won250", "won500"}) Increment(key);
    // The daily quests count the same win on counters of their own.
    for (const char* key : {"questWin1", "questWin3", "questWin5"}) Increment(key);
    if (outcome.isZorviKot) Increment("questZorvikot");
    Increment(outcome.config.gameMode == GameMode::Katte ? "questKatteWin" : "questHideWin");
    if (outcome.config.hasJoker) Increment("questJokerWin");
    if (outcome.config.noOfPlayer >= 6) Increment("questBigTableWin");
  } else if (moment == AfterGame::Settled) {
    Increment("welcome");
    for (const char* key : {"questPlay3", "questPlay5", "questPlay10"}) Increment(key);
  }
}

// The token must be kept until on_disable, which needs it to remove exactly this subscription.
void AchievementListener::on_enable() { token_ = BoardManager::OnGameOver.subscribe(&AchievementInterface::OnGameOver); }
void AchievementListener::on_disable() { BoardManager::OnGameOver.unsubscribe(token_); }

// The board.

void AchievementInterface::awake() { instance = this; }
void AchievementInterface::start() {
  // Lets the language handler rebuild from now on. A change that comes earlier needs no rebuild,
  // because the rows built here take their texts in the language then set.
  started_ = true;
  SetUpAchivement();
}

void AchievementInterface::on_enable() {
  languageToken_ = LocalizationManager::OnChangeFonts.subscribe([this] {
    if (started_) rebuild();
  });
}

void AchievementInterface::on_disable() { LocalizationManager::OnChangeFonts.unsubscribe(languageToken_); }
void AchievementInterface::on_destroy() {
  // The check keeps a board that is going away from clearing the pointer when another board has
  // registered since.
  if (instance == this) instance = nullptr;
}

void AchievementInterface::SetUpAchivement() { build_rows(achivement); }

void AchievementInterface::build_rows(std::vector<AchievementSystem::Achievement>& list) {
  engine::GameObject* content = Content.get();
  if (!content || !AchivementPrefab) return;
  // Children already marked destroyed can still be in the list, so they are skipped here and in
  // rows().
  for (const auto& child : content->children())
    if (!child->is_destroyed()) engine::destroy(child.get());
  for (AchievementSystem::Achievement& definition : list) {
    engine::GameObject* row_object = engine::instantiate(AchivementPrefab, content);
    AchievemetItem* row = row_object ? row_object->get_component<AchievemetItem>() : nullptr;
    if (!row) continue;
    // Set before setUpAchivement, which returns at once without a definition. The address is that
    // of the list's element, not of a copy, so the row's isDone mark lands in the list.
    row->achivemet = &definition;
    row->setUpAchivement();
  }
}

void AchievementInterface::OnClose() {
  if (engine::GameObject* board = AchievementBoard.get()) board->set_active(!board->active_self());
}

std::vector<AchievemetItem*> AchievementInterface::rows() const {
  std::vector<AchievemetItem*> out;
  if (engine::GameObject* content = Content.get())
    for (const auto& child : content->children())
      if (!child->is_destroyed())
        if (auto* row = child->get_component<AchievemetItem>()) out.push_back(row);
  return out;
}

// One row.

std::string AchievemetItem::getValueFromId(const std::string& key) const { return UserPrefs::store().get_string(key); }

void AchievemetItem::saveValue(const std::string& key, int value) {
  // Writes the row's current isClaimed, which starts out true. The flag must therefore be taken
  // from the record, or cleared, before the first save, or a fresh counter would be stored as
  // claimed.
  UserPrefs::store().set_string(key, record_text(value, isClaimed));
}

void AchievemetItem::show_claimed() {
  if (!claim) return;
  if (engine::Label* caption = engine::first_label(claim->game_object())) caption->text = reward_text(kClaimedKey);
  // Cleared before show_claim_state, which picks the picture from this flag.
  claim->interactable = false;
  show_claim_state();
}

void AchievemetItem::show_claim_state() {
  // A claim that can be taken stands out; one that cannot is grey.
  if (engine::Image* picture = claim ? claim->game_object()->get_component<engine::Image>() : nullptr)
    picture->picture = claim->interactable ? "ui/button_green" : "ui/button_grey";
}

void AchievemetItem::setUpAchivement() {
  if (!achivemet) return;
  AchievementSystem::Achievement& d = *achivemet;
  if (claim) {
    // Closed until the record has been read, with the caption set back in case this row showed a
    // claimed reward before.
    claim->interactable = false;
    if (engine::Label* caption = engine::first_label(claim->game_object())) caption->text = reward_text(kClaimKey);
  }
  id = d.id;
  nameId = d.nameId;
  reward = d.reward;
  if (achivementName) achivementName->text = reward_text(d.name);
  if (rewardText) rewardText->text = std::to_string(d.reward);
  if (description) description->text = reward_text(d.description);
  if (icon && !d.icon.empty()) icon->picture = d.icon;

  const std::string text = getValueFromId(nameId);
  std::string why;
  // Missing and unreadable records both end as nullopt and take the same path; only the unreadable
  // one is logged as an error.
  const std::optional<ProgressRecord> stored = text.empty() ? std::nullopt : read_record(text, &why);
  if (!stored) {
    // Missing, or unreadable: shown as a fresh counter and written as one,
    // so nothing unearned can be paid from it.
    if (!text.empty()) engine::Log::error("achievement ", nameId, ": record ", text, " is unreadable (", why, "); starting it again");
    isClaimed = false;
    progress = 0;
    saveValue(nameId, 0);
  } else {
    progress = stored->progress;
    isClaimed = stored->isClaimed;
    if (isClaimed) show_claimed();
  }
  const std::string goal = std::to_string(d.condition);
  // With a goal of 10, a stored 3 shows "3/10" and is not rewritten, a stored 12 is saved as 10
  // and shows "10/10", and 0 shows "0/10" and is saved as 0.
  if (progress > 0) {
    if (progress < d.condition) {
      if (condition) condition->text = std::to_string(progress) + "/" + goal;
    } else {
      d.isDone = true;
      isDone = true;
      saveValue(nameId, d.condition);  // never above the goal once shown
      progress = d.condition;
      if (condition) condition->text = goal + "/" + goal;
    }
  } else {
    if (condition) condition->text = "0/" + goal;
    saveValue(nameId, 0);
  }
  // The row's own isDone starts false, so a d.isDone left in the list by an earlier row does not
  // open the claim by itself.
  if (claim) claim->interactable = d.isDone && isDone && !isClaimed;
  if (isDone && isClaimed) show_claimed();
  // Comes last because the picture follows the final value of interactable.
  show_claim_state();
  // A row may be set up more than once, and a second subscription would run the claim twice for
  // one tap.
  if (claim && !bound_) {
    bound_ = true;
    claim->on_click.subscribe([this] { claimAchivement(); });
  }
}

void AchievemetItem::claimAchivement() {
  // A cheap first check on what the row shows; the stored record decides below.
  if (!isDone || isClaimed || !achivemet) return;
  const int goal = achivemet->condition;
  // The payment and the claimed record together, decided on what is stored.
  const WalletClaim claimed = Wallet::claim(
      reward, {nameId}, [goal](const platform::SettingsStore::Values& current) -> std::optional<platform::SettingsStore::Values> {
        // current[0] belongs to nameId, the one key passed in, and the single value returned is
        // its new record. Returning nullopt refuses the claim. With a goal of 10, a stored 9 is
        // refused, while an unclaimed 10 or 12 is replaced by a claimed 10.
        const std::string* text = current[0] ? std::get_if<std::string>(&*current[0]) : nullptr;
        const std::optional<ProgressRecord> p = text ? read_record(*text) : std::nullopt;
        if (!p || p->isClaimed || p->progress < goal) return std::nullopt;
        return platform::SettingsStore::Values{record_text(goal, true)};
      });
  if (!claimed.paid) {
    // Already claimed (another board, an earlier run) or not earned after
    // all: show what is stored. A busy store leaves the claim open.
    const std::optional<ProgressRecord> now = read_record(getValueFromId(nameId));
    // Only a record that reads as claimed closes the row; in other cases the control stays as it
    // was and can be tapped again.
    if (now && now->isClaimed) {
      isClaimed = true;
      show_claimed();
    }
    engine::log("claim of ", nameId, " paid nothing");
    return;
  }
  // Keeps the row in step with the record just written, since saveValue would store this flag.
  isClaimed = true;
  show_claimed();
  ShowCoinExplosion();
}

}  // namespace zorvi::game
