// zorvi-records as a program: its command line, its start-up line, a clean
// stop, a password kept out of its output, and a kill in the middle of a
// stream of writes that loses none that were acknowledged.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/records_fixture.h"
#include "records/records_options.h"
#include "records/sqlite_record_store.h"

namespace zorvi::records {
namespace {

// The program as a child: stdout on a pipe, stderr in a file.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args, const std::filesystem::path& err_file,
                 const char* db_variable = nullptr) {
    std::vector<std::string> argv{ZORVI_RECORDS_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    // The environment without the database variable, or with the given one.
    const std::string prefix = std::string(kDbVariable) + "=";
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      if (!std::string_view(*e).starts_with(prefix)) environment.emplace_back(*e);
    }
    if (db_variable) environment.push_back(prefix + db_variable);
    std::vector<char*> env_pointers;
    for (auto& e : environment) env_pointers.push_back(e.data());
    env_pointers.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return;
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(err, 2);
      close(out[0]);
      execve(pointers[0], pointers.data(), env_pointers.data());
      _exit(127);
    }
    close(out[1]);
    close(err);
    out_ = out[0];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      wait_exit();
    }
    if (out_ >= 0) close(out_);
  }

  // The first line on stdout, or "" after `seconds`.
  std::string first_line(int seconds = 20) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

  // The port of the start-up line "zorvi-records: listening on http://H:P, ...".
  int port() {
    const std::string line = first_line();
    const auto colon = line.find(':', line.find("http://") + 7);
    return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
  }

  void signal(int which) { kill(pid_, which); }

  // The exit status, or 128 + the signal.
  int wait_exit() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
    }
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
};

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class RecordsCli : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  std::filesystem::path err_ = dir_.path / "stderr";
};

TEST_F(RecordsCli, HelpAndBadUsage) {
  {
    Child child({"--help"}, err_);
    const std::string first = child.first_line();
    EXPECT_TRUE(first.starts_with("usage: zorvi-records")) << first;
    EXPECT_EQ(child.wait_exit(), 0);
  }
  struct Bad {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Bad& bad : {Bad{{}, "--db is needed"}, Bad{{"--db", "r.db", "--port", "http"}, "--port needs"},
                         Bad{{"--db", "r.db", "--port", "70000"}, "--port needs"},
                         Bad{{"--db", "r.db", "--verbose"}, "unknown argument"}, Bad{{"--db"}, "--db needs a value"}}) {
    Child child(bad.args, err_);
    EXPECT_EQ(child.wait_exit(), 2);
    const std::string err = read_all(err_);
    EXPECT_NE(err.find(bad.says), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(RecordsCli, ServesUntilTerminatedThenExitsCleanly) {
  const std::string db = (dir_.path / "records.db").string();
  Child child({"--db", db, "--port", "0", "--json"}, err_);
  const auto started = nlohmann::json::parse(child.first_line(), nullptr, false);
  ASSERT_TRUE(started.is_object());
  EXPECT_EQ(started.value("host", ""), "127.0.0.1");
  const int port = started.value("port", 0);
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  auto answer = client.Post("/orbitmintv1/gameaddplayer", R"({"GAME":"KiteSevens","NAME":"","FBID":"x","EMAIL":""})",
                            "application/json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "Registered");
  child.signal(SIGTERM);
  EXPECT_EQ(child.wait_exit(), 0) << read_all(err_);
  SqliteRecordStore store(db);
  EXPECT_EQ(store.get("x").size(), 1u);
}

TEST_F(RecordsCli, DatabaseFromTheEnvironmentAndItsPasswordNeverShown) {
  // Nothing listens on port 1: the start fails and says why, without the password.
  Child child({"--port", "0"}, err_, "postgresql://zorvi:s3cret-pass@127.0.0.1:1/records?password=other-secret");
  EXPECT_EQ(child.first_line(30), "");
  EXPECT_EQ(child.wait_exit(), 1);
  const std::string err = read_all(err_);
  EXPECT_NE(err.find("postgresql://zorvi:***@127.0.0.1:1/records?password=***"), std::string::npos) << err;
  EXPECT_EQ(err.find("s3cret"), std::string::npos) << err;
  EXPECT_EQ(err.find("other-secret"), std::string::npos) << err;
}

TEST_F(RecordsCli, PostgresStartUpLineHidesThePassword) {
  testing::ScratchCluster cluster;
  if (!cluster.ok()) GTEST_SKIP() << "PostgreSQL cannot start here: " << cluster.error();
  // The scratch cluster trusts its socket, so any password is accepted.
  const std::string address = cluster.address() + "&password=s3cret-pass";
  Child child({"--db", address, "--port", "0"}, err_);
  const std::string line = child.first_line();
  EXPECT_NE(line.find("password=***"), std::string::npos) << line;
  EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  child.signal(SIGINT);
  EXPECT_EQ(child.wait_exit(), 0);
  EXPECT_EQ(read_all(err_).find("s3cret"), std::string::npos);
}

// Writers add new records and move one record of their own through numbered
// names; the server is killed with SIGKILL at a random moment, restarted on
// the same file, and must hold every record whose add was answered, and
// each writer's own record at the last answered number or the one after.
TEST_F(RecordsCli, KilledMidWriteLosesNoAcknowledgedRecord) {
  const std::string db = (dir_.path / "records.db").string();
  constexpr int kWriters = 6;
  constexpr int kRounds = 3;
  std::mt19937 random(20261225);
  std::vector<PlayerRecord> acknowledged;
  std::vector<int> acked_version(kWriters, -1);
  std::vector<int> sent_version(kWriters, -1);
  int version = 0;

  auto own = [](int w, int v) { return PlayerRecord{"KiteSevens", "v" + std::to_string(v), "own-" + std::to_string(w), ""}; };

  for (int round = 0; round <= kRounds; ++round) {
    Child child({"--db", db, "--port", "0"}, err_);
    const int port = child.port();
    ASSERT_GT(port, 0) << read_all(err_);

    // What the last kill left: every acknowledged record, as acknowledged.
    httplib::Client reader("127.0.0.1", port);
    auto records_of = [&](const std::string& fbid) {
      auto answer = reader.Post("/orbitmintv1/gamegetplayer", nlohmann::json{{"FBID", fbid}}.dump(), "application/json");
      std::vector<PlayerRecord> found;
      if (!answer || answer->status != 200) return found;
      for (const auto& row : nlohmann::json::parse(answer->body)) {
        found.push_back(PlayerRecord{row.at("GAME"), row.at("NAME"), row.at("FBID"), row.at("EMAIL")});
      }
      return found;
    };
    for (const PlayerRecord& record : acknowledged) {
      ASSERT_EQ(records_of(record.FBID), std::vector<PlayerRecord>{record}) << "round " << round;
    }
    for (int w = 0; w < kWriters && round > 0; ++w) {
      const auto found = records_of("own-" + std::to_string(w));
      ASSERT_EQ(found.size(), 1u);
      const int stored = std::atoi(found[0].NAME.c_str() + 1);
      EXPECT_GE(stored, acked_version[w]) << "writer " << w << " lost an acknowledged update";
      EXPECT_LE(stored, sent_version[w]) << "writer " << w;
    }
    if (round == kRounds) {
      child.signal(SIGTERM);
      EXPECT_EQ(child.wait_exit(), 0);
      break;
    }

    std::atomic<bool> killed{false};
    std::vector<std::vector<PlayerRecord>> added(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(10, 0);
        if (round == 0) {
          auto first = client.Post("/orbitmintv1/gameaddplayer", record_json(own(w, 0)), "application/json");
          if (!first || first->status != 200) return;
          acked_version[w] = sent_version[w] = 0;
        }
        for (int i = 0; !killed; ++i) {
          const PlayerRecord record{"KiteSevens", "name " + std::to_string(i),
                                    "r" + std::to_string(round) + "-w" + std::to_string(w) + "-" + std::to_string(i),
                                    "p" + std::to_string(i) + "@x"};
          auto answer = client.Post("/orbitmintv1/gameaddplayer", record_json(record), "application/json");
          if (!answer) break;
          if (answer->status == 200 && answer->body == "Registered") added[w].push_back(record);
          const int next = sent_version[w] + 1;
          sent_version[w] = next;
          auto update = client.Post("/orbitmintv1/gameupdateplayer", record_json(own(w, next)), "application/json");
          if (!update) break;
          if (update->status == 200) acked_version[w] = next;
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 250));
    child.signal(SIGKILL);
    killed = true;
    EXPECT_EQ(child.wait_exit(), 128 + SIGKILL);
    for (auto& t : writers) t.join();
    std::size_t count = 0;
    for (auto& list : added) {
      count += list.size();
      acknowledged.insert(acknowledged.end(), list.begin(), list.end());
    }
    EXPECT_GT(count, 0u) << "no write was acknowledged before the kill in round " << round;
    ++version;
  }
  // And opened directly, as a next start would find the file.
  SqliteRecordStore store(db);
  for (const PlayerRecord& record : acknowledged) EXPECT_EQ(store.get(record.FBID), std::vector<PlayerRecord>{record});
}

}  // namespace
}  // namespace zorvi::records
