// zorvi-sim: plays whole tables with bots in every seat, or answers one
// position with the card the bot to play would choose.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "sim.h"

namespace {

// Printed as it stands by run. The options, their limits and the JSON keys are repeated here by
// hand, so a change in a command's reader or in printDuel needs the same change in this text.
constexpr const char* kUsage =
    "usage:\n"
    "  zorvi-sim play --games N --decks 1..4 --mode hide|katte [--jokers] --seed S\n"
    "                 [--threads T] [--json] [--engine]\n"
    "  zorvi-sim decide FILE|- [--seed S] [--strategy normal|expert] [--samples K]\n"
    "  zorvi-sim duel --deals N --decks 1..4 --mode hide|katte [--jokers] --seed S\n"
    "                 [--a expert|normal] [--b expert|normal] [--samples K]\n"
    "                 [--playouts strategies|random] [--search ITERATIONS]\n"
    "                 [--threads T] [--json]\n"
    "  zorvi-sim --help\n"
    "\n"
    "play    N whole games with bots in every seat (the human's seat played by the\n"
    "        same strategies) through the rules core; 1 or 2 decks seat 4, 3 decks 6,\n"
    "        4 decks 8. The same seed gives the same figures whatever the thread\n"
    "        count (T = 0: every core). --json prints one object: games, team1Wins,\n"
    "        team2Wins, zorvikot1, zorvikot2, tricksPlayed, decidedEarly, fallbacks,\n"
    "        seconds, gamesPerSecond. --engine plays through the scene instead.\n"
    "decide  reads one table position (JSON, see docs/position-format.md) from FILE\n"
    "        or standard input and prints the bot's choice as one JSON line:\n"
    "        card, strategy, trump, reveals. --seed fixes the random draws.\n"
    "        --strategy expert answers with the Expert's card (and its reason);\n"
    "        --samples sets its deals per decision (default: the level's budget).\n"
    "duel    N duplicate deals between strategies A (default expert) and B\n"
    "        (default normal): each deal is played twice with the same cards, A at\n"
    "        the even seats (the human's side) and then at the odd seats. Prints\n"
    "        games, wins per strategy with a 95% interval, zorvikots and the\n"
    "        Expert's milliseconds per decision (median, 99th percentile). The same\n"
    "        seed gives the same games whatever the thread count (T = 0: every\n"
    "        core). --json prints one object: strategyA, strategyB, deals, games,\n"
    "        winsA, winsB, rateA, ciLowA, ciHighA, zorvikotA, zorvikotB, decisions,\n"
    "        msPerDecisionMedian, msPerDecisionP99, stuck, seconds. --playouts random\n"
    "        plays the Expert's samples out with random legal cards, --search K has\n"
    "        it search a tree over K sampled deals instead (measures).\n"
    "\n"
    "exit codes: 0 success, 2 bad usage or a bad position\n";

// In bytes: 1,048,576. It bounds how much runDecide takes into memory from a file or from standard
// input.
constexpr std::size_t kMaxPosition = 1 << 20;

// Returns the exit code so that a caller can report and leave in one statement. The message goes
// to standard error, which keeps standard output for results.
int usageError(const std::string& message) {
  std::cerr << "zorvi-sim: " << message << " (see zorvi-sim --help)\n";
  return 2;
}

// True only when the whole text is one number that fits T. "12x" fails because the parse stops
// before the end; an empty text, a leading space or a plus sign fails at once, and so does "-1"
// for an unsigned T. `out` may already be changed when "12x" is refused, so callers must stop on
// false.
template <typename T>
bool number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// The arguments of one command, read left to right.
struct Args {
  // A reference: the list has to outlive this object.
  const std::vector<std::string_view>& list;
  std::size_t i = 0;

  // The value after the current option; false when there is none.
  bool value(std::string_view& v) {
    // Moving `i` onto the value is what makes the reading loop step past it next. The value is
    // taken whatever it looks like: in "--seed --json" the seed's value is "--json", which number
    // then refuses.
    if (i + 1 >= list.size()) return false;
    v = list[++i];
    return true;
  }
};

// The table options `play` and `duel` share: --decks, --mode, --seed,
// --threads, --jokers and --json.
struct TableArgs {
  // Refers to the table part of the caller's own options, so what is read here lands directly in
  // the PlayOptions or DuelOptions that is run later.
  zorvi::sim::TableOptions& o;
  // Whether each required option was given, which the stored values alone cannot tell.
  bool haveDecks = false, haveMode = false, haveSeed = false;

  enum class Read { NotMine, Taken, Bad };

  // Reads `args`' current option when it is one of them; on Bad the usage
  // error has been written and `error` holds the exit code.
  Read read(Args& args, int& error) {
    const std::string_view a = args.list[args.i];
    std::string_view v;
    auto bad = [&](const char* message) {
      error = usageError(message);
      return Read::Bad;
    };
    if (a == "--jokers") {
      o.jokers = true;
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--decks") {
      // The checks run left to right: the range is looked at only after a value was found and
      // parsed. If an option is repeated, the last one counts.
      if (!args.value(v) || !number(v, o.decks) || o.decks < 1 || o.decks > 4) return bad("--decks needs 1, 2, 3 or 4");
      haveDecks = true;
    } else if (a == "--mode") {
      if (!args.value(v) || (v != "hide" && v != "katte")) return bad("--mode needs hide or katte");
      o.hide = v == "hide";
      haveMode = true;
    } else if (a == "--seed") {
      if (!args.value(v) || !number(v, o.seed)) return bad("--seed needs a whole number");
      haveSeed = true;
    } else if (a == "--threads") {
      if (!args.value(v) || !number(v, o.threads) || o.threads < 0 || o.threads > 1024)
        return bad("--threads needs a whole number 0..1024");
      // 0 asks for every core. hardware_concurrency may itself answer 0 when it does not know,
      // hence the minimum of 1.
      if (o.threads == 0) o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    } else {
      return Read::NotMine;
    }
    return Read::Taken;
  }

  // Reads every argument of `command`: the table options here, the rest
  // through `own`, which answers 0 when it took the argument, -1 when it is
  // none of its own, or the exit code of its usage error. Returns 0 or the
  // exit code of the first usage error.
  template <typename Own>
  int readCommand(const char* command, const std::vector<std::string_view>& list, Own own) {
    for (Args in{list}; in.i < list.size(); ++in.i) {
      int error = 0;
      switch (read(in, error)) {
        // `continue` moves the outer loop to the next argument, while the `break` for NotMine
        // leaves only the switch, so the argument goes on to `own`.
        case Read::Taken: continue;
        case Read::Bad: return error;
        case Read::NotMine: break;
      }
      const std::string_view a = list[in.i];
      // `own` gets the reader as well as the name, so it can take the value that follows its
      // option.
      const int taken = own(in, a);
      if (taken < 0) return usageError(std::string(command) + ": unknown argument " + std::string(a));
      if (taken > 0) return taken;
    }
    return 0;
  }

  // After the command's own required option: the first required table
  // option missing, as a usage error (its exit code), or 0.
  int missing(const std::string& command) const {
    // Checked in a fixed order, so with several options absent only the first is named.
    if (!haveDecks) return usageError(command + ": --decks is missing");
    if (!haveMode) return usageError(command + ": --mode is missing");
    if (!haveSeed) return usageError(command + ": --seed is missing");
    return 0;
  }
};

// Reads and checks all arguments before anything is played, then runs the chosen path and prints
// its totals. Both paths fill the same PlayTotals, so one printer serves them.
int runPlay(const std::vector<std::string_view>& args) {
  zorvi::sim::PlayOptions o;
  TableArgs table{o};
  bool haveGames = false, engine = false;
  const int error = table.readCommand("play", args, [&](Args& in, std::string_view a) {
    std::string_view v;
    if (a == "--engine") {
      engine = true;
    } else if (a == "--games") {
      if (!in.value(v) || !number(v, o.games) || o.games < 1) return usageError("--games needs a whole number of at least 1");
      haveGames = true;
    } else {
      // Hands the argument back to readCommand, which reports it as unknown.
      return -1;
    }
    return 0;
  });
  if (error) return error;
  if (!haveGames) return usageError("play: --games is missing");
  if (const int missing = table.missing("play")) return missing;
  zorvi::sim::PlayTotals totals;
  if (engine) {
    // A function pointer that the scene path sets during static initialisation. This command needs
    // no direct call into the engine, and a null pointer means that path is not part of the
    // program.
    const zorvi::sim::EngineRunner runner = zorvi::sim::engineRunner();
    if (!runner) return usageError("--engine: the scene path is not built yet");
    totals = runner(o);
  } else {
    totals = zorvi::sim::playCore(o);
  }
  zorvi::sim::printTotals(totals, o.json, std::cout);
  return 0;
}

// Has its own argument loop instead of TableArgs, since the table comes from the position and not
// from options. The exit code is whatever decide returns.
int runDecide(const std::vector<std::string_view>& args) {
  std::string_view file;
  std::uint64_t seed = 0;
  bool expert = false;
  // Stays 0 when --samples is absent. The option itself accepts only 1 and up, so 0 can stand for
  // the default budget.
  int samples = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--seed") {
      if (i + 1 >= args.size() || !number(args[i + 1], seed)) return usageError("--seed needs a whole number");
      ++i;
    } else if (args[i] == "--strategy") {
      if (i + 1 >= args.size() || (args[i + 1] != "normal" && args[i + 1] != "expert"))
        return usageError("--strategy needs normal or expert");
      // Steps onto the value and compares it; the test above has already limited it to the two
      // names.
      expert = args[++i] == "expert";
    } else if (args[i] == "--samples") {
      if (i + 1 >= args.size() || !number(args[i + 1], samples) || samples < 1 || samples > 100000)
        return usageError("--samples needs a whole number 1..100000");
      ++i;
    } else if (file.empty() && (args[i] == "-" || !args[i].starts_with("--"))) {
      file = args[i];
    } else {
      return usageError("decide: unknown argument " + std::string(args[i]));
    }
  }
  if (file.empty()) return usageError("decide: FILE (or - for standard input) is missing");
  std::string text;
  if (file == "-") {
    std::istreambuf_iterator<char> it(std::cin), end;
    // Reads at most one byte over the limit. That extra byte is how the check further down tells a
    // text that is too large from one of exactly the allowed size, without reading an endless
    // input.
    for (; it != end && text.size() <= kMaxPosition; ++it) text.push_back(*it);
  } else {
    std::error_code ec;
    // With the error code passed in, a missing file or an unreadable path gives false instead of
    // an exception. Directories are turned away here too.
    if (!std::filesystem::is_regular_file(std::string(file), ec))
      return usageError("decide: " + std::string(file) + " is not a readable file");
    // Binary mode keeps the bytes as they are, without line end translation on Windows.
    std::ifstream in{std::string(file), std::ios::binary};
    if (!in) return usageError("decide: cannot read " + std::string(file));
    std::istreambuf_iterator<char> it(in), end;
    for (; it != end && text.size() <= kMaxPosition; ++it) text.push_back(*it);
    if (in.bad()) return usageError("decide: cannot read " + std::string(file));
  }
  if (text.size() > kMaxPosition) return usageError("decide: the position is larger than 1 MiB");
  return zorvi::sim::decide(text, seed, std::cout, std::cerr, expert, samples);
}

// Works like runPlay, with the duel's own options. The strategies, samples and search count keep
// their DuelOptions defaults unless given; only the deals, decks, mode and seed are required.
int runDuel(const std::vector<std::string_view>& args) {
  zorvi::sim::DuelOptions o;
  TableArgs table{o};
  bool haveDeals = false;
  const int error = table.readCommand("duel", args, [&](Args& in, std::string_view a) {
    std::string_view v;
    if (a == "--deals") {
      if (!in.value(v) || !number(v, o.deals) || o.deals < 1) return usageError("--deals needs a whole number of at least 1");
      haveDeals = true;
    } else if (a == "--a" || a == "--b") {
      // One branch serves both options: the name picks which side parseStrategy writes to.
      if (!in.value(v) || !zorvi::sim::parseStrategy(v, a == "--a" ? o.a : o.b))
        return usageError(std::string(a) + " needs expert or normal");
    } else if (a == "--samples") {
      if (!in.value(v) || !number(v, o.samples) || o.samples < 1 || o.samples > 100000)
        return usageError("--samples needs a whole number 1..100000");
    } else if (a == "--search") {
      // At least 1, because playDuelGame treats 0 as no search. Once given, it applies to every
      // Expert turn of both sides, and --samples and --playouts then no longer matter.
      if (!in.value(v) || !number(v, o.searchIterations) || o.searchIterations < 1 || o.searchIterations > 1000000)
        return usageError("--search needs a whole number of iterations 1..1000000");
    } else if (a == "--playouts") {
      if (!in.value(v) || (v != "strategies" && v != "random")) return usageError("--playouts needs strategies or random");
      o.randomPlayouts = v == "random";
    } else {
      return -1;
    }
    return 0;
  });
  if (error) return error;
  if (!haveDeals) return usageError("duel: --deals is missing");
  if (const int missing = table.missing("duel")) return missing;
  zorvi::sim::printDuel(zorvi::sim::duel(o), o.json, std::cout);
  return 0;
}

// Picks the command and passes it the arguments after its name. The views point into argv, which
// lives as long as the program, so they can be handed on freely.
int run(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usageError("a command is missing: play, decide or duel");
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    return 0;
  }
  const std::vector<std::string_view> rest(args.begin() + 1, args.end());
  // --help anywhere after the command wins before any option is read, so it works even beside
  // wrong or missing arguments. The short forms count only as the first argument.
  for (std::string_view a : rest)
    if (a == "--help") {
      std::cout << kUsage;
      return 0;
    }
  if (args[0] == "play") return runPlay(rest);
  if (args[0] == "decide") return runDecide(rest);
  if (args[0] == "duel") return runDuel(rest);
  return usageError("unknown command " + std::string(args[0]));
}

}  // namespace

// Exceptions that reach this point become a message and exit code 2, the same code as a usage
// error, so a calling script sees one failure code for both.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "zorvi-sim: " << e.what() << '\n';
    return 2;
  }
}
