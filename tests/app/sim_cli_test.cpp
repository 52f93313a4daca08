// zorvi-sim as a user runs it: positions in, one JSON line out; bad input
// gets one line on standard error and exit code 2.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim_run.h"

#ifdef ZORVI_SIM_PATH

namespace {

using zorvi::testing_support::runSim;
using zorvi::testing_support::SimRun;

int lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

const char* kGood = R"({
  "seats": 4, "decks": 2, "jokers": true, "mode": "katte",
  "seat": 3,
  "hand": ["9H", "10H", "KS", "JK"],
  "trick": [{"seat": 1, "card": "KH"}, {"seat": 2, "card": "JH"}],
  "trump": 4,
  "handsPlayed": 9,
  "played": ["9C", "10C", "QC", "AC"],
  "askedSuit": {"1": 3},
  "voids": {"2": [1], "4": [1]}
})";

TEST(SimDecide, AnswersAPositionFromAFileAndFromStdin) {
  const SimRun file = runSim("decide " + std::string(ZORVI_TEST_FIXTURES) + "/positions/last_after.json --seed 3");
  ASSERT_EQ(file.code, 0) << file.err;
  const auto j = nlohmann::json::parse(file.out);
  // Middle seat after the trump; the partner's king of hearts is winning
  // and is not the best left (the ace is out): no enemy can cut hearts.
  EXPECT_EQ(j["strategy"], "MiddleTurnAfterHakam");
  EXPECT_EQ(j["trump"], 4);
  EXPECT_EQ(j["reveals"], false);
  EXPECT_TRUE(j["card"].is_string());
  const SimRun in = runSim("decide - --seed 3", kGood);
  EXPECT_EQ(in.code, 0) << in.err;
  EXPECT_EQ(in.out, file.out);
}

TEST(SimDecide, DeclaresAndRevealsTheTrump) {
  const SimRun katte = runSim("decide -", R"({"seats":4,"decks":1,"jokers":false,"mode":"katte","seat":2,
    "hand":["2H","5H","10H","KH","3S"],"trick":[{"seat":1,"card":"5C"}],"trump":0,"handsPlayed":8})");
  ASSERT_EQ(katte.code, 0) << katte.err;
  EXPECT_EQ(nlohmann::json::parse(katte.out),
            nlohmann::json::parse(R"({"card":"10H","strategy":"MiddleTurnBeforeHakam","trump":3,"reveals":false})"));
  // Hide: the bot's own hidden card comes back and is thrown.
  const SimRun hide = runSim("decide -", R"({"seats":4,"decks":1,"jokers":false,"mode":"hide","seat":4,
    "hand":["2H","5H","3S"],"trick":[{"seat":1,"card":"5C"},{"seat":2,"card":"9C"},{"seat":3,"card":"KC"}],
    "trump":0,"handsPlayed":9,"hiddenCard":"10D","hiddenBy":4})");
  ASSERT_EQ(hide.code, 0) << hide.err;
  EXPECT_EQ(nlohmann::json::parse(hide.out),
            nlohmann::json::parse(R"({"card":"10D","strategy":"LastTurnBeforeHakam","trump":2,"reveals":true})"));
  // Nobody was void for twelve tricks and the hider leads the last one: its
  // hidden card is all it has.
  const SimRun last = runSim("decide -", R"({"seats":4,"decks":1,"jokers":false,"mode":"hide","seat":4,"hand":[],
    "trick":[],"trump":0,"handsPlayed":12,"hiddenCard":"10S","hiddenBy":4})");
  ASSERT_EQ(last.code, 0) << last.err;
  EXPECT_EQ(nlohmann::json::parse(last.out),
            nlohmann::json::parse(R"({"card":"10S","strategy":"FirstTurnBeforeHakam","trump":4,"reveals":true})"));
}

struct BadCase {
  const char* name;
  const char* position;
  const char* field;  // named in the error line
};

class SimDecideRejects : public testing::TestWithParam<BadCase> {};

TEST_P(SimDecideRejects, NamesTheFieldAndExitsTwo) {
  const BadCase& c = GetParam();
  const SimRun r = runSim("decide -", c.position);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find(c.field), std::string::npos) << r.err;
}

#define BASE R"("seats":4,"decks":2,"jokers":true,"mode":"katte","seat":3,"trump":4,"handsPlayed":9)"
INSTANTIATE_TEST_SUITE_P(
    Positions, SimDecideRejects,
    testing::Values(
        BadCase{"NotJson", "{\"seats\": 4,", "not JSON"}, BadCase{"NotAnObject", "[1,2]", "position"},
        BadCase{"Empty", "", "not JSON"},
        BadCase{"MissingHand", "{" BASE ",\"trick\":[]}", "hand"},
        BadCase{"MissingSeats", R"({"decks":2,"jokers":true,"mode":"katte","seat":3,"trump":4,"handsPlayed":9,"hand":["9H"],"trick":[]})", "seats"},
        BadCase{"WrongType", R"({"seats":"4","decks":2,"jokers":true,"mode":"katte","seat":3,"trump":4,"handsPlayed":9,"hand":["9H"],"trick":[]})", "seats"},
        BadCase{"UnknownCard", "{" BASE ",\"hand\":[\"1H\"],\"trick\":[]}", "hand[0]"},
        BadCase{"DeadJokerInHand", "{" BASE ",\"hand\":[\"XJ\"],\"trick\":[]}", "hand[0]"},
        BadCase{"TooManyCopies", "{" BASE ",\"hand\":[\"9H\",\"9H\",\"9H\"],\"trick\":[]}", "hand"},
        BadCase{"JokerWithoutJokers", R"({"seats":4,"decks":2,"jokers":false,"mode":"katte","seat":3,"trump":4,"handsPlayed":9,"hand":["JK"],"trick":[]})", "hand"},
        BadCase{"SeatOutOfRange", R"({"seats":4,"decks":2,"jokers":true,"mode":"katte","seat":5,"trump":4,"handsPlayed":9,"hand":["9H"],"trick":[]})", "seat"},
        BadCase{"SeatsDoNotMatchDecks", R"({"seats":6,"decks":2,"jokers":true,"mode":"katte","seat":3,"trump":4,"handsPlayed":9,"hand":["9H"],"trick":[]})", "seats"},
        BadCase{"HandTooLarge", "{" BASE ",\"hand\":[\"9H\",\"JH\",\"QH\",\"KH\",\"AH\"],\"trick\":[]}", "hand"},
        BadCase{"EmptyHand", "{" BASE ",\"hand\":[],\"trick\":[]}", "hand"},
        BadCase{"TrickOutOfTurn", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[{\"seat\":2,\"card\":\"KH\"},{\"seat\":1,\"card\":\"JH\"}]}", "trick[0].seat"},
        BadCase{"TrickSeatRange", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[{\"seat\":9,\"card\":\"KH\"}]}", "trick[0].seat"},
        BadCase{"TrickCardMissing", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[{\"seat\":2}]}", "trick[0].card"},
        BadCase{"DeadJokerWithoutTrump", R"({"seats":4,"decks":2,"jokers":true,"mode":"katte","seat":3,"trump":0,"handsPlayed":9,"hand":["9H"],"trick":[{"seat":2,"card":"XJ"}]})", "trick[0].card"},
        BadCase{"BadMode", R"({"seats":4,"decks":2,"jokers":true,"mode":"open","seat":3,"trump":4,"handsPlayed":9,"hand":["9H"],"trick":[]})", "mode"},
        BadCase{"TrumpRange", R"({"seats":4,"decks":2,"jokers":true,"mode":"katte","seat":3,"trump":7,"handsPlayed":9,"hand":["9H"],"trick":[]})", "trump"},
        BadCase{"HandsPlayedRange", R"({"seats":4,"decks":2,"jokers":true,"mode":"katte","seat":3,"trump":4,"handsPlayed":13,"hand":["9H"],"trick":[]})", "handsPlayed"},
        BadCase{"AskedSeatKey", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[],\"askedSuit\":{\"x\":1}}", "askedSuit"},
        BadCase{"VoidSuitRange", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[],\"voids\":{\"2\":[5]}}", "voids.2"},
        BadCase{"UnknownField", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[],\"trumps\":1}", "trumps"},
        // Control characters of the input are written escaped: still one line.
        BadCase{"UnknownFieldWithNewline", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[],\"tr\\numps\":1}", "tr\\numps"},
        BadCase{"UnknownCardWithControls", "{" BASE ",\"hand\":[\"9\\r\\u0000H\"],\"trick\":[]}", "9\\x0d\\x00H"},
        BadCase{"SeatKeyWithNewline", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[],\"askedSuit\":{\"1\\n\":1}}", "1\\n"},
        BadCase{"HiddenMissingInHide", R"({"seats":4,"decks":1,"jokers":false,"mode":"hide","seat":3,"trump":0,"handsPlayed":2,"hand":["9H"],"trick":[]})", "hiddenCard"},
        BadCase{"HiddenOutsideHide", "{" BASE ",\"hand\":[\"9H\"],\"trick\":[],\"hiddenCard\":\"2C\",\"hiddenBy\":1}", "hiddenCard"},
        BadCase{"HiddenJoker", R"({"seats":4,"decks":2,"jokers":true,"mode":"hide","seat":3,"trump":0,"handsPlayed":2,"hand":["9H"],"trick":[],"hiddenCard":"JK","hiddenBy":1})", "hiddenCard"},
        BadCase{"DeepNesting", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "position"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(SimPlay, SameSeedSameFiguresWhateverTheThreads) {
  const SimRun one = runSim("play --games 3000 --decks 3 --jokers --mode hide --seed 11 --json");
  const SimRun four = runSim("play --games 3000 --decks 3 --jokers --mode hide --seed 11 --json --threads 4");
  ASSERT_EQ(one.code, 0) << one.err;
  ASSERT_EQ(four.code, 0) << four.err;
  auto a = nlohmann::json::parse(one.out), b = nlohmann::json::parse(four.out);
  for (const char* k : {"seconds", "gamesPerSecond"}) {
    EXPECT_TRUE(a.contains(k));
    a.erase(k);
    b.erase(k);
  }
  EXPECT_EQ(a, b);
  EXPECT_EQ(a["games"], 3000);
  EXPECT_EQ(a["fallbacks"], 0);
  EXPECT_EQ(a["team1Wins"].get<int>() + a["team2Wins"].get<int>(), 3000);
}

TEST(SimUsage, HelpAndBadUsage) {
  const SimRun help = runSim("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("zorvi-sim play"), std::string::npos);
  for (const char* args : {"", "fly", "play --games 10 --decks 5 --mode hide --seed 1",
                           "play --games 10 --decks 2 --mode open --seed 1", "play --games x --decks 2 --mode hide --seed 1",
                           "play --decks 2 --mode hide --seed 1", "play --games 10 --decks 2 --mode hide",
                           "play --games 10 --decks 2 --mode hide --seed 1 --bogus", "decide", "decide /nonexistent/file", "decide /"}) {
    const SimRun r = runSim(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_EQ(lines(r.err), 1) << args << ": " << r.err;
  }
}

TEST(SimEngine, PlaysWholeTablesThroughTheSceneWithTheSameFigures) {
  const SimRun r = runSim("play --games 3 --decks 3 --mode hide --jokers --seed 5 --json --engine");
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["games"], 3);
  EXPECT_EQ(j["fallbacks"], 0);
  EXPECT_EQ(j["team1Wins"].get<int>() + j["team2Wins"].get<int>(), 3);
  EXPECT_GE(j["tricksPlayed"].get<int>(), 3 * 6);
  EXPECT_EQ(runSim("play --games 3 --decks 3 --mode hide --jokers --seed 5 --json --engine").out.substr(0, 60),
            r.out.substr(0, 60));
}

}  // namespace

#endif
