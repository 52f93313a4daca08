#pragma once
// Where the record server keeps its records. A record is known by its game
// and its player id ("GAME", "FBID").
//
// Durability: an operation returns only after its change is committed; a
// process killed at any moment keeps every change that was returned. Every
// value reaches the database as a bound parameter, never as SQL text.
// Safe to call from many threads at once.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/player_record.h"

namespace zorvi::records {

// The database failed (it is down, full, locked for too long). The message
// is for the log; it never holds a password.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AddResult { Added, Exists };
enum class UpdateResult { Updated, NotFound };

class RecordStore {
 public:
  virtual ~RecordStore() = default;

  // Stores a new record; a record of the same game and id is left as it is.
  virtual AddResult add(const PlayerRecord& record) = 0;
  // Replaces the name and e-mail of the record of the same game and id.
  virtual UpdateResult update(const PlayerRecord& record) = 0;
  // Every record of the player id, over all games, in the order of the games.
  virtual std::vector<PlayerRecord> get(const std::string& fbid) = 0;
  // What the store is, for the log ("SQLite FILE", a connection string with
  // its password hidden).
  virtual std::string describe() const = 0;
};

// A connection string of PostgreSQL: "postgresql://" or "postgres://".
bool is_postgres_address(const std::string& db);

// The connection string with any password replaced by "***" (in the
// user-info part of the address and in a "password" parameter).
std::string hide_password(const std::string& address);

// A message (of libpq, which may quote the connection string) with every
// password of `address` in it replaced by "***".
std::string without_password(std::string message, const std::string& address);

// Opens the store that `db` names: PostgreSQL for a connection string, else
// the SQLite file of that name (created when missing). `connections` bounds
// the connections held open to PostgreSQL. Throws StoreError.
std::unique_ptr<RecordStore> open_store(const std::string& db, int connections);

}  // namespace zorvi::records
