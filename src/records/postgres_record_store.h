#pragma once
// The records in PostgreSQL, for a deployment of several servers over one
// database. A few connections are held open and lent to one request at a
// time; each statement is prepared once per connection and runs with bound
// parameters. PostgreSQL commits to its log before it answers, so an
// acknowledged change survives a kill of either the server or the database.

#include <string>
#include <vector>

#include "records/connection_pool.h"
#include "records/record_store.h"

namespace zorvi::records {

class PostgresRecordStore final : public RecordStore {
 public:
  // Connects (`connections` times) and creates the table when missing.
  // Throws StoreError, whose message never holds the password.
  PostgresRecordStore(const std::string& address, int connections);
  ~PostgresRecordStore() override;

  AddResult add(const PlayerRecord& record) override;
  UpdateResult update(const PlayerRecord& record) override;
  std::vector<PlayerRecord> get(const std::string& fbid) override;
  std::string describe() const override;

  struct Connection;

 private:
  std::string address_;
  ConnectionPool<Connection> connections_;
};

}  // namespace zorvi::records
