// The desktop notifier over a session bus of the test's own (a dbus-daemon
// it starts) where a stand-in notification service answers as the real one
// does: libnotify, loaded by the notifier when it first shows one, reaches
// it, and what the game shows arrives there with its title and text.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/stand_in_bus.h"

namespace zorvi::platform {
namespace {

// The argument order here is the one on_call relies on: for Notify, child 0 is the application, 1
// the replaced id, 2 the icon, 3 the title and 4 the body. A change to a signature has to be made
// in both places.
const char* kServiceXml =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
    "<arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "</interface></node>";

// The test body sleeps between looks instead of running a main loop, so calls are answered on
// another thread. Both fields are therefore touched under the mutex.
struct Received {
  std::mutex mutex;
  std::vector<std::string> shown;  // "title|body"
  int closed = 0;
};

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
             GDBusMethodInvocation* invocation, gpointer data) {
  auto* got = static_cast<Received*>(data);
  const std::string m = method;
  if (m == "GetCapabilities") {
    const gchar* caps[] = {"body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (m == "GetServerInformation") {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "stand-in", "test", "1", "1.2"));
  } else if (m == "Notify") {
    const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    guint32 replaces = 0;
    // The "&s" format lends a pointer into `parameters` without copying, so nothing is freed here
    // and the text to keep is copied into a std::string below.
    g_variant_get_child(parameters, 0, "&s", &app);
    g_variant_get_child(parameters, 1, "u", &replaces);
    g_variant_get_child(parameters, 2, "&s", &icon);
    g_variant_get_child(parameters, 3, "&s", &summary);
    g_variant_get_child(parameters, 4, "&s", &body);
    {
      // The text is recorded before the reply goes out, so once the caller has its answer the
      // entry is already in `shown`.
      std::lock_guard lock(got->mutex);
      got->shown.push_back(std::string(summary) + "|" + body);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
  } else {
    {
      // Whatever is not one of the three methods above lands here. CloseNotification is the one
      // left in the XML, so this counts closings.
      std::lock_guard lock(got->mutex);
      ++got->closed;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

class NotificationBus : public ::testing::Test {
 protected:
  // The bus is started once for the whole suite, which is why it and the record are static.
  static void SetUpTestSuite() {
    bus_.start({"zorvi-nbus", kServiceXml, {on_call, nullptr, nullptr, {}}, &received_,
                "/org/freedesktop/Notifications", "org.freedesktop.Notifications"});
  }
  static void TearDownTestSuite() { bus_.stop(); }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running at all.
    if (!bus_.ready()) GTEST_SKIP() << "no dbus-daemon to start a bus with";
  }

  static inline testing::StandInBus bus_;
  static inline Received received_;
};

TEST_F(NotificationBus, WhatIsShownReachesTheServiceAndIsClosedAgain) {
  std::vector<std::string> lines;
  set_log_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  {
    auto notifier = make_libnotify_notifier("Zorvi test");
    notifier->show({"Play Zorvi Now !", "Have fun by playing Zorvi anytime anywhere!"});
    // Waits up to 500 x 10 ms = 5 s for the first log line, polling the notifier after each sleep.
    for (int i = 0; i < 500 && lines.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      notifier->poll();
    }
    notifier->close_all();
    // The wait for the closing, at most 2 s, happens while the notifier is still alive.
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard lock(received_.mutex);
        if (received_.closed > 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // The sink holds a reference to `lines`, so it is taken away before that vector goes, and after
  // the notifier that could still log has ended.
  set_log_sink({});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "notifications: shown 'Play Zorvi Now !'");
  std::lock_guard lock(received_.mutex);
  EXPECT_EQ(received_.shown,
            std::vector<std::string>{"Play Zorvi Now !|Have fun by playing Zorvi anytime anywhere!"});
  EXPECT_EQ(received_.closed, 1);
}

}  // namespace
}  // namespace zorvi::platform
