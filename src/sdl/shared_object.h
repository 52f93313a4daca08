#pragma once
// A shared library opened through SDL_LoadObject and read for the functions
// of a table, for the libraries the game loads when first used:
//
//   SharedObject lib(name);
//   lib.get(functions->open_audio, "Mix_OpenAudio");   // ... each function
//   if (!lib.ok()) return lib.why();   // closed again when `lib` goes
//   lib.keep();                        // open for the rest of the process
//
// The first function missing ends the reading, and why() names it.

#include <SDL.h>

#include <string>
#include <type_traits>

namespace zorvi::sdl {

class SharedObject {
 public:
  explicit SharedObject(std::string name) : name_(std::move(name)), handle_(SDL_LoadObject(name_.c_str())) {
    if (!handle_) why_ = std::string("SDL_LoadObject: ") + SDL_GetError();
  }
  ~SharedObject() {
    if (handle_ && !kept_) SDL_UnloadObject(handle_);
  }
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;

  template <typename Fn>
  void get(Fn& fn, const char* symbol) {
    if (!ok()) return;
    void* p = SDL_LoadFunction(handle_, symbol);
    if (!p) {
      why_ = name_ + ": no " + symbol + " in it";
      return;
    }
    fn = reinterpret_cast<std::remove_reference_t<Fn>>(p);
  }

  bool ok() const { return handle_ && why_.empty(); }
  const std::string& why() const { return why_; }
  const std::string& name() const { return name_; }
  // Leaves the library open when this goes, whatever came of the reading.
  void keep() { kept_ = true; }

 private:
  std::string name_;
  void* handle_;
  std::string why_;
  bool kept_ = false;
};

}  // namespace zorvi::sdl
