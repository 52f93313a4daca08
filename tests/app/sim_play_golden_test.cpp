// `zorvi-sim play --json` gives the recorded figures for fixed seeds and
// shapes (everything but the timings): the games through the rules core play
// as they always did, whatever the thread count.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#ifdef ZORVI_SIM_PATH

namespace {

using nlohmann::json;

// Runs the play command and returns its figures without the timings. Any failure gives a value
// that is not an object, so the comparison in the test fails and prints the arguments instead of
// throwing.
json play(const std::string& args) {
  static int calls = 0;
  const std::string out = testing::TempDir() + "/zorvi_play_" + std::to_string(getpid()) + "_" + std::to_string(calls++);
  const std::string cmd = std::string(ZORVI_SIM_PATH) + " play " + args + " --json >" + out;
  const int status = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  std::remove(out.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return json();
  // With exceptions off, unreadable output becomes a discarded value. The object check below is
  // needed because erasing a key from such a value would throw.
  json j = json::parse(text, nullptr, false);
  if (j.is_object()) {
    // These two depend on the speed of the machine, so they could not match a recorded figure.
    j.erase("seconds");
    j.erase("gamesPerSecond");
  }
  return j;
}

struct Figures {
  const char* name;
  const char* args;
  const char* expected;  // the JSON without the timings
};

class SimPlayGolden : public testing::TestWithParam<Figures> {};

// The whole objects are compared, so a key added to or dropped from the program's output fails
// each row until its expected text is changed too.
TEST_P(SimPlayGolden, FiguresAsRecorded) {
  const Figures& f = GetParam();
  EXPECT_EQ(play(f.args), json::parse(f.expected)) << f.args;
}

// In each row the wins of the two teams add up to the games, as in 1573 + 1427 = 3000. The rows
// with several threads and those without the option are held to recorded figures alike, so a
// change in how games are shared among threads shows up here, as does a change in how the bots
// play or the random numbers are drawn.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SimPlayGolden,
    testing::Values(
        Figures{"OneDeckKatte", "--games 3000 --decks 1 --mode katte --seed 1 --threads 2", R"({"games":3000,"team1Wins":1573,"team2Wins":1427,"zorvikot1":241,"zorvikot2":229,"tricksPlayed":34544,"decidedEarly":1794,"fallbacks":0})"},
        Figures{"TwoDecksJokersHide", "--games 3000 --decks 2 --mode hide --jokers --seed 2 --threads 3", R"({"games":3000,"team1Wins":1519,"team2Wins":1481,"zorvikot1":30,"zorvikot2":45,"tricksPlayed":35330,"decidedEarly":1865,"fallbacks":0})"},
        Figures{"TwoDecksKatte", "--games 3000 --decks 2 --mode katte --seed 5", R"({"games":3000,"team1Wins":1530,"team2Wins":1470,"zorvikot1":58,"zorvikot2":68,"tricksPlayed":34708,"decidedEarly":1960,"fallbacks":0})"},
        Figures{"ThreeDecksJokersKatte", "--games 2000 --decks 3 --mode katte --jokers --seed 3", R"({"games":2000,"team1Wins":994,"team2Wins":1006,"zorvikot1":14,"zorvikot2":12,"tricksPlayed":22814,"decidedEarly":1409,"fallbacks":0})"},
        Figures{"FourDecksJokersHide", "--games 2000 --decks 4 --mode hide --jokers --seed 4 --threads 4", R"({"games":2000,"team1Wins":995,"team2Wins":1005,"zorvikot1":3,"zorvikot2":7,"tricksPlayed":22641,"decidedEarly":1470,"fallbacks":0})"},
        Figures{"FourDecksKatte", "--games 2000 --decks 4 --mode katte --seed 6", R"({"games":2000,"team1Wins":999,"team2Wins":1001,"zorvikot1":7,"zorvikot2":8,"tricksPlayed":22226,"decidedEarly":1486,"fallbacks":0})"}),
    [](const testing::TestParamInfo<Figures>& info) { return std::string(info.param.name); });

}  // namespace

#endif
