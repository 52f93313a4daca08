// The PostgreSQL record store: the pool of connections, the table and its
// prepared statements.

#include "records/postgres_record_store.h"

#include <libpq-fe.h>
#include <poll.h>

#include <array>
#include <cstdlib>

namespace zorvi::records {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " game text NOT NULL, fbid text NOT NULL, name text NOT NULL, email text NOT NULL,"
    " created_at timestamptz NOT NULL DEFAULT now(), updated_at timestamptz NOT NULL DEFAULT now(),"
    " PRIMARY KEY (game, fbid));"
    "CREATE INDEX IF NOT EXISTS players_by_fbid ON players (fbid, game)";

struct Statement {
  const char* name;
  const char* sql;
  int parameters;
};

const Statement kInsert{"zorvi_add",
                        "INSERT INTO players (game, fbid, name, email) VALUES ($1, $2, $3, $4)"
                        " ON CONFLICT (game, fbid) DO NOTHING",
                        4};
const Statement kUpdate{"zorvi_update",
                        "UPDATE players SET name = $3, email = $4, updated_at = now()"
                        " WHERE game = $1 AND fbid = $2",
                        4};
// Games in byte order, as the SQLite store gives them.
const Statement kSelect{"zorvi_get",
                        "SELECT game, name, fbid, email FROM players WHERE fbid = $1 ORDER BY game COLLATE \"C\"",
                        1};

// libpq's message without its trailing newline.
std::string message_of(PGconn* conn) {
  std::string text = conn ? PQerrorMessage(conn) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

struct Result {
  PGresult* result;
  explicit Result(PGresult* r) : result(r) {}
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() { PQclear(result); }
  ExecStatusType status() const { return PQresultStatus(result); }
};

}  // namespace

struct PostgresRecordStore::Connection {
  PGconn* conn = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { PQfinish(conn); }

  // Connects; the first connection of a store also makes the table.
  void open(const std::string& address, bool set_up) {
    conn = PQconnectdb(address.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
      throw StoreError("PostgreSQL: cannot connect to " + hide_password(address) + ": " +
                       without_password(message_of(conn), address));
    }
    // The database's notices (and its goodbye on a restart) would go to
    // stderr line by line; its errors reach us through the results.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    if (set_up) {
      exec("SET client_min_messages = warning");
      exec(kSchema);
    }
    prepare_all();
  }

  void prepare_all() {
    for (const Statement* statement : {&kInsert, &kUpdate, &kSelect}) {
      Result prepared(PQprepare(conn, statement->name, statement->sql, statement->parameters, nullptr));
      if (prepared.status() != PGRES_COMMAND_OK) {
        throw StoreError(std::string("PostgreSQL: cannot prepare ") + statement->name + ": " + message_of(conn));
      }
    }
  }

  void exec(const char* sql) {
    Result done(PQexec(conn, sql));
    if (done.status() != PGRES_COMMAND_OK) throw StoreError("PostgreSQL: " + message_of(conn));
  }

  // Runs a prepared statement with text parameters; a failure throws. A
  // connection found broken is opened anew, and the statement run once more
  // on it when `may_repeat` (running it twice gives the same answer).
  PGresult* run(const Statement& statement, const std::array<const char*, 4>& values,
                const std::array<int, 4>& lengths, ExecStatusType expected, bool may_repeat) {
    // A connection the database closed while it was idle (a restart, an
    // administrator) is opened anew before anything is sent on it.
    if (!looks_alive() && !reopen()) throw StoreError("PostgreSQL: the database cannot be reached: " + message_of(conn));
    for (int attempt = 0;; ++attempt) {
      PGresult* result = PQexecPrepared(conn, statement.name, statement.parameters, values.data(), lengths.data(),
                                        nullptr, 0);
      if (PQresultStatus(result) == expected) return result;
      PQclear(result);
      const std::string why = message_of(conn);
      if (PQstatus(conn) == CONNECTION_OK || !reopen() || !may_repeat || attempt > 0) {
        throw StoreError("PostgreSQL: " + why);
      }
    }
  }

  // An idle connection has nothing to read: what comes while it waits is
  // the database's goodbye (a restart, an administrator) or the end of the
  // connection, so it is taken as closed. (A setting reloaded by the
  // database may also announce itself; opening anew costs nothing then.)
  bool looks_alive() {
    if (PQstatus(conn) != CONNECTION_OK) return false;
    pollfd ready{PQsocket(conn), POLLIN, 0};
    return poll(&ready, 1, 0) == 0;
  }

  // Opens a broken connection anew, with its statements; false when the
  // database cannot be reached (the next request tries again).
  bool reopen() {
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK) return false;
    try {
      prepare_all();
    } catch (const StoreError&) {
      return false;
    }
    return true;
  }

  int change(const Statement& statement, const PlayerRecord& record, bool may_repeat) {
    const std::array<const char*, 4> values{record.GAME.c_str(), record.FBID.c_str(), record.NAME.c_str(),
                                            record.EMAIL.c_str()};
    const std::array<int, 4> lengths{static_cast<int>(record.GAME.size()), static_cast<int>(record.FBID.size()),
                                     static_cast<int>(record.NAME.size()), static_cast<int>(record.EMAIL.size())};
    Result done(run(statement, values, lengths, PGRES_COMMAND_OK, may_repeat));
    return std::atoi(PQcmdTuples(done.result));
  }
};

using Lease = ConnectionPool<PostgresRecordStore::Connection>::Lease;

PostgresRecordStore::PostgresRecordStore(const std::string& address, int connections) : address_(address) {
  if (connections < 1) connections = 1;
  for (int i = 0; i < connections; ++i) {
    auto connection = std::make_unique<Connection>();
    connection->open(address, i == 0);
    connections_.add(std::move(connection));
  }
}

PostgresRecordStore::~PostgresRecordStore() = default;

AddResult PostgresRecordStore::add(const PlayerRecord& record) {
  Lease lease(connections_);
  // Not repeated: an add that was committed before its connection broke
  // would be answered "Exist" the second time.
  return lease->change(kInsert, record, false) == 0 ? AddResult::Exists : AddResult::Added;
}

UpdateResult PostgresRecordStore::update(const PlayerRecord& record) {
  Lease lease(connections_);
  return lease->change(kUpdate, record, true) == 0 ? UpdateResult::NotFound : UpdateResult::Updated;
}

std::vector<PlayerRecord> PostgresRecordStore::get(const std::string& fbid) {
  Lease lease(connections_);
  const std::array<const char*, 4> values{fbid.c_str(), nullptr, nullptr, nullptr};
  const std::array<int, 4> lengths{static_cast<int>(fbid.size()), 0, 0, 0};
  Result rows(lease->run(kSelect, values, lengths, PGRES_TUPLES_OK, true));
  std::vector<PlayerRecord> found;
  const int count = PQntuples(rows.result);
  auto cell = [&](int row, int column) {
    return std::string(PQgetvalue(rows.result, row, column),
                       static_cast<std::size_t>(PQgetlength(rows.result, row, column)));
  };
  for (int row = 0; row < count; ++row) {
    found.push_back(PlayerRecord{cell(row, 0), cell(row, 1), cell(row, 2), cell(row, 3)});
  }
  return found;
}

std::string PostgresRecordStore::describe() const { return "PostgreSQL " + hide_password(address_); }

}  // namespace zorvi::records
