// Choosing the store from the command line's database, and keeping a
// connection string's password out of every line we print.

#include "records/record_store.h"

#include "records/postgres_record_store.h"
#include "records/sqlite_record_store.h"

namespace zorvi::records {

bool is_postgres_address(const std::string& db) {
  return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::string hide_password(const std::string& address) {
  std::string out = address;
  const auto scheme_end = out.find("://");
  if (scheme_end == std::string::npos) return out;
  const std::size_t authority = scheme_end + 3;
  const std::size_t authority_end = std::min(out.find_first_of("/?#", authority), out.size());
  // user:password@host — the last "@" of the authority ends the user part.
  const std::size_t at = out.rfind('@', authority_end == 0 ? 0 : authority_end - 1);
  if (at != std::string::npos && at >= authority) {
    const std::size_t colon = out.find(':', authority);
    if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
  }
  // A "password" parameter of the query part.
  const std::size_t query = out.find('?');
  if (query == std::string::npos) return out;
  std::size_t start = query + 1;
  while (start < out.size()) {
    std::size_t end = out.find('&', start);
    if (end == std::string::npos) end = out.size();
    const std::size_t equals = out.find('=', start);
    if (equals != std::string::npos && equals < end && out.compare(start, equals - start, "password") == 0) {
      out.replace(equals + 1, end - equals - 1, "***");
      end = equals + 4;
    }
    start = end + 1;
  }
  return out;
}

std::unique_ptr<RecordStore> open_store(const std::string& db, int connections) {
  if (is_postgres_address(db)) return std::make_unique<PostgresRecordStore>(db, connections);
  return std::make_unique<SqliteRecordStore>(db);
}

}  // namespace zorvi::records
