#pragma once
// The player-record client: three components that each send one request to
// the player-record server (zorvi-records) and log its answer. No game state
// depends on them; every failure only logs.
//
//   AddDataHelper::instance->AddNewPlayer();
//   GetDataHelper::instance->GetPlayerAllData("abc");
//
// The server's base address is OnlineSettings::records_base
// (http://127.0.0.1:8765/orbitmintv1 unless set).

#include <string>

#include "engine/sequence.h"
#include "engine/singleton.h"
#include "platform/web_client.h"

namespace zorvi::game {

struct DatabaseHelper {
  static std::string SERVER();
  static std::string ADDPLAYER();
  static std::string GETPLAYER();
  static std::string UPDATEPLAYER();
};

// The record sent, built anew for each request from the stored settings
// "playerName", "fbID" and "email".
struct PlayerData {
  std::string GAME = "KiteSevens";
  std::string NAME;
  std::string FBID;
  std::string EMAIL;

  PlayerData();
  // {"GAME":...,"NAME":...,"FBID":...,"EMAIL":...}, compact, in that order.
  std::string to_json() const;
};

// {"FBID":"<id>"} with the id written as a JSON string.
std::string fbid_body(const std::string& fb_id);

class AddDataHelper : public engine::SharedInstance<AddDataHelper> {
 public:
  void AddNewPlayer();

 private:
  engine::Sequence Send();
};

class UpdateDataHelper : public engine::SharedInstance<UpdateDataHelper> {
 public:
  void UpdatePlayer();

 private:
  engine::Sequence Send();
};

class GetDataHelper : public engine::SharedInstance<GetDataHelper> {
 public:
  void GetPlayerAllData(std::string fb_id);

 private:
  engine::Sequence Send(std::string fb_id);
};

}  // namespace zorvi::game
