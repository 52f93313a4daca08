#pragma once
// Web requests over libcurl, answered in the frame loop.
//
//   platform::WebRequest req;
//   req.url = "https://example.org/sheet";
//   auto id = platform::web_client().send(std::move(req), [](platform::WebResponse r) {
//     if (!r.ok()) log(r.error); else use(r.body);
//   });
//   ...
//   platform::web_client().poll();   // once a frame, on the main thread
//
// Nothing here ever blocks the calling thread. Each client has a thread of
// its own, started at its first request, that loads libcurl
// (`curl_library.h`), looks the names up, sets up TLS (reading the
// system's certificates for each new connection: Debian 12's libcurl is
// built with a folder of them besides the bundle, and then keeps no cache
// of them) and runs the transfers. send() hands a request over,
// cancel() takes it back, and poll() collects the answers that came and
// runs their callbacks on the thread that calls it (the main thread), never
// inside send() and never after cancel() of their request. Where libcurl
// cannot be loaded the log says so once and every request answers with an
// error starting "no online services: ", so the game goes on offline.
// Destroying the client ends every transfer without calling back (it waits
// for its thread to let go of them).
//
// Every request is bounded: only http and https (redirects from https stay
// on https), at most `max_redirects` redirects, a connect time-out and a
// total time-out, and at most `max_bytes` of answer (a longer answer ends in
// an error, the body dropped). https checks the peer's certificate and name
// against the system's certificates.
//
// An answer is "ok" when the transfer finished and the status is below 400;
// otherwise `error` says what happened ("HTTP 500", "Timeout was reached:
// ...", "answer larger than 2097152 bytes", ...), and `status` and `body`
// keep what came.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvi::platform {

struct WebLimits {
  long connect_timeout_ms = 10'000;
  long total_timeout_ms = 30'000;
  std::size_t max_bytes = 4u << 20;  // per answer, unless the request sets its own
  long max_redirects = 3;
};

struct WebRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  std::string body;                  // sent as is for Post
  std::vector<std::string> headers;  // "Name: value"
  std::size_t max_bytes = 0;         // 0: the client's limit (WebLimits::max_bytes)
};

struct WebResponse {
  long status = 0;     // HTTP status, 0 when none came
  std::string body;    // empty when the answer was too large
  std::string error;   // empty when the request succeeded
  bool ok() const { return error.empty(); }
};

// True for an absolute http:// or https:// address with a host.
bool is_web_url(const std::string& url);

class WebClient {
 public:
  using Id = std::uint64_t;
  using Callback = std::function<void(WebResponse)>;

  explicit WebClient(WebLimits limits = {});
  // The same over the library of that name instead of kCurlLibrary (tests
  // give one that is not there).
  WebClient(WebLimits limits, std::string curl_library);
  ~WebClient();  // ends every transfer without calling back
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Queues the request; `done` runs in a later poll(). A request that cannot
  // start (an address that is not http or https) still answers, with its
  // error, in the next poll(). Never 0.
  Id send(WebRequest request, Callback done);
  // Ends the transfer; its callback will not run. Unknown ids are ignored.
  void cancel(Id id);
  // Runs the callbacks of the requests answered since the last poll(), in
  // the order the answers came (those that could not start first). Returns
  // how many ran. Never waits on the network or the client's thread.
  int poll();
  // While held, requests wait in the queue and the client's thread is not
  // started (so libcurl is not loaded and no TLS is set up); release() lets
  // them go. The game holds its client until its first frame is up, so that
  // none of that competes with the start. No effect once the thread runs.
  void hold();
  void release();
  // Requests sent whose callbacks have not run (nor been cancelled).
  std::size_t pending() const;
  const WebLimits& limits() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The game's client, made on first use; its limits are the defaults.
WebClient& web_client();

}  // namespace zorvi::platform
