#pragma once
// The records in one SQLite file, in write-ahead-log mode with a full sync
// at every commit: a change is on the disk before the store returns.
// Writes go through one connection, one at a time; reads use a few
// connections of their own beside it.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
  std::filesystem::path file_;
  std::mutex write_mutex_;
  std::unique_ptr<Connection> writer_;
  std::mutex readers_mutex_;
  std::condition_variable reader_free_;
  std::vector<std::unique_ptr<Connection>> readers_;  // the idle ones
};

}  // namespace zorvi::records
