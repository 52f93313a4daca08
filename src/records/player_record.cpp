// Strict reading of the record server's request bodies, through the JSON
// library's event parser so that a body is looked at once, member by member,
// and refused at the first thing that is not as it should be.

#include "records/player_record.h"

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

namespace zorvi::records {
namespace {

using json = nlohmann::json;

// The rule for one accepted member. Its limit counts the bytes of the decoded text, not
// characters.
struct Member {
  const char* name;
  std::size_t max_bytes;
  bool may_be_empty;
};

// A member name from the input, quoted for an error line and cut short.
std::string shown_name(std::string_view name) {
  constexpr std::size_t kShown = 40;
  // The cut is by bytes and may split a UTF-8 character; the replace handler below then writes a
  // replacement character where dump() would otherwise throw.
  std::string shown(name.substr(0, kShown));
  if (name.size() > kShown) shown += "...";
  return json(shown).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Looks at single bytes, so the bytes of multi-byte UTF-8 characters, all 0x80 or above, pass.
bool has_control_character(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Collects the string members of one flat object. Any event other than the
// object's own start and end, its keys and string values stops the parse.
template <std::size_t N>
class FlatObjectReader final : public json::json_sax_t {
 public:
  // Keeps a reference, so the table must outlive the reader; the tables used here have static
  // lifetime.
  explicit FlatObjectReader(const std::array<Member, N>& members) : members_(members) {}

  std::optional<std::string> error;
  std::array<std::string, N> values;

  bool null() override { return not_a_string(); }
  bool boolean(bool) override { return not_a_string(); }
  bool number_integer(number_integer_t) override { return not_a_string(); }
  bool number_unsigned(number_unsigned_t) override { return not_a_string(); }
  bool number_float(number_float_t, const string_t&) override { return not_a_string(); }
  bool binary(binary_t&) override { return not_a_string(); }
  bool start_array(std::size_t) override { return not_a_string(); }
  // start_array already stops the parse, so this is here because the interface requires it.
  bool end_array() override { return fail("unexpected end of an array"); }

  bool start_object(std::size_t) override {
    if (depth_ > 0) return not_a_string();
    depth_ = 1;
    return true;
  }

  bool end_object() override {
    depth_ = 0;
    // Members may come in any order, so a missing one is known only at the closing brace. With
    // several missing, the first in table order is named.
    for (std::size_t i = 0; i < N; ++i) {
      if (!seen_[i]) return fail("the member \"" + std::string(members_[i].name) + "\" is missing");
    }
    return true;
  }

  bool key(string_t& name) override {
    for (std::size_t i = 0; i < N; ++i) {
      if (name == members_[i].name) {
        // seen_ is set only once a value is accepted, but a refused value ends the parse, so a
        // second key always finds the first one marked.
        if (seen_[i]) return fail("the member " + shown_name(name) + " appears twice");
        // Remembered for the event that follows: a key carries no value, so string() and
        // not_a_string() use this index to know which member they deal with.
        current_ = i;
        return true;
      }
    }
    return fail("unknown member " + shown_name(name));
  }

  bool string(string_t& value) override {
    // Reached when the whole body is a bare string, before any key has set current_.
    if (depth_ == 0) return fail("the body must be a JSON object");
    const Member& member = members_[current_];
    const std::string name = std::string("\"") + member.name + "\"";
    if (value.size() > member.max_bytes) {
      return fail("the member " + name + " is longer than " + std::to_string(member.max_bytes) + " bytes");
    }
    if (value.empty() && !member.may_be_empty) return fail("the member " + name + " must not be empty");
    if (has_control_character(value)) return fail("the member " + name + " holds a control character");
    seen_[current_] = true;
    // Moved only after the checks above, which still read the text.
    values[current_] = std::move(value);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    if (!error) error = "the body is not valid JSON (at byte " + std::to_string(position) + ")";
    return false;
  }

 private:
  // The first reason is kept, and returning false is what makes sax_parse stop.
  bool fail(std::string why) {
    if (!error) error = std::move(why);
    return false;
  }

  bool not_a_string() {
    // At depth 0 there is no current member to name: a body such as 5 or [1] is refused as not
    // being an object.
    if (depth_ == 0) return fail("the body must be a JSON object");
    return fail(std::string("the member \"") + members_[current_].name + "\" must be a string");
  }

  const std::array<Member, N>& members_;
  std::array<bool, N> seen_{};
  std::size_t current_ = 0;
  int depth_ = 0;
};

// Returns the reason for a refusal, or nothing on success. `values` is filled in the order of
// `members`, and only on success, so a refused body leaves it untouched.
template <std::size_t N>
std::optional<std::string> read_flat_object(std::string_view body, const std::array<Member, N>& members,
                                            std::array<std::string, N>* values) {
  // Checked before parsing, so an oversized body costs no parse.
  if (body.size() > kMaxBodyBytes) return "the body is longer than " + std::to_string(kMaxBodyBytes) + " bytes";
  FlatObjectReader<N> reader(members);
  // The true asks for strict parsing, which refuses anything but white space after the object; the
  // false makes comments in the body an error.
  const bool ok = json::sax_parse(body, &reader, json::input_format_t::json, true, false);
  if (!ok) return reader.error.value_or("the body is not valid JSON");
  *values = std::move(reader.values);
  return std::nullopt;
}

// The row order matters, as read_record_body takes the values by position. A member that may be
// empty must still be present: a body without "EMAIL" is refused, one with "EMAIL": "" is
// accepted.
const std::array<Member, 4> kRecordMembers{{
    {"GAME", kMaxGameBytes, false},
    {"NAME", kMaxNameBytes, true},
    {"FBID", kMaxFbidBytes, true},
    {"EMAIL", kMaxEmailBytes, true},
}};

const std::array<Member, 1> kFbidMembers{{{"FBID", kMaxFbidBytes, true}}};

}  // namespace

std::variant<PlayerRecord, BodyError> read_record_body(std::string_view body) {
  std::array<std::string, 4> values;
  if (auto error = read_flat_object(body, kRecordMembers, &values)) return BodyError{std::move(*error)};
  return PlayerRecord{std::move(values[0]), std::move(values[1]), std::move(values[2]), std::move(values[3])};
}

std::variant<FbidQuery, BodyError> read_fbid_body(std::string_view body) {
  std::array<std::string, 1> values;
  if (auto error = read_flat_object(body, kFbidMembers, &values)) return BodyError{std::move(*error)};
  return FbidQuery{std::move(values[0])};
}

std::string record_json(const PlayerRecord& record) {
  // dump() throws on text that is not valid UTF-8. A record from read_record_body cannot cause
  // that, since the parser refuses such bodies.
  return record_value(record).dump();
}

nlohmann::ordered_json record_value(const PlayerRecord& record) {
  // The ordered type writes members in the order they are added; plain json would sort them by
  // name and put EMAIL first.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["GAME"] = record.GAME;
  out["NAME"] = record.NAME;
  out["FBID"] = record.FBID;
  out["EMAIL"] = record.EMAIL;
  return out;
}

}  // namespace zorvi::records
