#pragma once
// Local notifications on the desktop: the pending ones are kept in the
// stored settings (key "LocalNotifications", a JSON text) and, while the
// game runs, one whose time comes is shown through the desktop's
// notification service.
//
// What happens to a trigger that is already past:
//   - at start-up (initialise), a notification whose time passed while the
//     game was closed is dropped, not shown late;
//   - a notification scheduled for a moment already past is dropped too (a
//     reminder for 21:45 made at 22:00 is not shown at once).
// Both are logged.

#include <cstdint>
#include <climits>
#include <functional>
#include <optional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mobile_services.h"
#include "platform/settings_store.h"

namespace zorvi::platform {

// Shows a notification on the desktop now. The work may be done off the
// main thread; poll() (main thread) logs what happened since.
class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  virtual void show(const NotificationContent& content) = 0;
  // Takes away every notification it showed.
  virtual void close_all() = 0;
  virtual void poll() {}
};

// Through libnotify (the desktop's notification service over D-Bus), on a
// worker thread of its own so that a slow or missing service never holds a
// frame. A service that cannot be reached is logged, never fatal.
std::unique_ptr<DesktopNotifier> make_libnotify_notifier(std::string app_name);

class StoredNotifications final : public NotificationService {
 public:
  static constexpr const char* kKey = "LocalNotifications";

  struct Pending {
    int id = 0;
    std::int64_t at = 0;  // local seconds
    NotificationContent content;
  };

  // `now` gives the local time in seconds (see mobile_services.h).
  StoredNotifications(SettingsStore& store, std::function<std::int64_t()> now, DesktopNotifier* notifier);

  void grant_consent() override { consent_ = true; }
  // Reads the stored list and drops what fell due while the game was closed.
  void initialise() override;
  bool initialised() const override { return initialised_; }
  void cancel_all_pending() override;
  void clear_delivered() override;
  int schedule(std::int64_t trigger_local_seconds, const NotificationContent& content) override;
  // The list as changed meanwhile is written once, by end_changes().
  void begin_changes() override;
  void end_changes() override;

  // Shows what is due at `local_seconds` and forgets it.
  void advance(std::int64_t local_seconds);

  // What is pending, in trigger order.
  std::vector<Pending> pending();
  // The earliest trigger (local seconds) advance() shows; INT64_MAX for none.
  std::int64_t next_due() const { return initialised_ ? next_due_ : kNever; }

 private:
  struct List {
    int next_id = 1;
    std::vector<Pending> pending;
  };
  List read();
  void write(const List& list);

  SettingsStore& store_;
  std::function<std::int64_t()> now_;
  DesktopNotifier* notifier_;
  static constexpr std::int64_t kNever = INT64_MAX;
  std::int64_t next_due_ = kNever;  // the earliest pending trigger, as last written
  bool consent_ = false;
  bool initialised_ = false;
  // Between begin_changes() and end_changes(): the list as changed, once
  // read, and whether it differs from the stored one.
  bool batching_ = false;
  std::optional<List> batch_;
  bool batch_changed_ = false;
};

}  // namespace zorvi::platform
