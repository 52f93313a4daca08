// zorvi-records: the player-record server.

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <nlohmann/json.hpp>

#include "records/record_store.h"
#include "records/records_options.h"
#include "records/records_server.h"

namespace {

using namespace zorvi::records;

int run(const CommandLine& line) {
  // SIGINT and SIGTERM are taken by one thread, which stops the server;
  // they are blocked before any other thread starts (the store has one),
  // so that no other thread sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<RecordStore> store;
  try {
    store = open_store(line.db, line.connections);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "zorvi-records: %s\n", e.what());
    return 1;
  }
  RecordsServer server(*store, line.server);
  int port = 0;
  try {
    port = server.bind();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorvi-records: %s\n", e.what());
    return 1;
  }

  std::thread waiter([&] {
    int which = 0;
    sigwait(&stop_signals, &which);
    server.stop();
  });

  if (line.json) {
    const nlohmann::json started{{"host", line.server.host}, {"port", port}, {"store", store->describe()}};
    std::printf("%s\n", started.dump().c_str());
  } else {
    std::printf("zorvi-records: listening on http://%s:%d, records in %s\n", line.server.host.c_str(), port,
                store->describe().c_str());
  }
  std::fflush(stdout);
  server.serve();
  // serve() may also end on its own; the waiter then needs its signal.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  std::fprintf(stderr, "zorvi-records: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parse_command_line(argc - 1, argv + 1, std::getenv(kDbVariable));
  if (auto* error = std::get_if<UsageError>(&parsed)) {
    std::fprintf(stderr, "zorvi-records: %s\n", error->message.c_str());
    return 2;
  }
  const auto& line = std::get<CommandLine>(parsed);
  if (line.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  return run(line);
}
