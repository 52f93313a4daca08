#pragma once
// Web requests as the game's managers make them: answers arrive on the main
// thread, in the sequence phase of a later frame.
//
//   platform::WebResponse answer;
//   co_await web_request(get_request(url), &answer);   // in a sequence
//   if (!answer.ok()) Log::info("Error: ", answer.error);
//
// Sending makes sure the current engine carries a "WebRequests" root (kept
// across scene loads) whose behaviour polls the client each frame; the
// front-end's loop runs at least eight frames a second even when nothing on
// screen changes, so an answer is picked up within about 125 ms.
//
// probe_internet is the connectivity probe: one GET to the probe address
// (OnlineSettings::probe_url); `done` gets true when it finished without an
// error, false otherwise (down, refused, an HTTP error status, a time-out).

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/sequence.h"
#include "platform/web_client.h"

namespace zorvi::game {

platform::WebRequest get_request(std::string url);
platform::WebRequest post_json_request(std::string url, std::string json);

// Sends on the game's client; `done` runs in a later frame, from the
// "WebRequests" pump (or from platform::web_client().poll() where no engine runs).
platform::WebClient::Id send_web_request(platform::WebRequest request, platform::WebClient::Callback done);

// Sends and waits for the answer, which it moves into *out. `out` must stay
// valid while the sequence runs (a field of the object the sequence runs
// on). A sequence that ends early (its object destroyed) cancels the request.
engine::Sequence web_request(platform::WebRequest request, platform::WebResponse* out);

void probe_internet(std::function<void(bool)> done);
// The probe as a sequence: waits for the answer, then calls `done`.
engine::Sequence check_internet(std::function<void(bool)> done);

// Polls the game's web client each frame while anything is pending.
class WebPump : public engine::Behaviour {
 public:
  static constexpr const char* kRootName = "WebRequests";
  // The current engine's pump, made when missing (nullptr without an engine).
  static WebPump* ensure();

 protected:
  void update() override;
  bool idle() const override;
};

}  // namespace zorvi::game
