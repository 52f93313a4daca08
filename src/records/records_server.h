#pragma once
// The player-record server: three POST paths under "/orbitmintv1" with JSON
// bodies, over a RecordStore.
//
//   /orbitmintv1/gameaddplayer     {"GAME","NAME","FBID","EMAIL"}
//       200 "Exist" when the game already has the player id (nothing is
//       changed), else the record is stored and the answer is 200 "Registered"
//   /orbitmintv1/gameupdateplayer  {"GAME","NAME","FBID","EMAIL"}
//       200 "Updated" (name and e-mail replaced), 404 when there is no record
//   /orbitmintv1/gamegetplayer     {"FBID"}
//       200 and a JSON array of the player's records over all games ([] when
//       there are none), each an object of the four members
//
// Every answer is sent after the change is committed. Errors are JSON objects
// {"error": code, "message": one line}: 400 bad_request (not JSON, a member
// missing, unknown, repeated, not a string, too long or holding a control
// character), 404 not_found, 405 method_not_allowed, 411 length_required
// (no Content-Length, or a chunked body), 413 too_large, 415
// unsupported_media_type (not application/json, or an encoded body),
// 503 unavailable (the database failed), 500 internal.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "records/record_store.h"

namespace httplib {
class Server;
}

namespace zorvi::records {

inline constexpr const char* kBasePath = "/orbitmintv1";

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;      // 0: any free port
  int threads = 256;  // requests served at once (one connection each)
};

using ServerLog = std::function<void(std::string_view line)>;

class RecordsServer {
 public:
  // `store` must outlive the server. `log` receives one line per failure
  // (none for ordinary requests); by default they go to stderr.
  RecordsServer(RecordStore& store, ServerOptions options, ServerLog log = {});
  ~RecordsServer();
  RecordsServer(const RecordsServer&) = delete;
  RecordsServer& operator=(const RecordsServer&) = delete;

  // Binds the address; returns the port bound. Throws std::runtime_error.
  int bind();
  // Serves until stop(); call after bind().
  void serve();
  // Ends serve() from any thread (also before serve() has begun).
  void stop();
  // Blocks until serve() is accepting connections.
  void wait_until_serving();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zorvi::records
