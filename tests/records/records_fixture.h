#pragma once
// The record server for tests: in this process on 127.0.0.1 and a free port,
// over a store of either kind, stopped at the end of the test; and a raw
// HTTP exchange for requests that no well-behaved client would send.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "records/record_store.h"
#include "records/records_server.h"
#include "records/scratch_cluster.h"
#include "records/sqlite_record_store.h"
#include "records/postgres_record_store.h"

namespace zorvi::records {

inline void PrintTo(const PlayerRecord& r, std::ostream* out) { *out << record_json(r); }

}  // namespace zorvi::records

namespace zorvi::records::testing {

enum class Backend { Sqlite, Postgres };

inline void PrintTo(Backend backend, std::ostream* out) { *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL"); }

inline std::string backend_name(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// A folder of its own for one test, removed after.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char pattern[] = "/tmp/zorvi-records-test.XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

class RunningServer {
 public:
  RunningServer(RecordStore& store, ServerOptions options = {"127.0.0.1", 0, 32}) : server_(store, options) {
    port_ = server_.bind();
    thread_ = std::thread([this] { server_.serve(); });
    server_.wait_until_serving();
  }
  ~RunningServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

  httplib::Result post(const std::string& path, const std::string& body,
                       const std::string& type = "application/json") {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    return client.Post((std::string(kBasePath) + path).c_str(), body, type.c_str());
  }

 private:
  RecordsServer server_;
  int port_ = 0;
  std::thread thread_;
};

// Sends `request` as it stands and reads the answer until the server closes
// the connection or has sent one whole answer; gives the status and body.
struct RawAnswer {
  int status = 0;
  std::string body;
};
inline RawAnswer raw_exchange(int port, const std::string& request) {
  RawAnswer answer;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return answer;
  }
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  for (std::size_t sent = 0; sent < request.size();) {
    // An answer before the whole request is sent ends the sending, so that
    // it is read before the server closes the connection.
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 0) > 0) break;
    const std::size_t piece = std::min<std::size_t>(request.size() - sent, 64 * 1024);
    const ssize_t n = send(fd, request.data() + sent, piece, MSG_NOSIGNAL);
    if (n <= 0) break;  // the server may stop reading once it has answered
    sent += static_cast<std::size_t>(n);
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    const auto head_end = text.find("\r\n\r\n");
    const auto length_at = text.find("Content-Length: ");
    if (head_end != std::string::npos && length_at != std::string::npos && length_at < head_end &&
        text.size() >= head_end + 4 + std::stoul(text.substr(length_at + 16))) {
      break;
    }
  }
  close(fd);
  if (text.starts_with("HTTP/1.1 ")) answer.status = std::atoi(text.c_str() + 9);
  const auto head_end = text.find("\r\n\r\n");
  if (head_end != std::string::npos) answer.body = text.substr(head_end + 4);
  return answer;
}

// A store of the test's backend: a SQLite file in a temporary folder, or a
// throw-away PostgreSQL cluster (the test is skipped when none can start).
class BackendFixture : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Sqlite) {
      store_ = std::make_unique<SqliteRecordStore>(dir_.path / "records.db");
      return;
    }
    cluster_ = std::make_unique<ScratchCluster>();
    if (!cluster_->ok()) GTEST_SKIP() << "PostgreSQL cannot start here: " << cluster_->error();
    store_ = std::make_unique<PostgresRecordStore>(cluster_->address(), 8);
  }
  void TearDown() override { store_.reset(); }

  RecordStore& store() { return *store_; }

  TempDir dir_;
  std::unique_ptr<ScratchCluster> cluster_;
  std::unique_ptr<RecordStore> store_;
};

}  // namespace zorvi::records::testing
