/*
 * Keeps a list of pending notifications as JSON in the settings store and hands the ones that fall
 * due to a notifier. A change goes one way: read() parses the list, the caller alters it, and
 * write() stores it and refreshes next_due_, which lets advance() skip the parsing while nothing
 * is due. Between begin_changes() and end_changes() the same path works on a copy in memory.
 * initialise() has to come first: until then schedule() returns 0, the cancel and clear calls do
 * nothing, and advance() only polls the notifier.
 */
#include "platform/notifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace zorvi::platform {

using nlohmann::json;

StoredNotifications::StoredNotifications(SettingsStore& store, std::function<std::int64_t()> now,
                                         DesktopNotifier* notifier)
    : store_(store), now_(std::move(now)), notifier_(notifier) {}

StoredNotifications::List StoredNotifications::read() {
  // Once a batch holds a copy, that copy is the current list; the store may still have the older
  // text.
  if (batching_ && batch_) return *batch_;
  List list;
  const std::string text = store_.get_string(kKey);
  if (text.empty()) return list;
  // A stored text of the wrong form starts an empty list; nothing else is lost.
  const json doc = json::parse(text, nullptr, false);
  // With exceptions off, text that does not parse gives a discarded value, which is not an object
  // either, so both cases end here.
  if (!doc.is_object()) {
    log_line(LogLevel::Warning, "notifications: the stored list is not readable; starting an empty one");
    return list;
  }
  // Ids start at 1 because schedule() returns 0 for a refusal; a stored "next" of 0 or -3 becomes
  // 1.
  if (auto it = doc.find("next"); it != doc.end() && it->is_number_integer()) list.next_id = std::max(1, it->get<int>());
  if (auto it = doc.find("pending"); it != doc.end() && it->is_array()) {
    for (const json& row : *it) {
      if (!row.is_object()) continue;
      auto id = row.find("id"), at = row.find("at"), title = row.find("title"), body = row.find("body");
      // A row with a field absent or of the wrong type is skipped alone. The next write() then
      // stores the list without it.
      if (id == row.end() || at == row.end() || title == row.end() || body == row.end() || !id->is_number_integer() ||
          !at->is_number_integer() || !title->is_string() || !body->is_string())
        continue;
      list.pending.push_back({id->get<int>(), at->get<std::int64_t>(), {title->get<std::string>(), body->get<std::string>()}});
    }
  }
  if (batching_) batch_ = list;
  return list;
}

void StoredNotifications::begin_changes() { batching_ = true; }

void StoredNotifications::end_changes() {
  if (!batching_) return;
  // Cleared before the write; otherwise write() would take its batch branch and nothing would
  // reach the store.
  batching_ = false;
  if (batch_changed_ && batch_) write(*batch_);
  batch_.reset();
  batch_changed_ = false;
}

void StoredNotifications::write(const List& list) {
  if (batching_) {
    batch_ = list;
    batch_changed_ = true;
    // Kept current inside a batch too, so advance() notices a new trigger before end_changes().
    next_due_ = list.pending.empty() ? kNever : list.pending.front().at;
    return;
  }
  json rows = json::array();
  for (const Pending& p : list.pending)
    rows.push_back({{"id", p.id}, {"at", p.at}, {"title", p.content.title}, {"body", p.content.body}});
  store_.set_string(kKey, json{{"next", list.next_id}, {"pending", rows}}.dump());
  next_due_ = list.pending.empty() ? kNever : list.pending.front().at;
}

void StoredNotifications::initialise() {
  initialised_ = true;
  List list = read();
  std::stable_sort(list.pending.begin(), list.pending.end(), [](const Pending& a, const Pending& b) { return a.at < b.at; });
  // Needed for the early return below, which skips write().
  next_due_ = list.pending.empty() ? kNever : list.pending.front().at;
  const std::int64_t now = now_();
  // A trigger equal to now counts as passed: at 100, triggers 90, 100 and 130 leave only 130. The
  // kept ones stay in order.
  const auto passed = std::remove_if(list.pending.begin(), list.pending.end(), [now](const Pending& p) { return p.at <= now; });
  const auto dropped = std::distance(passed, list.pending.end());
  if (dropped == 0) return;
  list.pending.erase(passed, list.pending.end());
  log_line(LogLevel::Info, "notifications: " + std::to_string(dropped) +
                               " whose time passed while the game was closed dropped");
  write(list);
}

// next_id is left as it is, so the ids of cancelled notifications are not handed out again.
void StoredNotifications::cancel_all_pending() {
  if (!initialised_) return;
  List list = read();
  list.pending.clear();
  write(list);
}

void StoredNotifications::clear_delivered() {
  if (initialised_ && notifier_) notifier_->close_all();
}

int StoredNotifications::schedule(std::int64_t trigger, const NotificationContent& content) {
  if (!initialised_) return 0;
  List list = read();
  const int id = list.next_id++;
  // The id is used up even here: with next_id 7 this returns 7 and stores 8.
  if (trigger <= now_()) {
    log_line(LogLevel::Info, "notifications: '" + content.title + "' is for a moment already past; dropped");
    write(list);
    return id;
  }
  list.pending.push_back({id, trigger, content});
  // Equal triggers stay in the order they were scheduled. write() and advance() take the front as
  // the earliest.
  std::stable_sort(list.pending.begin(), list.pending.end(), [](const Pending& a, const Pending& b) { return a.at < b.at; });
  write(list);
  return id;
}

void StoredNotifications::advance(std::int64_t now) {
  if (notifier_) notifier_->poll();
  if (!initialised_) return;
  // Read only when something may be due: this runs every frame.
  if (next_due_ > now) return;
  List list = read();
  std::vector<Pending> due;
  while (!list.pending.empty() && list.pending.front().at <= now) {
    due.push_back(list.pending.front());
    list.pending.erase(list.pending.begin());
  }
  // Also moves next_due_ on: at 100, triggers 90, 100 and 130 leave it at 130, so the frames until
  // then do not read the list.
  write(list);
  for (const Pending& p : due) {
    log_line(LogLevel::Info, "notifications: showing '" + p.content.title + "'");
    if (notifier_) notifier_->show(p.content);
  }
}

std::vector<StoredNotifications::Pending> StoredNotifications::pending() { return read().pending; }

}  // namespace zorvi::platform
