#pragma once
// Failures of SDL and its companion libraries, carrying the function that
// failed and SDL's own message.

#include <stdexcept>
#include <string>

namespace zorvi::sdl {

struct SdlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws SdlError("<function>: <SDL_GetError()>").
[[noreturn]] void throw_sdl_error(const char* function);
// The same message, for logging where we carry on.
std::string sdl_error_text(const char* function);

}  // namespace zorvi::sdl
