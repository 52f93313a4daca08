#include "platform/curl_library.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/shared_library.h"

namespace zorvi::platform {
namespace {

struct Loaded {
  std::unique_ptr<CurlLibrary> functions;  // null when the library is not usable
  std::string why;
};

// Fills `out` from the library's symbols; names the first one missing.
bool resolve(void* handle, CurlLibrary& out, std::string& why) {
  bool ok = true;
  auto get = [&](auto& fn, const char* symbol) {
    if (!ok) return;
    void* p = ::dlsym(handle, symbol);
    if (!p) {
      ok = false;
      why = std::string("no ") + symbol + " in it";
      return;
    }
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
  };
  get(out.easy_init, "curl_easy_init");
  get(out.easy_cleanup, "curl_easy_cleanup");
  get(out.easy_setopt, "curl_easy_setopt");
  get(out.easy_getinfo, "curl_easy_getinfo");
  get(out.easy_strerror, "curl_easy_strerror");
  get(out.slist_append, "curl_slist_append");
  get(out.slist_free_all, "curl_slist_free_all");
  get(out.multi_init, "curl_multi_init");
  get(out.multi_cleanup, "curl_multi_cleanup");
  get(out.multi_add_handle, "curl_multi_add_handle");
  get(out.multi_remove_handle, "curl_multi_remove_handle");
  get(out.multi_perform, "curl_multi_perform");
  get(out.multi_poll, "curl_multi_poll");
  get(out.multi_wakeup, "curl_multi_wakeup");
  get(out.multi_info_read, "curl_multi_info_read");
  get(out.multi_strerror, "curl_multi_strerror");
  return ok;
}

Loaded load(const std::string& name) {
  Loaded l;
  void* handle = open_shared_library(name, &l.why);
  if (!handle) return l;
  auto functions = std::make_unique<CurlLibrary>();
  using GlobalInit = CURLcode (*)(long);
  auto global_init = reinterpret_cast<GlobalInit>(::dlsym(handle, "curl_global_init"));
  if (!global_init || !resolve(handle, *functions, l.why)) {
    if (!global_init) l.why = "no curl_global_init in it";
    l.why = name + ": " + l.why;
    ::dlclose(handle);
    return l;
  }
  if (CURLcode rc = global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    // The handle stays open: a half-started libcurl is not unloaded.
    l.why = name + ": curl_global_init: " + functions->easy_strerror(rc);
    return l;
  }
  l.functions = std::move(functions);
  return l;
}

}  // namespace

const CurlLibrary* load_curl(const std::string& name, std::string* why, bool* attempted) {
  // Kept to the very end: a client or a sound output that lives in a static
  // may still call the library while the process exits.
  static std::mutex& mutex = *new std::mutex;
  static std::map<std::string, Loaded>& loaded = *new std::map<std::string, Loaded>;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = loaded.find(name);
  if (attempted) *attempted = it == loaded.end();
  if (it == loaded.end()) it = loaded.emplace(name, load(name)).first;
  if (why) *why = it->second.why;
  return it->second.functions.get();
}

}  // namespace zorvi::platform
