#pragma once
// The command line of zorvi-records.

#include <string>
#include <variant>

#include "records/records_server.h"

namespace zorvi::records {

extern const char* const kUsage;

// The environment variable that may name the database instead of --db, so
// that a connection string with a password stays out of the process list.
inline constexpr const char* kDbVariable = "ZORVI_RECORDS_DB";

struct CommandLine {
  bool help = false;
  bool json = false;        // the start-up line as one JSON object
  std::string db;           // a SQLite file or a PostgreSQL connection string
  ServerOptions server{"127.0.0.1", 8080, 256};
  int connections = 16;     // PostgreSQL connections held open
};

struct UsageError {
  std::string message;  // one line
};

// Reads the arguments after the program's name; `db_from_environment` is the
// value of kDbVariable (null when unset), used when --db is not given.
std::variant<CommandLine, UsageError> parse_command_line(int argc, const char* const* argv,
                                                         const char* db_from_environment);

}  // namespace zorvi::records
