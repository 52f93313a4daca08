// records-load: many clients at once against the player-record server for a
// bounded time, then a check that every answered write is stored as answered.
//
// The server runs in this process on 127.0.0.1 and a free port, over the
// store named by --db. Each client is a thread with one kept-alive
// connection; it adds its own record, then loops: an update of its record to
// a numbered name, a fetch of it, and every eighth turn the add of a new
// record. No client waits between requests, so the figures are those of a
// server kept saturated.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "records/record_store.h"
#include "records/records_server.h"
#include "records/scratch_cluster.h"

namespace {

using namespace zorvi::records;
using Clock = std::chrono::steady_clock;

// The defaults named in this text are written out by hand; they match the initial values in
// Options and have to be changed together with them.
constexpr const char* kUsage =
    "usage: records-load [--db FILE|postgresql://...|scratch-postgres] [--clients N] [--seconds S]\n"
    "                    [--threads T] [--connections C] [--json]\n"
    "\n"
    "Runs the player-record server in this process on 127.0.0.1 and N clients (default\n"
    "1000) against it for S seconds (default 10), each sending requests one after another\n"
    "on a kept-alive connection. Prints the requests answered per second, the latencies\n"
    "(50th and 99th percentile, longest), the failed requests, and then the records lost\n"
    "or corrupted: every answered add and the last answered update of each client must\n"
    "be stored exactly so.\n"
    "  --db FILE            a SQLite file (default: a new one in a temporary folder)\n"
    "  --db postgresql://.. a PostgreSQL database\n"
    "  --db scratch-postgres  a throw-away cluster of Debian's PostgreSQL, with its\n"
    "                       default durability (fsync on)\n"
    "  --threads T          the server's request threads (default 256)\n"
    "  --connections C      the server's PostgreSQL connections (default 16)\n"
    "  --json               one JSON object instead of lines\n"
    "Exit status: 0 nothing lost, 1 something lost or the server did not start, 2 bad usage.\n";

// An empty db stands for a new SQLite file in a temporary folder; main turns it into a real path
// before it opens the store.
struct Options {
  std::string db;
  int clients = 1000;
  int seconds = 10;
  int threads = 256;
  int connections = 16;
  bool json = false;
};

// Gives nullopt on bad usage, which main turns into exit status 2. --help is acted on as soon as
// it is reached and ends the process with 0, so arguments after it are not looked at.
std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") {
      o.json = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    // The two kinds of flag without a value are dealt with above, so whatever gets here must be
    // followed by one; a name in last place is bad usage.
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    // Writes *out only when the whole value is a number within low..high. With --clients, "12x"
    // fails because end stops at the x, and "20001" fails on the range. strtol leaves end at the
    // start of an empty value, hence the separate test for it. A number too large for long comes
    // back as its limit and also falls outside the range.
    auto number = [&](int low, int high, int* out) {
      char* end = nullptr;
      const long n = std::strtol(value, &end, 10);
      if (*value == '\0' || *end != '\0' || n < low || n > high) return false;
      *out = static_cast<int>(n);
      return true;
    };
    bool ok = true;
    if (arg == "--db") {
      o.db = value;
    } else if (arg == "--clients") {
      ok = number(1, 20000, &o.clients);
    } else if (arg == "--seconds") {
      ok = number(1, 3600, &o.seconds);
    } else if (arg == "--threads") {
      ok = number(1, 4096, &o.threads);
    } else if (arg == "--connections") {
      ok = number(1, 256, &o.connections);
    } else {
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  return o;
}

// What one client did and last had answered.
struct ClientLog {
  // One entry for each request sent, failed ones included, so the total length over all clients is
  // the request count in the report.
  std::vector<std::uint32_t> latencies_us;
  long failed = 0;
  std::map<int, long> failures;  // by status; 0: no answer
  std::vector<PlayerRecord> added;  // answered "Registered"
  int acked_version = -1;           // the last update answered
  int unanswered_version = -1;      // an update sent but not answered (it may or may not be stored)
};

PlayerRecord own_record(int client, int version) {
  return PlayerRecord{"KiteSevens", "v" + std::to_string(version), "load-" + std::to_string(client),
                      "c" + std::to_string(client) + "@load.test"};
}

// The body of one client thread. It writes only to its own log, so no lock is needed, and main
// reads the logs after joining the threads.
void run_client(int id, int port, Clock::time_point start_at, Clock::time_point stop_at, ClientLog* log) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_connection_timeout(30, 0);
  client.set_read_timeout(60, 0);
  client.set_write_timeout(60, 0);
  // All clients wait for the same moment, so the load starts at once instead of growing as threads
  // are created.
  std::this_thread::sleep_until(start_at);
  // Sends one request and records its time and, unless the status is 200, its failure. The caller
  // gets the answer too, since it decides whether a write counts as acknowledged.
  auto post = [&](const char* path, const std::string& body) {
    const auto begun = Clock::now();
    auto answer = client.Post(path, body, "application/json");
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count();
    log->latencies_us.push_back(static_cast<std::uint32_t>(std::min<long long>(took, UINT32_MAX)));
    if (!answer || answer->status != 200) {
      ++log->failed;
      // A request with no answer is filed under the negated httplib error, which keeps it apart
      // from the positive HTTP statuses; main negates it again to print the error's name.
      ++log->failures[answer ? answer->status : -static_cast<int>(answer.error())];
    }
    return answer;
  };
  const std::string add = std::string(kBasePath) + "/gameaddplayer";
  const std::string update = std::string(kBasePath) + "/gameupdateplayer";
  const std::string get = std::string(kBasePath) + "/gamegetplayer";
  auto first = post(add.c_str(), record_json(own_record(id, 0)));
  if (first && first->status == 200) log->acked_version = 0;
  const std::string fetch = nlohmann::json{{"FBID", own_record(id, 0).FBID}}.dump();
  // The time is looked at only between turns, so a turn begun just before stop_at still sends all
  // its requests.
  for (int turn = 1; Clock::now() < stop_at; ++turn) {
    auto updated = post(update.c_str(), record_json(own_record(id, turn)));
    // The log follows what the store may hold. If version 5 is answered and 6 gets no answer,
    // acked_version is 5 and unanswered_version 6, and either is accepted at the end. An answer
    // with another status changes neither.
    if (updated && updated->status == 200) {
      log->acked_version = turn;
      log->unanswered_version = -1;
    } else if (!updated) {
      log->unanswered_version = turn;
    }
    // The fetched record is not compared here; the request adds load, a latency and perhaps a
    // failure.
    post(get.c_str(), fetch);
    if (turn % 8 == 0) {
      const PlayerRecord extra{"KiteSevens", "extra " + std::to_string(turn),
                               "load-" + std::to_string(id) + "-" + std::to_string(turn), ""};
      auto added = post(add.c_str(), record_json(extra));
      // Status 200 alone is not enough: only an add whose body says "Registered" is later looked
      // for in the store.
      if (added && added->status == 200 && added->body == "Registered") log->added.push_back(extra);
    }
  }
}

// Both ends of each connection are in this process, so 1000 clients need about 2000 descriptors,
// more than a common soft limit of 1024. A process may raise its soft limit up to the hard one
// without privileges. If that fails, the run goes on with the limit it has.
void raise_file_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "records-load: bad usage (see --help)\n");
    return 2;
  }
  raise_file_limit();

  std::unique_ptr<zorvi::records::testing::ScratchCluster> cluster;
  std::filesystem::path temp_dir;
  std::string db = options->db;
  if (db == "scratch-postgres") {
    cluster = std::make_unique<zorvi::records::testing::ScratchCluster>(true);
    if (!cluster->ok()) {
      std::fprintf(stderr, "records-load: PostgreSQL cannot start: %s\n", cluster->error().c_str());
      return 1;
    }
    db = cluster->address();
  } else if (db.empty()) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/records-load.XXXXXX";
    temp_dir = mkdtemp(pattern);
    db = (temp_dir / "records.db").string();
  }

  std::unique_ptr<RecordStore> store;
  try {
    store = open_store(db, options->connections);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "records-load: %s\n", e.what());
    return 1;
  }
  // Counts the lines the server reports; the first five are printed, so a failure repeated under
  // load does not flood stderr. It is atomic because reports may come from several request
  // threads.
  std::atomic<long> server_failures{0};
  RecordsServer server(*store, ServerOptions{"127.0.0.1", 0, options->threads}, [&](std::string_view line) {
    if (server_failures++ < 5) std::fprintf(stderr, "server: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  // Port 0 lets the system choose a free one, and the clients need the number bind() returns. They
  // are started only after wait_until_serving().
  const int port = server.bind();
  std::thread serving([&] { server.serve(); });
  server.wait_until_serving();

  // Sized once, before any thread starts: each client holds a pointer to its element, which a
  // later resize would leave dangling.
  std::vector<ClientLog> logs(static_cast<std::size_t>(options->clients));
  for (auto& log : logs) log.latencies_us.reserve(1024);
  // Leaves time to create the threads, half a second plus a millisecond for each client: 1.5 s for
  // 1000.
  const auto start_at = Clock::now() + std::chrono::milliseconds(500 + options->clients);
  const auto stop_at = start_at + std::chrono::seconds(options->seconds);
  std::vector<std::thread> clients;
  clients.reserve(logs.size());
  for (int i = 0; i < options->clients; ++i) {
    clients.emplace_back(run_client, i, port, start_at, stop_at, &logs[static_cast<std::size_t>(i)]);
  }
  for (auto& t : clients) t.join();
  // Measured after the last client has ended, not taken from --seconds, because the final turns
  // run past stop_at and their requests are counted.
  const double seconds = std::chrono::duration<double>(Clock::now() - start_at).count();
  server.stop();
  serving.join();

  // Every answered write, stored as answered.
  long lost = 0, corrupted = 0, checked = 0;
  for (int i = 0; i < options->clients; ++i) {
    const ClientLog& log = logs[static_cast<std::size_t>(i)];
    // Read straight from the store, once the server has stopped. The match is against a list of
    // exactly one record, so a second record under the same FBID counts as corrupted.
    for (const PlayerRecord& record : log.added) {
      const auto found = store->get(record.FBID);
      ++checked;
      if (found.empty()) ++lost;
      else if (found != std::vector<PlayerRecord>{record}) ++corrupted;
    }
    // With no add or update of its own record answered, this client has nothing that must be
    // stored.
    if (log.acked_version < 0) continue;
    const auto found = store->get(own_record(i, 0).FBID);
    ++checked;
    if (found.empty()) {
      // When no update is open, unanswered_version is -1 and the second comparison is with "v-1",
      // a name no client sends, so only the acknowledged version passes.
      ++lost;
    } else if (found != std::vector<PlayerRecord>{own_record(i, log.acked_version)} &&
               found != std::vector<PlayerRecord>{own_record(i, log.unanswered_version)}) {
      ++corrupted;
    }
  }

  std::vector<std::uint32_t> all;
  long failed = 0;
  std::map<int, long> failures;
  for (const ClientLog& log : logs) {
    all.insert(all.end(), log.latencies_us.begin(), log.latencies_us.end());
    failed += log.failed;
    for (const auto& [status, n] : log.failures) failures[status] += n;
  }
  std::string failure_kinds;
  // The map is ordered by key, so the negative ones, requests without an answer, are listed before
  // the HTTP statuses.
  for (const auto& [status, n] : failures) {
    failure_kinds += (failure_kinds.empty() ? "" : ", ") +
                     (status <= 0 ? "no answer (" + httplib::to_string(static_cast<httplib::Error>(-status)) + ")" : "status " + std::to_string(status)) + ": " +
                     std::to_string(n);
  }
  std::sort(all.begin(), all.end());
  // Needs the sorted list, and turns microseconds into milliseconds. With 4 latencies, p = 0.50
  // gives index 2, the third smallest; the min keeps the index inside the list for p near 1.
  auto percentile = [&](double p) {
    if (all.empty()) return 0.0;
    const std::size_t at = std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())));
    return all[at] / 1000.0;
  };
  const double per_second = static_cast<double>(all.size()) / seconds;
  // Taken while the store is still open. The store is then closed before the cluster or the folder
  // beneath it is removed.
  const std::string described = store->describe();
  store.reset();
  cluster.reset();
  if (!temp_dir.empty()) std::filesystem::remove_all(temp_dir);

  if (options->json) {
    const nlohmann::json out{{"store", described},     {"clients", options->clients},
                             {"threads", options->threads}, {"seconds", seconds},
                             {"requests", all.size()}, {"requests_per_second", per_second},
                             {"p50_ms", percentile(0.50)}, {"p99_ms", percentile(0.99)},
                             {"max_ms", all.empty() ? 0.0 : all.back() / 1000.0},
                             {"failed", failed},        {"failures", failure_kinds}, {"records_checked", checked},
                             {"lost", lost},            {"corrupted", corrupted}};
    std::printf("%s\n", out.dump().c_str());
  } else {
    std::printf("store: %s\n", described.c_str());
    std::printf("clients: %d, server threads: %d, %.1f s\n", options->clients, options->threads, seconds);
    std::printf("requests: %zu answered or failed, %.0f per second\n", all.size(), per_second);
    std::printf("latency: p50 %.1f ms, p99 %.1f ms, longest %.1f ms\n", percentile(0.50), percentile(0.99),
                all.empty() ? 0.0 : all.back() / 1000.0);
    std::printf("failed requests: %ld%s%s%s\n", failed, failure_kinds.empty() ? "" : " (",
                failure_kinds.c_str(), failure_kinds.empty() ? "" : ")");
    std::printf("records checked: %ld, lost: %ld, corrupted: %ld\n", checked, lost, corrupted);
  }
  // Failed requests alone do not change the exit status; it depends only on what the store check
  // found.
  return lost == 0 && corrupted == 0 ? 0 : 1;
}
