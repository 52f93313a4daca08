#pragma once
// A session bus of the test's own (a dbus-daemon it starts in a folder of its
// own) with one stand-in service on it: an object that answers the calls of
// one interface and owns one well-known name, served on a thread of its own.
// DBUS_SESSION_BUS_ADDRESS points at the bus while it runs and is put back
// when it stops.
//
//   static StandInBus bus;   // SetUpTestSuite: bus.start({...}); TearDownTestSuite: bus.stop();
//   if (!bus.ready()) GTEST_SKIP() << "no dbus-daemon to start a bus with";
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace zorvi::platform::testing {

class StandInBus {
 public:
  struct Service {
    std::string folder;      // a name for the bus's folder under the temporary one
    const char* xml;         // the introspection of one interface
    GDBusInterfaceVTable vtable;
    gpointer data;           // handed to the vtable's calls
    const char* path;        // where the object stands
    const char* name;        // the well-known name it owns
  };

  void start(Service service) {
    service_ = service;
    dir_ = (std::filesystem::temp_directory_path() / (service.folder + "-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir_);
    const std::string address = "unix:path=" + dir_ + "/bus";
    const std::string listen = "--address=" + address;
    const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--nopidfile", listen.c_str(), nullptr};
    if (posix_spawnp(&daemon_, "dbus-daemon", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      daemon_ = -1;
      return;
    }
    for (int i = 0; i < 400 && !std::filesystem::exists(dir_ + "/bus"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    saved_ = saved ? saved : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    ready_ = false;
    thread_ = std::thread([this, address] { serve(address); });
    for (int i = 0; i < 400 && !ready_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  void stop() {
    if (loop_) g_main_loop_quit(loop_);
    if (thread_.joinable()) thread_.join();
    if (loop_) g_main_loop_unref(loop_);
    if (context_) g_main_context_unref(context_);
    loop_ = nullptr;
    context_ = nullptr;
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      ::waitpid(daemon_, nullptr, 0);
    }
    daemon_ = -1;
    if (saved_.empty()) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else ::setenv("DBUS_SESSION_BUS_ADDRESS", saved_.c_str(), 1);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  bool ready() const { return daemon_ > 0 && ready_; }

 private:
  void serve(const std::string& address) {
    g_main_context_push_thread_default(context_);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (bus) {
      GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(service_.xml, nullptr);
      g_dbus_connection_register_object(bus, service_.path, info->interfaces[0], &service_.vtable, service_.data,
                                        nullptr, nullptr);
      GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "RequestName",
                                                    g_variant_new("(su)", service_.name, 4u), nullptr,
                                                    G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
      if (owned) g_variant_unref(owned);
      ready_ = owned != nullptr;
      g_main_loop_run(loop_);
      g_dbus_node_info_unref(info);
      g_object_unref(bus);
    }
    g_main_context_pop_thread_default(context_);
  }

  Service service_{};
  std::string dir_;
  std::string saved_;
  pid_t daemon_ = -1;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
  std::atomic<bool> ready_{false};
};

}  // namespace zorvi::platform::testing
