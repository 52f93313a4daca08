// The desktop notifier over a session bus of the test's own (a dbus-daemon
// it starts) where a stand-in notification service answers as the real one
// does: libnotify, loaded by the notifier when it first shows one, reaches
// it, and what the game shows arrives there with its title and text.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/notifications.h"

extern char** environ;

namespace zorvi::platform {
namespace {

namespace fs = std::filesystem;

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
    g_variant_get_child(parameters, 0, "&s", &app);
    g_variant_get_child(parameters, 1, "u", &replaces);
    g_variant_get_child(parameters, 2, "&s", &icon);
    g_variant_get_child(parameters, 3, "&s", &summary);
    g_variant_get_child(parameters, 4, "&s", &body);
    {
      std::lock_guard lock(got->mutex);
      got->shown.push_back(std::string(summary) + "|" + body);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 7u));
  } else {
    {
      std::lock_guard lock(got->mutex);
      ++got->closed;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

class NotificationBus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string dir = (fs::temp_directory_path() / ("zorvi-nbus-" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    const std::string address = "unix:path=" + dir + "/bus";
    const std::string listen = "--address=" + address;
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", listen.c_str(), nullptr};
    if (posix_spawnp(&daemon_, "dbus-daemon", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      daemon_ = -1;
      return;
    }
    for (int i = 0; i < 400 && !fs::exists(dir + "/bus"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    saved_ = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    service_ = std::thread([address] {
      g_main_context_push_thread_default(context_);
      GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
          address.c_str(),
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, nullptr);
      if (bus) {
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kServiceXml, nullptr);
        static const GDBusInterfaceVTable vtable = {on_call, nullptr, nullptr, {}};
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                          &received_, nullptr, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "RequestName",
                                                      g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                                      nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (owned) g_variant_unref(owned);
        ready_ = owned != nullptr;
        g_main_loop_run(loop_);
        g_dbus_node_info_unref(info);
        g_object_unref(bus);
      }
      g_main_context_pop_thread_default(context_);
    });
    for (int i = 0; i < 400 && !ready_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  static void TearDownTestSuite() {
    if (loop_) g_main_loop_quit(loop_);
    if (service_.joinable()) service_.join();
    if (loop_) g_main_loop_unref(loop_);
    if (context_) g_main_context_unref(context_);
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
    if (saved_.empty()) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_.c_str(), 1);
    fs::remove_all(fs::temp_directory_path() / ("zorvi-nbus-" + std::to_string(::getpid())));
  }
  void SetUp() override {
    if (daemon_ <= 0 || !ready_) GTEST_SKIP() << "no dbus-daemon to start a bus with";
  }

  static inline pid_t daemon_ = -1;
  static inline std::string saved_;
  static inline GMainContext* context_ = nullptr;
  static inline GMainLoop* loop_ = nullptr;
  static inline std::thread service_;
  static inline std::atomic<bool> ready_{false};
  static inline Received received_;
};

TEST_F(NotificationBus, WhatIsShownReachesTheServiceAndIsClosedAgain) {
  std::vector<std::string> lines;
  set_log_sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  {
    auto notifier = make_libnotify_notifier("Zorvi test");
    notifier->show({"Play Zorvi Now !", "Have fun by playing Zorvi anytime anywhere!"});
    for (int i = 0; i < 500 && lines.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      notifier->poll();
    }
    notifier->close_all();
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard lock(received_.mutex);
        if (received_.closed > 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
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
