// How every stored text reads as a progress record, and the record's form
// letter for letter.
#include "rewards/progress_record.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvi::game {
namespace {

// Both values are stored as JSON strings, the count in quotes and the claim as capitalised "True"
// or "False". Comparing the whole text also pins the member order and the absence of spaces.
TEST(ProgressRecord, IsWrittenInTheStoredFormLetterForLetter) {
  EXPECT_EQ(record_text(0, false), R"({"progress":"0","isClaimed":"False"})");
  EXPECT_EQ(record_text(10, true), R"({"progress":"10","isClaimed":"True"})");
}

// One stored text and what it should read as. When readable is false, progress and claimed are
// never compared, so those rows just carry 0 and false.
struct Reading {
  const char* name;
  const char* text;
  bool readable;
  int progress;
  bool claimed;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const Reading& r, std::ostream* out) { *out << r.name; }

class ReadRecord : public ::testing::TestWithParam<Reading> {};

TEST_P(ReadRecord, ReadsAsTheTableSays) {
  const auto r = read_record(GetParam().text);
  // Stops here on a mismatch; a text rightly refused passes and skips the value checks below, so
  // an empty result is never dereferenced.
  ASSERT_EQ(r.has_value(), GetParam().readable);
  if (r) {
    EXPECT_EQ(r->progress, GetParam().progress);
    EXPECT_EQ(r->isClaimed, GetParam().claimed);
  }
}

// Rows pair up around each limit: 2147483647 reads while 2147483648 is refused, and lowercase
// "false" counts as claimed though "False" does not. Row names become test name suffixes, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadRecord,
    ::testing::Values(Reading{"Fresh", R"({"progress":"0","isClaimed":"False"})", true, 0, false},
                      Reading{"Claimed", R"({"progress":"10","isClaimed":"True"})", true, 10, true},
                      Reading{"AnyOtherClaimTextCountsClaimed", R"({"progress":"3","isClaimed":"false"})", true, 3, true},
                      Reading{"MembersInOtherOrder", R"({"isClaimed":"False","progress":"4"})", true, 4, false},
                      Reading{"LargestCount", R"({"progress":"2147483647","isClaimed":"False"})", true, 2147483647, false},
                      Reading{"NotJson", "progress=3", false, 0, false},
                      Reading{"Empty", "", false, 0, false},
                      Reading{"AnArray", "[]", false, 0, false},
                      Reading{"NoProgress", R"({"isClaimed":"False"})", false, 0, false},
                      Reading{"NoClaim", R"({"progress":"3"})", false, 0, false},
                      Reading{"ProgressANumberNotAText", R"({"progress":3,"isClaimed":"False"})", false, 0, false},
                      Reading{"ProgressLetters", R"({"progress":"x","isClaimed":"False"})", false, 0, false},
                      Reading{"ProgressFraction", R"({"progress":"2.5","isClaimed":"False"})", false, 0, false},
                      Reading{"ProgressBlank", R"({"progress":" 2","isClaimed":"False"})", false, 0, false},
                      Reading{"ProgressPlusSign", R"({"progress":"+2","isClaimed":"False"})", false, 0, false},
                      Reading{"ProgressNegative", R"({"progress":"-3","isClaimed":"False"})", false, 0, false},
                      Reading{"ProgressPast32Bits", R"({"progress":"2147483648","isClaimed":"False"})", false, 0, false},
                      Reading{"ProgressHuge", R"({"progress":"99999999999999999999","isClaimed":"False"})", false, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both helpers clamp at the ends: raising the largest int leaves it there rather than overflowing,
// and 7 lowered by ten gives 0, not -3, while 23 gives 13.
TEST(ProgressRecord, CountsStayWithinThirtyTwoBits) {
  EXPECT_EQ(raised(2147483647), 2147483647);
  EXPECT_EQ(lowered_by_ten(7), 0);
  EXPECT_EQ(lowered_by_ten(23), 13);
}

}  // namespace
}  // namespace zorvi::game
