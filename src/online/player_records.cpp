/*
 * Sends the stored player details, or just an id, to the record server as JSON and logs what comes
 * back. Each public method of the helpers starts a sequence; the sequence builds the body, awaits
 * web_request() and passes the answer through failed() before looking at its body. The answer
 * lives in the sequence's own frame, and nothing is handed back to the caller.
 */
#include "online/player_records.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "online/bounded_json.h"
#include "online/online_settings.h"
#include "online/web_requests.h"
#include "profile/user_prefs.h"

namespace zorvi::game {
namespace {

using engine::Log;

// Logs the error itself, so a caller only has to stop when this returns true.
bool failed(const platform::WebResponse& r) {
  if (r.ok()) return false;
  Log::info(r.error);
  return true;
}

}  // namespace

// Read from the settings at each call, so an address changed with OnlineSettings::set() applies to
// the next request built.
std::string DatabaseHelper::SERVER() { return OnlineSettings::get().records_base; }
std::string DatabaseHelper::ADDPLAYER() { return SERVER() + "/gameaddplayer"; }
std::string DatabaseHelper::GETPLAYER() { return SERVER() + "/gamegetplayer"; }
std::string DatabaseHelper::UPDATEPLAYER() { return SERVER() + "/gameupdateplayer"; }

PlayerData::PlayerData()
    : NAME(UserPrefs::store().get_string("playerName")),
      FBID(UserPrefs::store().get_string("fbID")),
      EMAIL(UserPrefs::store().get_string("email")) {}

std::string PlayerData::to_json() const {
  // ordered_json keeps the order of insertion; plain nlohmann::json would sort the keys and put
  // EMAIL first.
  nlohmann::ordered_json j;
  j["GAME"] = GAME;
  j["NAME"] = NAME;
  j["FBID"] = FBID;
  j["EMAIL"] = EMAIL;
  // A stored text that is not UTF-8 is sent with the bad bytes replaced.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string fbid_body(const std::string& fb_id) {
  nlohmann::ordered_json j;
  j["FBID"] = fb_id;
  // With the default strict handler, dump() would throw on an id that is not valid UTF-8.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AddDataHelper::AddNewPlayer() {
  Log::info("AddNewPlayer");
  start_sequence(Send().named("AddNewPlayer"));
}

engine::Sequence AddDataHelper::Send() {
  platform::WebResponse answer;
  co_await web_request(post_json_request(DatabaseHelper::ADDPLAYER(), PlayerData().to_json()), &answer);
  if (failed(answer)) co_return;
  Log::info("Result: ", answer.body);
  Log::info(answer.body == "Exist" ? "Updating User" : "User Registered");
}

void UpdateDataHelper::UpdatePlayer() {
  Log::info("UpdatePlayer");
  start_sequence(Send().named("UpdatePlayer"));
}

engine::Sequence UpdateDataHelper::Send() {
  platform::WebResponse answer;
  co_await web_request(post_json_request(DatabaseHelper::UPDATEPLAYER(), PlayerData().to_json()), &answer);
  if (failed(answer)) co_return;
  Log::info("Result: ", answer.body);
}

void GetDataHelper::GetPlayerAllData(std::string fb_id) {
  Log::info("GetPlayerAllData");
  start_sequence(Send(std::move(fb_id)).named("GetPlayerAllData"));
}

// The id is taken by value so that the coroutine's frame owns it; a reference could dangle once
// GetPlayerAllData() has returned.
engine::Sequence GetDataHelper::Send(std::string fb_id) {
  platform::WebResponse answer;
  co_await web_request(post_json_request(DatabaseHelper::GETPLAYER(), fbid_body(fb_id)), &answer);
  if (failed(answer)) co_return;
  if (answer.body.empty()) co_return;
  Log::info("Got PLayer All Data", answer.body);
  // This refusal arrives as the body of a successful response, so failed() has let it through.
  if (answer.body == "Error") {
    Log::info("Ther was internal server error !!!");
    co_return;
  }
  std::optional<nlohmann::json> data = parse_bounded_json(answer.body);
  if (!data || !data->is_array()) co_return;  // neither empty, "Error" nor an array: nothing more
  Log::info(data->dump());
}

}  // namespace zorvi::game
