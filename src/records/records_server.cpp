// The record server's routes: what is refused before a body is read (the
// path, the method, the media type, the size), then each path's body read,
// the store asked, and the answer written.

#include "records/records_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace zorvi::records {

namespace {

using nlohmann::json;

// The early check and the routes registered in set_up() both use these strings, so they agree on
// which paths exist.
const std::string kAddPath = std::string(kBasePath) + "/gameaddplayer";
const std::string kGetPath = std::string(kBasePath) + "/gamegetplayer";
const std::string kUpdatePath = std::string(kBasePath) + "/gameupdateplayer";

const char* const kJsonType = "application/json";
const char* const kTextType = "text/plain; charset=utf-8";

bool is_our_path(const std::string& path) { return path == kAddPath || path == kGetPath || path == kUpdatePath; }

// A message may quote a piece of the client's input. With the `replace` handler, bytes that are
// not UTF-8 become replacement characters; by default dump() would throw on them.
void answer_error(httplib::Response& res, int status, const char* code, const std::string& message) {
  res.status = status;
  const json body{{"error", code}, {"message", message}};
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), kJsonType);
}

// std::tolower is undefined for negative values, which a plain char can hold, hence the cast to
// unsigned char first.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// "application/json", with at most a charset of UTF-8 after it.
bool is_json_type(const std::string& value) {
  const std::string type = lower(value);
  const auto semicolon = type.find(';');
  // Without a semicolon the count is npos, and substr then takes the whole value.
  if (trimmed(std::string_view(type).substr(0, semicolon)) != kJsonType) return false;
  if (semicolon == std::string::npos) return true;
  std::string parameter = trimmed(std::string_view(type).substr(semicolon + 1));
  // "Application/JSON; Charset=UTF-8" arrives here as "charset=utf-8" and passes.
  // "application/json;" leaves an empty parameter and is refused, as is a second parameter after
  // the charset.
  return parameter == "charset=utf-8" || parameter == "charset=\"utf-8\"";
}

// What is wrong with a request before its body is read: the status and the
// answer are set and true is returned.
bool refuse_early(const httplib::Request& req, httplib::Response& res) {
  // The path is judged before the method, so an unknown path answers 404 whatever the method was.
  if (!is_our_path(req.path)) {
    answer_error(res, 404, "not_found", "no such path");
    return true;
  }
  if (req.method != "POST") {
    res.set_header("Allow", "POST");
    answer_error(res, 405, "method_not_allowed", "only POST is served here");
    return true;
  }
  // A missing header reads as an empty string, which passes like "identity".
  const std::string encoding = lower(trimmed(req.get_header_value("Content-Encoding")));
  if (!encoding.empty() && encoding != "identity") {
    answer_error(res, 415, "unsupported_media_type", "bodies are read only without a content encoding");
    return true;
  }
  if (!is_json_type(req.get_header_value("Content-Type"))) {
    answer_error(res, 415, "unsupported_media_type", "the body must be sent as application/json");
    return true;
  }
  // A chunked body would be read whole before its length is known.
  if (req.has_header("Transfer-Encoding") || !req.has_header("Content-Length")) {
    answer_error(res, 411, "length_required", "the body must be sent with a Content-Length");
    return true;
  }
  const std::string length = trimmed(req.get_header_value("Content-Length"));
  // With digits alone left, std::stoul below can meet neither a sign nor text it cannot convert.
  if (length.empty() || length.find_first_not_of("0123456789") != std::string::npos) {
    answer_error(res, 400, "bad_request", "the Content-Length is not a number");
    return true;
  }
  // The digit count is tested first: nine digits fit any unsigned long, so the conversion cannot
  // overflow. A length of 16384 passes and 16385 is refused.
  if (length.size() > 9 || std::stoul(length) > kMaxBodyBytes) {
    answer_error(res, 413, "too_large", "the body is longer than " + std::to_string(kMaxBodyBytes) + " bytes");
    return true;
  }
  return false;
}

// The library listens with a backlog of 5: when many clients connect at
// once the kernel drops the handshakes past the fifth, and those clients
// stall and fail. Linux takes a new backlog from a second listen() on a
// listening socket; the library keeps its socket to itself, so it is found
// among ours by its port.
void widen_backlog(int port) {
  // When the directory cannot be opened, the error code makes the loop empty instead of throwing,
  // and the server runs on with the library's backlog.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    int listening = 0;
    socklen_t size = sizeof listening;
    // The call fails on descriptors that are not sockets, so ordinary files drop out here along
    // with sockets that do not listen.
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
    sockaddr_storage address{};
    socklen_t address_size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &address_size) != 0) continue;
    // Stays -1 for other address families, which then match no port. The ports in the address are
    // in network byte order, hence ntohs.
    int bound = -1;
    if (address.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) bound = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    // The kernel cuts this figure down to its own limit (net.core.somaxconn) when that is lower.
    if (bound == port) listen(fd, 4096);
  }
}

}  // namespace

// What the handlers and the server's own methods share. The store is held by reference and must
// outlive the server; the handlers keep a pointer to this object, so it must not move.
struct RecordsServer::State {
  RecordStore& store;
  ServerOptions options;
  ServerLog log;
  httplib::Server http;
  // Guards `serving`. `stopping` is atomic because wait_until_serving() reads it without the lock;
  // once set it is not cleared, so a stopped server does not serve again.
  std::mutex mutex;
  bool serving = false;
  std::atomic<bool> stopping{false};

  State(RecordStore& s, ServerOptions o, ServerLog l) : store(s), options(std::move(o)), log(std::move(l)) {
    // Filling in an empty log here lets the handlers call it without a check.
    if (!log) {
      log = [](std::string_view line) {
        std::fprintf(stderr, "zorvi-records: %.*s\n", static_cast<int>(line.size()), line.data());
      };
    }
  }

  // Runs one store call; a database failure becomes a 503 and a log line.
  template <typename Call>
  void with_store(httplib::Response& res, Call&& call) {
    // Only StoreError is caught; anything else goes on to the exception handler and becomes a 500.
    // The database's message goes to the log, while the client gets a fixed text.
    try {
      call();
    } catch (const StoreError& e) {
      log(std::string("database failure: ") + e.what());
      answer_error(res, 503, "unavailable", "the records cannot be reached now; try again later");
    }
  }

  // The body is read before the store is asked, so a bad one costs no database work. A record that
  // already exists is an ordinary answer, told apart by its text and not by an error status.
  void add(const httplib::Request& req, httplib::Response& res) {
    auto read = read_record_body(req.body);
    if (auto* error = std::get_if<BodyError>(&read)) return answer_error(res, 400, "bad_request", error->message);
    with_store(res, [&] {
      const AddResult result = store.add(std::get<PlayerRecord>(read));
      res.set_content(result == AddResult::Exists ? "Exist" : "Registered", kTextType);
    });
  }

  void update(const httplib::Request& req, httplib::Response& res) {
    auto read = read_record_body(req.body);
    if (auto* error = std::get_if<BodyError>(&read)) return answer_error(res, 400, "bad_request", error->message);
    with_store(res, [&] {
      if (store.update(std::get<PlayerRecord>(read)) == UpdateResult::NotFound) {
        // This 404 differs from the one for an unknown path only in its message; the error handler
        // keeps it because the body is already set.
        return answer_error(res, 404, "not_found", "no record of this game and player id");
      }
      res.set_content("Updated", kTextType);
    });
  }

  void get(const httplib::Request& req, httplib::Response& res) {
    auto read = read_fbid_body(req.body);
    if (auto* error = std::get_if<BodyError>(&read)) return answer_error(res, 400, "bad_request", error->message);
    with_store(res, [&] {
      // Made an array from the start, so a player without records gets "[]" and not "null". The
      // ordered type keeps the members in wire order.
      nlohmann::ordered_json rows = nlohmann::ordered_json::array();
      for (const PlayerRecord& record : store.get(std::get<FbidQuery>(read).FBID)) rows.push_back(record_value(record));
      res.set_content(rows.dump(), kJsonType);
    });
  }

  void set_up() {
    // ServerOptions need not come from the command line, which checks the range, so a count below
    // one is raised here. The library takes ownership of the pool it is given.
    const int threads = options.threads < 1 ? 1 : options.threads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    http.set_payload_max_length(kMaxBodyBytes);
    // A connection occupies a pool thread for as long as it is open, so these limits, in seconds,
    // keep slow or idle clients from holding threads for long.
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_keep_alive_timeout(5);
    http.set_tcp_nodelay(true);
    // Runs before the library reads the body, which is what lets refuse_early() turn a request
    // away on its headers alone.
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
      if (!refuse_early(req, res)) return httplib::Server::HandlerResponse::Unhandled;
      // The body was not read: the connection cannot carry another request.
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    });
    // A client that sent "Expect: 100-continue" waits for this answer before it sends the body.
    // 100 asks for the body; a refusal's status is sent as the final answer instead.
    http.set_expect_100_continue_handler([](const httplib::Request& req, httplib::Response& res) {
      return refuse_early(req, res) ? res.status : 100;
    });
    http.Post(kAddPath, [this](const httplib::Request& req, httplib::Response& res) { add(req, res); });
    http.Post(kGetPath, [this](const httplib::Request& req, httplib::Response& res) { get(req, res); });
    http.Post(kUpdatePath, [this](const httplib::Request& req, httplib::Response& res) { update(req, res); });
    // Statuses the library sets itself (a body over the limit, a request it
    // cannot read) get an answer of the same form as ours.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // The library calls this for every status from 400 up, including those our handlers set.
      // Without this test, the 404 for a missing record would be overwritten with "no such path".
      if (!res.body.empty()) return;
      switch (res.status) {
        case 413:
          return answer_error(res, 413, "too_large",
                              "the body is longer than " + std::to_string(kMaxBodyBytes) + " bytes");
        case 404:
          return answer_error(res, 404, "not_found", "no such path");
        default:
          // The library's status is kept; only the code and the message are chosen by its class,
          // so a 400 reads "bad_request" and a 500 "internal".
          return answer_error(res, res.status, res.status >= 500 ? "internal" : "bad_request",
                              res.status >= 500 ? "the request could not be served" : "the request could not be read");
      }
    });
    // Takes what the handlers let through, such as a failure that is not a StoreError. The details
    // go to the log only; something thrown that is not a std::exception is logged as "unknown".
    http.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
      std::string what = "unknown";
      try {
        std::rethrow_exception(ep);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      log("a request failed: " + what);
      answer_error(res, 500, "internal", "the request could not be served");
    });
  }
};

RecordsServer::RecordsServer(RecordStore& store, ServerOptions options, ServerLog log)
    : state_(std::make_unique<State>(store, std::move(options), std::move(log))) {
  state_->set_up();
}

RecordsServer::~RecordsServer() { stop(); }

// Must come before serve(), which listens on the socket opened here. Returns the real port, which
// for port 0 is the one the system picked; throws when the address cannot be used.
int RecordsServer::bind() {
  const ServerOptions& o = state_->options;
  int port = o.port;
  if (port == 0) {
    port = state_->http.bind_to_any_port(o.host);
    if (port <= 0) throw std::runtime_error("cannot listen on " + o.host);
  } else if (!state_->http.bind_to_port(o.host, port)) {
    throw std::runtime_error("cannot listen on " + o.host + ":" + std::to_string(port));
  }
  // Needs the real port and a socket that already listens, since it searches by both.
  widen_backlog(port);
  return port;
}

void RecordsServer::serve() {
  {
    // Testing `stopping` and setting `serving` under one lock leaves stop() two cases: it sees
    // `serving` and waits for the loop to run, or it has set `stopping` already and this returns
    // without listening.
    std::lock_guard lock(state_->mutex);
    if (state_->stopping) return;
    state_->serving = true;
  }
  // Blocks until the server is stopped. The lock is released before it, or stop() would wait on
  // the mutex and never reach the library's stop().
  state_->http.listen_after_bind();
  std::lock_guard lock(state_->mutex);
  state_->serving = false;
}

// Also returns when stop() was called, so its return alone does not prove that the server is
// serving.
void RecordsServer::wait_until_serving() {
  while (!state_->http.is_running() && !state_->stopping) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// May be called before, during or after serve(), and more than once; the destructor calls it as
// well.
void RecordsServer::stop() {
  state_->stopping = true;
  for (;;) {
    {
      std::lock_guard lock(state_->mutex);
      if (!state_->serving) break;
    }
    // The library ignores a stop() before its loop runs. Between `serving` being set and that
    // moment this tries again each millisecond, and it ends too if serve() returns by itself.
    if (state_->http.is_running()) {
      state_->http.stop();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace zorvi::records
