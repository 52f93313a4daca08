// Reading zorvi-records' command line.

#include "records/records_options.h"

#include <charconv>
#include <string_view>

namespace zorvi::records {

// The adjacent literals join into one string. The defaults quoted in it repeat the initialisers of
// CommandLine, so a default changed there must be changed here too.
const char* const kUsage =
    "usage: zorvi-records --db FILE|postgresql://... [--port P] [--host H] [--threads N]\n"
    "                     [--connections N] [--json]\n"
    "\n"
    "Serves the player records over HTTP: POST /orbitmintv1/gameaddplayer,\n"
    "/orbitmintv1/gamegetplayer and /orbitmintv1/gameupdateplayer with JSON bodies.\n"
    "  --db FILE          keep the records in this SQLite file (made when missing)\n"
    "  --db postgresql://USER@HOST:PORT/DATABASE\n"
    "                     keep them in PostgreSQL (several servers may share one);\n"
    "                     the database may also be given in $ZORVI_RECORDS_DB, and a\n"
    "                     password in ~/.pgpass or $PGPASSWORD, out of the process list\n"
    "  --port P           the port to listen on (default 8080; 0: any free port)\n"
    "  --host H           the address to listen on (default 127.0.0.1)\n"
    "  --threads N        connections served at once (default 256)\n"
    "  --connections N    PostgreSQL connections held open (default 16)\n"
    "  --json             print the start-up line as one JSON object\n"
    "Prints one line when it listens, with the port, and serves until SIGINT or\n"
    "SIGTERM. Exit status: 0 after a clean stop, 1 when the database or the port\n"
    "cannot be opened, 2 on bad usage.\n";

namespace {

// Accepts the text only when all of it is a decimal number from `low` to `high`, both included. On
// failure `*out` keeps what it held.
bool read_int(std::string_view text, int low, int high, int* out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars stops at the first character it cannot use, so "80x" gives 80 with `end` at
  // the "x"; comparing `end` refuses it. An empty text or a number too big for an int comes back
  // as an error.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  *out = value;
  return true;
}

}  // namespace

// Goes from left to right and returns at the first error; an option given twice keeps its last
// value.
std::variant<CommandLine, UsageError> parse_command_line(int argc, const char* const* argv,
                                                         const char* db_from_environment) {
  CommandLine line;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Returns before the checks at the end, so help needs no database. A bad argument standing
    // before it is still reported instead.
    if (arg == "-h" || arg == "--help") {
      line.help = true;
      return line;
    }
    if (arg == "--json") {
      line.json = true;
      continue;
    }
    // An option that takes a value must be named here and in the chain below, whose last branch
    // takes whatever is left to be --connections.
    if (arg != "--db" && arg != "--port" && arg != "--host" && arg != "--threads" && arg != "--connections") {
      return UsageError{"unknown argument '" + std::string(arg.substr(0, 40)) + "' (see --help)"};
    }
    if (i + 1 >= argc) return UsageError{std::string(arg) + " needs a value"};
    // Steps over the value, so the loop goes on at the next option. The value may itself begin
    // with dashes.
    const std::string_view value = argv[++i];
    if (arg == "--db") {
      line.db = value;
    } else if (arg == "--host") {
      line.server.host = value;
    } else if (arg == "--port") {
      if (!read_int(value, 0, 65535, &line.server.port)) return UsageError{"--port needs a number from 0 to 65535"};
    } else if (arg == "--threads") {
      if (!read_int(value, 1, 4096, &line.server.threads)) return UsageError{"--threads needs a number from 1 to 4096"};
    } else if (!read_int(value, 1, 256, &line.connections)) {
      return UsageError{"--connections needs a number from 1 to 256"};
    }
  }
  // An empty --db counts as not given, so the environment fills it as well.
  if (line.db.empty() && db_from_environment) line.db = db_from_environment;
  if (line.db.empty()) return UsageError{std::string("--db is needed (or $") + kDbVariable + ")"};
  if (line.server.host.empty()) return UsageError{"--host must not be empty"};
  return line;
}

}  // namespace zorvi::records
