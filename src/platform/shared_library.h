#pragma once
// Opening a library the game loads when first used, through the dynamic
// loader.

#include <dlfcn.h>

#include <string>

namespace zorvi::platform {

// `name` opened with its symbols kept to itself, or nullptr with the
// loader's reason in *why.
inline void* open_shared_library(const std::string& name, std::string* why) {
  ::dlerror();
  void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = ::dlerror();
    *why = e ? e : name + ": cannot be loaded";
  }
  return handle;
}

}  // namespace zorvi::platform
