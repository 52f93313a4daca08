// Reading the record server's request bodies: what is accepted exactly as
// sent, and what is refused with which reason.

#include "records/player_record.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvi::records {
namespace {

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(RecordBody, TheGameClientsBodiesRead) {
  // The bodies the game sends with nothing stored, and with an id that
  // holds a quote and a backslash.
  auto record = read_record_body(R"({"GAME":"KiteSevens","NAME":"","FBID":"","EMAIL":""})");
  ASSERT_TRUE(std::holds_alternative<PlayerRecord>(record)) << std::get<BodyError>(record).message;
  EXPECT_EQ(std::get<PlayerRecord>(record), (PlayerRecord{"KiteSevens", "", "", ""}));

  auto query = read_fbid_body(R"({"FBID":"a\"b\\c"})");
  ASSERT_TRUE(std::holds_alternative<FbidQuery>(query));
  EXPECT_EQ(std::get<FbidQuery>(query).FBID, "a\"b\\c");
}

TEST(RecordBody, MembersInAnyOrderAndEscapesDecoded) {
  auto record = read_record_body(
      " {\"EMAIL\":\"r@x.in\",\"FBID\":\"id-1\",\n\"NAME\":\"\\u0930\\u093e\\u091c \xF0\x9F\x83\x8F\",\"GAME\":\"G\"} ");
  ASSERT_TRUE(std::holds_alternative<PlayerRecord>(record)) << std::get<BodyError>(record).message;
  EXPECT_EQ(std::get<PlayerRecord>(record), (PlayerRecord{"G", "\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\x9C \xF0\x9F\x83\x8F",
                                                           "id-1", "r@x.in"}));
}

TEST(RecordBody, RecordWrittenBackReadsTheSame) {
  const PlayerRecord record{"KiteSevens", "O'Brien \"\\\" \xE0\xAA\x97", "'; DROP TABLE players; --", "a@b"};
  const std::string text = record_json(record);
  EXPECT_TRUE(text.starts_with(R"({"GAME":"KiteSevens","NAME":)")) << text;
  auto again = read_record_body(text);
  ASSERT_TRUE(std::holds_alternative<PlayerRecord>(again));
  EXPECT_EQ(std::get<PlayerRecord>(again), record);
}

TEST(RecordBody, LongestValuesAccepted) {
  const PlayerRecord record{repeat('g', kMaxGameBytes), repeat('n', kMaxNameBytes), repeat('f', kMaxFbidBytes),
                            repeat('e', kMaxEmailBytes)};
  EXPECT_TRUE(std::holds_alternative<PlayerRecord>(read_record_body(record_json(record))));
}

struct Refused {
  const char* name;
  std::string body;
  std::string reason;  // a piece of the error line
};

std::string with(const std::string& member, const std::string& value_text) {
  std::string body = R"({"GAME":"G","NAME":"n","FBID":"f","EMAIL":"e"})";
  const std::string key = "\"" + member + "\":";
  const auto at = body.find(key) + key.size();
  const auto end = body.find_first_of(",}", at);
  return body.replace(at, end - at, value_text);
}

class RecordBodyRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(RecordBodyRefused, WithItsReason) {
  auto read = read_record_body(GetParam().body);
  ASSERT_TRUE(std::holds_alternative<BodyError>(read)) << GetParam().body;
  const std::string& message = std::get<BodyError>(read).message;
  EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
  EXPECT_LT(message.size(), 120u);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, RecordBodyRefused,
    ::testing::Values(
        Refused{"Empty", "", "not valid JSON"},
        Refused{"NotJson", "GAME=G&NAME=n", "not valid JSON"},
        Refused{"Truncated", R"({"GAME":"G","NAME":"n")", "not valid JSON"},
        Refused{"TrailingText", R"({"GAME":"G","NAME":"n","FBID":"f","EMAIL":"e"} x)", "not valid JSON"},
        Refused{"TwoObjects", R"({"GAME":"G","NAME":"n","FBID":"f","EMAIL":"e"}{})", "not valid JSON"},
        Refused{"BadUtf8", "{\"GAME\":\"G\",\"NAME\":\"\xC3\x28\",\"FBID\":\"f\",\"EMAIL\":\"e\"}", "not valid JSON"},
        Refused{"LoneSurrogate", with("NAME", R"("\ud800")"), "not valid JSON"},
        Refused{"Array", R"(["G","n","f","e"])", "must be a JSON object"},
        Refused{"String", R"("G")", "must be a JSON object"},
        Refused{"Null", "null", "must be a JSON object"},
        Refused{"NumberMember", with("FBID", "12345"), "\"FBID\" must be a string"},
        Refused{"FloatMember", with("NAME", "1.5"), "\"NAME\" must be a string"},
        Refused{"NullMember", with("EMAIL", "null"), "\"EMAIL\" must be a string"},
        Refused{"BoolMember", with("GAME", "true"), "\"GAME\" must be a string"},
        Refused{"ArrayMember", with("NAME", R"(["a"])"), "\"NAME\" must be a string"},
        Refused{"ObjectMember", with("NAME", R"({"first":"a"})"), "\"NAME\" must be a string"},
        Refused{"DeepNesting", with("NAME", std::string(10000, '[')), "\"NAME\" must be a string"},
        Refused{"Missing", R"({"GAME":"G","NAME":"n","FBID":"f"})", "\"EMAIL\" is missing"},
        Refused{"EmptyObject", "{}", "\"GAME\" is missing"},
        Refused{"Unknown", R"({"GAME":"G","NAME":"n","FBID":"f","EMAIL":"e","COINS":"9"})", "unknown member \"COINS\""},
        Refused{"UnknownLongName", "{\"" + repeat('x', 5000) + "\":\"v\"}", "unknown member"},
        Refused{"OtherCase", R"({"game":"G","NAME":"n","FBID":"f","EMAIL":"e"})", "unknown member \"game\""},
        Refused{"Repeated", R"({"GAME":"G","NAME":"n","FBID":"f","EMAIL":"e","FBID":"g"})", "\"FBID\" appears twice"},
        Refused{"EmptyGame", with("GAME", R"("")"), "\"GAME\" must not be empty"},
        Refused{"GameTooLong", with("GAME", "\"" + repeat('g', kMaxGameBytes + 1) + "\""), "\"GAME\" is longer"},
        Refused{"NameTooLong", with("NAME", "\"" + repeat('n', kMaxNameBytes + 1) + "\""), "\"NAME\" is longer"},
        Refused{"FbidTooLong", with("FBID", "\"" + repeat('f', kMaxFbidBytes + 1) + "\""), "\"FBID\" is longer"},
        Refused{"EmailTooLong", with("EMAIL", "\"" + repeat('e', kMaxEmailBytes + 1) + "\""), "\"EMAIL\" is longer"},
        Refused{"NulInName", with("NAME", R"("a\u0000b")"), "\"NAME\" holds a control character"},
        Refused{"NewlineInFbid", with("FBID", R"("a\nb")"), "\"FBID\" holds a control character"},
        Refused{"DeleteInEmail", with("EMAIL", R"("a\u007fb")"), "\"EMAIL\" holds a control character"},
        Refused{"BodyTooLong", with("NAME", "\"a\"" + std::string(kMaxBodyBytes, ' ')), "longer than 16384 bytes"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(FbidBody, OnlyTheIdIsAccepted) {
  EXPECT_TRUE(std::holds_alternative<FbidQuery>(read_fbid_body(R"({"FBID":""})")));
  for (const char* body : {R"({})", R"({"FBID":"a","GAME":"G"})", R"({"FBID":7})", R"({"FBID":"a","FBID":"b"})",
                           R"([{"FBID":"a"}])"}) {
    EXPECT_TRUE(std::holds_alternative<BodyError>(read_fbid_body(body))) << body;
  }
}

}  // namespace
}  // namespace zorvi::records
