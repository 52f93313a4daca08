#pragma once
// The try-more-apps list: MoreGames fetches the publisher's list of games
// once per run from the sheet (OnlineSettings::sheet_url), keeps it in the
// saved file "App_Data" (storage_handler.h) and fills its content with one
// AppData row per game; a row shows the game's name and icon and opens its
// store page when clicked.
//
// The menu puts the list in its popup with fill_more_games(content), which
// adds the MoreGames and the row template; the list then loads in the
// background, shown or not.
//
// Outside input is bounded: the sheet answer (16 MB at most, JSON nested at
// most 64 deep), at most kMaxRows rows listed, names shown cut to
// kMaxShownName characters, icons of at most 2 MB and 2048 pixels a side, PNG
// or JPEG only, kept under names made safe in the folder "more_games" of the
// data folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sequence.h"
#include "engine/ui.h"
#include "platform/web_client.h"

namespace zorvi::game {

class AppData : public engine::Behaviour {
 public:
  static constexpr std::size_t kMaxIconBytes = 2u << 20;
  static constexpr std::size_t kMaxShownName = 32;  // code points

  int id = 0;
  engine::Label* appName = nullptr;
  engine::Image* appIcon = nullptr;
  std::string appname;
  std::string packageName;
  std::string appIconUrl;
  std::string iconSprite;  // picture id of the decoded icon; empty while the template's shows

  void SetupApp(int id, std::string App_Name, std::string Package_Name, std::string Image);
  // Opens the store page of the row's game.
  void OnClick();

  // The icon's cache file for an app name, inside the data folder.
  static std::filesystem::path icon_file(const std::string& app_name);

 private:
  void SetIcon();
  bool ShowIcon(const std::string& bytes, std::string* error);
  engine::Sequence DownloadIcon();
};

class MoreGames : public engine::Behaviour {
 public:
  static constexpr std::size_t kMaxSheetBytes = 16u << 20;
  static constexpr std::size_t kMaxRows = 100;
  static constexpr int kRowsPerFrame = 5;
  static constexpr float kRowHeight = 150;

  engine::GameObject* content = nullptr;
  engine::Template appPrefab;
  engine::GameObject* spinner = nullptr;
  std::string url;
  nlohmann::json appData;
  static inline bool isLoaded = false;
  static inline bool startLoading = true;
  // After a sheet request failed, the next waits this long (doubling after
  // each failure, up to kMaxRetrySeconds), so an unreachable sheet is not
  // asked for again every frame.
  static constexpr double kRetrySeconds = 30;
  static constexpr double kMaxRetrySeconds = 600;
  bool isRequested = false;
  bool isVisible = false;

  // Whether the device can reach the network at all (true on the desktop
  // unless a test says otherwise).
  static inline std::function<bool()> reachable;

  void close();
  void Exit();
  // One polling step (run each frame while the object is active).
  void Poll();

 protected:
  void awake() override;
  void start() override;
  void update() override { Poll(); }
  // Nothing to do: not loading, a request on its way (its answer comes as a
  // sequence), or waiting out a failed request (the next frame that runs
  // for any other reason tries again).
  bool idle() const override;

 private:
  engine::Sequence SheetRequest();
  engine::Sequence SetupRows();
  // Creates row `id` from one entry; false when the entry is not a row.
  bool AddRow(const nlohmann::json& row, int id);
  platform::WebResponse sheetAnswer_;
  double retryAt_ = 0;  // real seconds of the runtime before which no request is sent
  double retryWait_ = kRetrySeconds;
};

// The row template: a panel with the icon on the left and the name beside
// it, clicked as a whole.
engine::GameObject* make_app_row(engine::GameObject* parent);

// Fills `content` (an object of the menu's popup) with the list: adds the
// MoreGames with the row template and a spinner. Returns the MoreGames.
MoreGames* fill_more_games(engine::GameObject* content);

}  // namespace zorvi::game
