/*
 * Holds the single process-wide output pointer in an atomic, so installing and fetching it need no
 * lock.
 */
#include "platform/audio_out.h"

#include <atomic>

namespace zorvi::platform {

namespace {
std::atomic<AudioOut*> g_out{nullptr};
}

void set_audio_out(AudioOut* out) { g_out.store(out); }
AudioOut* audio_out() { return g_out.load(); }

}  // namespace zorvi::platform
