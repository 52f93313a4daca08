#pragma once
// The records in one SQLite file, in write-ahead-log mode with a full sync
// at every commit: a change is on the disk before the store returns.
//
// Writes go through one connection on a thread of its own, which commits
// the changes waiting at that moment together, in the order they came, in
// one transaction (one sync for all of them); each caller returns once the
// transaction that holds its change is committed, and a failed transaction
// fails every change in it. Reads use a few connections of their own beside
// the writer.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "records/connection_pool.h"
#include "records/record_store.h"

namespace zorvi::records {

class SqliteRecordStore final : public RecordStore {
 public:
  // Opens (creating when missing) the file and its table. Throws StoreError.
  explicit SqliteRecordStore(const std::filesystem::path& file, int readers = 4);
  ~SqliteRecordStore() override;

  AddResult add(const PlayerRecord& record) override;
  UpdateResult update(const PlayerRecord& record) override;
  std::vector<PlayerRecord> get(const std::string& fbid) override;
  std::string describe() const override;

  struct Connection;

 private:
  struct Write;
  // Queues a change for the writer and waits for its transaction; the
  // number of rows it changed.
  int write(bool is_add, const PlayerRecord& record);
  void write_loop();

  std::filesystem::path file_;
  std::unique_ptr<Connection> writer_;
  std::mutex writes_mutex_;
  std::condition_variable writes_waiting_;
  std::condition_variable writes_done_;
  std::deque<Write*> writes_;
  bool closing_ = false;
  std::thread writer_thread_;
  ConnectionPool<Connection> readers_;
};

}  // namespace zorvi::records
