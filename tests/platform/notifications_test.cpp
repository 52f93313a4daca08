/*
 * Drives the list of pending notifications with a settings store in memory, a clock set by hand
 * and a recorder in place of the desktop, then tries the libnotify notifier where the bus or the
 * library is out of reach. Services made by the fixture share one store, so a second one built
 * after the first stands for the next start of the game. A service has to be initialised before it
 * accepts anything, and shows what is due when it is advanced. The notifier tests instead collect
 * log lines and poll until the first one arrives.
 */
#include "platform/notifications.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop_libraries.h"
#include "platform/log.h"

namespace zorvi::platform {
namespace {

class Shown final : public DesktopNotifier {
 public:
  void show(const NotificationContent& c) override { titles.push_back(c.title); }
  void close_all() override { ++closed; }
  std::vector<std::string> titles;
  int closed = 0;
};

class NotificationsTest : public ::testing::Test {
 protected:
  // The clock closure reads `now` through `this` at each call, so a test that changes `now` moves
  // the time for services already made as well.
  StoredNotifications service() { return StoredNotifications(store, [this] { return now; }, &shown); }
  MemorySettingsStore store;
  Shown shown;
  std::int64_t now = 1000;
};

TEST_F(NotificationsTest, ADueNotificationIsShownOnceWhileTheGameRuns) {
  StoredNotifications s = service();
  s.initialise();
  // Scheduled in reverse order on purpose: 1004 shows nothing, 1005 shows "sooner", 1010 shows
  // "later", and 1011 must not show either again.
  s.schedule(1010, {"later", "b"});
  s.schedule(1005, {"sooner", "b"});
  s.advance(1004);
  EXPECT_TRUE(shown.titles.empty());
  s.advance(1005);
  s.advance(1010);
  s.advance(1011);
  EXPECT_EQ(shown.titles, (std::vector<std::string>{"sooner", "later"}));
  EXPECT_TRUE(s.pending().empty());
}

TEST_F(NotificationsTest, WhatIsPendingIsKeptInTheStoredSettingsAndWhatFellDueMeanwhileIsDropped) {
  {
    // The block ends the first service, so what the second one knows can come from the store
    // alone.
    StoredNotifications s = service();
    s.initialise();
    s.schedule(1100, {"missed", "b"});
    s.schedule(5000, {"kept", "b"});
  }
  // At 2000 the entry for 1100 is past and the one for 5000 is still ahead, so one of the two is
  // left.
  now = 2000;  // the game was closed from 1000 to 2000
  StoredNotifications again = service();
  again.initialise();
  ASSERT_EQ(again.pending().size(), 1u);
  EXPECT_EQ(again.pending()[0].content.title, "kept");
  again.advance(2001);
  EXPECT_TRUE(shown.titles.empty()) << "the missed one is not shown late";
}

TEST_F(NotificationsTest, ATriggerAlreadyPastIsDroppedAndCancelEmptiesTheList) {
  StoredNotifications s = service();
  s.initialise();
  // 900 lies before the clock's 1000, so the entry is dropped, yet the id returned must still
  // differ from that of the entry that is kept.
  const int past = s.schedule(900, {"past", "b"});
  const int next = s.schedule(1200, {"next", "b"});
  EXPECT_NE(past, next);
  EXPECT_EQ(s.pending().size(), 1u);
  s.cancel_all_pending();
  s.clear_delivered();
  s.advance(1300);
  EXPECT_TRUE(shown.titles.empty());
  // Counted over the whole test: clearing the delivered ones closes what is on the desktop once,
  // and cancelling the pending ones adds no second closing.
  EXPECT_EQ(shown.closed, 1);
}

// The changes of a start (cancel everything, schedule two) are written once,
// at their end, and are seen meanwhile as made; the written list is the one
// the same changes make one by one.
TEST_F(NotificationsTest, ChangesMadeTogetherAreWrittenOnceAtTheirEnd) {
  MemorySettingsStore one_by_one_store;
  // The second service has its own store but shares clock and recorder. Just `s` is advanced
  // later, so the titles shown come from it.
  StoredNotifications one_by_one(one_by_one_store, [this] { return now; }, &shown);
  StoredNotifications s = service();
  for (StoredNotifications* n : {&s, &one_by_one}) {
    n->initialise();
    n->schedule(1500, {"old", "b"});
  }
  const std::string before = store.get_string(StoredNotifications::kKey);
  s.begin_changes();
  s.cancel_all_pending();
  s.schedule(3000, {"reminder", "b"});
  s.schedule(2000, {"bonus", "b"});
  EXPECT_EQ(store.get_string(StoredNotifications::kKey), before) << "written before the end";
  ASSERT_EQ(s.pending().size(), 2u);
  // The earliest time wins, not the first scheduled: 3000 was added before 2000.
  EXPECT_EQ(s.next_due(), 2000);
  s.end_changes();
  one_by_one.cancel_all_pending();
  one_by_one.schedule(3000, {"reminder", "b"});
  one_by_one.schedule(2000, {"bonus", "b"});
  // The whole stored texts are compared, so grouping the changes may not alter anything written,
  // the order included.
  EXPECT_EQ(store.get_string(StoredNotifications::kKey), one_by_one_store.get_string(StoredNotifications::kKey));
  s.advance(2000);
  EXPECT_EQ(shown.titles, std::vector<std::string>{"bonus"});
}

TEST_F(NotificationsTest, AStoredListOfTheWrongFormStartsEmpty) {
  // In turn: no JSON at all, a list where an object belongs, an entry whose id is text, and a
  // pending member that is a number.
  for (const char* bad : {"not json", "[1,2]", R"({"pending":[{"id":"x","at":1}]})", R"({"pending":7})"}) {
    store.set_string(StoredNotifications::kKey, bad);
    StoredNotifications s = service();
    s.initialise();
    EXPECT_TRUE(s.pending().empty()) << bad;
    // An id above 0 shows the service still accepts entries after a bad list; 0 is the answer for
    // one it did not take.
    EXPECT_GT(s.schedule(1200, {"t", "b"}), 0) << bad;
  }
}

TEST_F(NotificationsTest, NothingIsScheduledBeforeTheServiceIsInitialised) {
  StoredNotifications s = service();
  EXPECT_EQ(s.schedule(1200, {"t", "b"}), 0);
  EXPECT_FALSE(s.initialised());
  EXPECT_TRUE(s.pending().empty());
}

// With no desktop session to reach, a notification is logged as not shown;
// nothing fails and nothing waits on the main thread.
TEST(LibnotifyNotifier, AServiceThatCannotBeReachedIsLogged) {
  // The last argument replaces an address already set, so a real session bus on the machine is not
  // reached.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorvi-test-bus", 1);
  std::vector<std::string> lines;
  set_log_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  {
    auto notifier = make_libnotify_notifier("Zorvi test");
    notifier->show({"Play Zorvi Now !", "body"});
    notifier->close_all();
    for (int i = 0; i < 500 && lines.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      notifier->poll();
    }
  }
  set_log_sink({});
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("notifications: "), std::string::npos) << lines[0];
  // The word may not occur at all, so even a wording such as "not shown" would fail here.
  EXPECT_EQ(lines[0].find("shown"), std::string::npos) << lines[0];
}

// A desktop without libnotify: one line says so, however many are shown,
// and nothing waits or fails.
TEST(LibnotifyNotifier, WithoutTheLibraryOneLineSaysSo) {
  use_notify_library("libnotify-not-installed.so.4");
  std::vector<std::string> lines;
  set_log_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  {
    auto notifier = make_libnotify_notifier("Zorvi test");
    notifier->show({"Play Zorvi Now !", "body"});
    notifier->show({"Free coins", "body"});
    notifier->close_all();
    for (int i = 0; i < 500 && lines.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      notifier->poll();
    }
    // The loop above stops at the first line. This extra pause and poll give a second line time to
    // appear, without which the count of one would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    notifier->poll();
  }
  set_log_sink({});
  // The library name outlives the test, so it is put back before the assertions, since a failing
  // ASSERT leaves the function at once.
  use_notify_library(kNotifyLibrary);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("notifications: libnotify cannot be loaded (libnotify-not-installed.so.4"), std::string::npos)
      << lines[0];
}

}  // namespace
}  // namespace zorvi::platform
