/*
 * Loads GIO and libnotify on demand into tables of function pointers. Both getters go through
 * library(), which keeps one result per name, good or bad, and calls load on the first request;
 * load opens the library and lets a resolve overload fill the table through a Resolver. A table is
 * handed out only when each of its symbols was found. One mutex guards the caches and the
 * libnotify name.
 */
#include "platform/desktop_libraries.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/shared_library.h"

namespace zorvi::platform {
namespace {

// Resolves symbols of one loaded library (and of what it brings) into a
// table of functions; names the first one missing.
class Resolver {
 public:
  explicit Resolver(void* handle) : handle_(handle) {}
  template <typename Fn>
  void operator()(Fn& fn, const char* symbol) {
    // A filled `why` marks failure, so after the first missing symbol the remaining calls do
    // nothing and the message keeps that name.
    if (!why.empty()) return;
    // dlsym on a handle also searches the library's dependencies, which is how g_object_unref is
    // found through GIO or libnotify.
    void* p = ::dlsym(handle_, symbol);
    if (!p) {
      why = std::string("no ") + symbol + " in it";
      return;
    }
    fn = reinterpret_cast<Fn>(p);
  }
  std::string why;

 private:
  void* handle_;
};

template <typename Table>
struct Loaded {
  std::unique_ptr<Table> functions;  // null when the library is not usable
  std::string why;
};

void resolve(Resolver& get, GioLibrary& t) {
  get(t.bus_get_sync, "g_bus_get_sync");
  get(t.connection_get_unique_name, "g_dbus_connection_get_unique_name");
  get(t.signal_subscribe, "g_dbus_connection_signal_subscribe");
  get(t.signal_unsubscribe, "g_dbus_connection_signal_unsubscribe");
  get(t.call_sync, "g_dbus_connection_call_sync");
  get(t.cancellable_new, "g_cancellable_new");
  get(t.cancellable_cancel, "g_cancellable_cancel");
  get(t.object_unref, "g_object_unref");
}

void resolve(Resolver& get, NotifyLibrary& t) {
  get(t.init, "notify_init");
  get(t.uninit, "notify_uninit");
  get(t.notification_new, "notify_notification_new");
  get(t.notification_show, "notify_notification_show");
  get(t.notification_close, "notify_notification_close");
  get(t.object_unref, "g_object_unref");
}

template <typename Table>
Loaded<Table> load(const std::string& name) {
  Loaded<Table> l;
  void* handle = open_shared_library(name, &l.why);
  if (!handle) return l;
  auto functions = std::make_unique<Table>();
  Resolver get(handle);
  resolve(get, *functions);
  // A partly filled table is dropped with `functions`, so no caller meets a null entry.
  if (!get.why.empty()) {
    l.why = name + ": " + get.why;
    ::dlclose(handle);
    return l;
  }
  l.functions = std::move(functions);
  return l;
}

// Kept to the very end: a worker may still call a library while the
// process exits.
std::mutex& mutex() {
  // Allocated and never deleted, so no static destructor can take it away during exit.
  static std::mutex& m = *new std::mutex;
  return m;
}

template <typename Table>
const Table* library(const std::string& name, std::string* why) {
  // Each Table type has its own map, while the mutex is common to both.
  static std::map<std::string, Loaded<Table>>& loaded = *new std::map<std::string, Loaded<Table>>;
  std::lock_guard<std::mutex> lock(mutex());
  auto it = loaded.find(name);
  // Loading happens under the lock: a second thread asking meanwhile waits and then finds the
  // stored result instead of loading again.
  if (it == loaded.end()) it = loaded.emplace(name, load<Table>(name)).first;
  if (why) *why = it->second.why;
  // The table lives on the heap and its entry is never removed, so the pointer stays valid after
  // the lock is released.
  return it->second.functions.get();
}

std::string& notify_name() {
  static std::string& name = *new std::string(kNotifyLibrary);
  return name;
}

}  // namespace

const GioLibrary* gio_library(std::string* why) { return library<GioLibrary>(kGioLibrary, why); }

const NotifyLibrary* notify_library(std::string* why) {
  std::string name;
  {
    // The name is copied in its own scope because library() takes the same mutex, which is not
    // recursive; holding it across the call would deadlock.
    std::lock_guard<std::mutex> lock(mutex());
    name = notify_name();
  }
  return library<NotifyLibrary>(name, why);
}

void use_notify_library(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex());
  // Tables handed out under an earlier name stay cached and usable.
  notify_name() = name;
}

}  // namespace zorvi::platform
