/*
 * Lists other apps from an online sheet, one clickable row with icon and name for each. Poll()
 * starts SheetRequest(), which hands the parsed answer to SetupRows(); that saves the sheet's rows
 * and makes an AppData row for each entry but the app's own. Each row then finds its own icon,
 * first in the icon folder, else by download. The flags startLoading, isRequested, isLoaded and
 * isVisible carry the state between these sequences, so their order of change matters.
 */
#include "online/more_games.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/application.h"
#include "engine/log.h"
#include "online/online_settings.h"
#include "online/sheet.h"
#include "online/storage_handler.h"
#include "online/store_links.h"
#include "online/web_requests.h"
#include "platform/data_dir.h"
#include "platform/image_codec.h"

namespace zorvi::game {
namespace {

using engine::GameObject;
using engine::Log;

constexpr const char* kAppDataFile = "App_Data";
constexpr const char* kIconFolder = "more_games";
constexpr const char* kTemplateIcon = "ui/chips";

// Reads a whole file of at most max_bytes; *out is set only on success. O_NOFOLLOW refuses a link
// as the last part of the path, and O_NONBLOCK keeps the open from hanging on a pipe that has no
// writer.
bool read_file(const std::filesystem::path& path, std::size_t max_bytes, std::string* out, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = std::string("cannot open ") + path.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Checked on the open descriptor, so the answer concerns the very file that is read below and
  // not one put at the path later.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= max_bytes;
  if (!ok) *error = path.string() + " is not a regular file of at most " + std::to_string(max_bytes) + " bytes";
  std::string text;
  char buf[65536];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) *error = std::string("read: ") + std::strerror(errno);
      ok = n == 0;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
    // The file may have grown since fstat, so the limit is applied to the bytes actually read as
    // well.
    if (text.size() > max_bytes) {
      *error = path.string() + " is too large";
      ok = false;
    }
  }
  ::close(fd);
  if (ok) *out = std::move(text);
  return ok;
}

// Writes `bytes` as a new file at `path` unless something is there already.
// The icons' folder, when it is a real folder (a link in its place is not ours
// to write through).
bool own_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  // A folder that does not exist yet passes too, since its status is "not found" and not a link;
  // write_new_file() then creates it.
  return !std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec));
}

void write_new_file(const std::filesystem::path& path, const std::string& bytes) {
  if (!own_folder(path.parent_path())) throw std::runtime_error(path.parent_path().string() + " is a link, not written through");
  if (!platform::create_dir(path.parent_path())) throw std::runtime_error("cannot create " + path.parent_path().string());
  // The temporary file lies in the same folder because link() cannot cross file systems. The bytes
  // are synced before the link is made, so the final name appears only with the full content
  // behind it.
  std::string tmp = path.string() + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) throw std::runtime_error("cannot create " + tmp + ": " + std::strerror(errno));
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // link() fails when the name is taken, so a file made meanwhile is kept.
  if (ok && ::link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) ok = false;
  ::unlink(tmp.c_str());
  if (!ok) throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

// ---- AppData ----

std::filesystem::path AppData::icon_file(const std::string& app_name) {
  return platform::data_dir() / kIconFolder / icon_file_name(app_name);
}

// The full name is kept in appname, from which the icon's file name is made, and only the label is
// shortened. SetIcon() comes last because it needs both appname and appIconUrl.
void AppData::SetupApp(int id_, std::string App_Name, std::string Package_Name, std::string Image) {
  id = id_;
  appname = std::move(App_Name);
  packageName = std::move(Package_Name);
  appIconUrl = std::move(Image);
  if (appName) appName->text = first_code_points(appname, kMaxShownName);
  SetIcon();
}

void AppData::OnClick() {
  std::optional<std::string> link = store_page_link(packageName);
  if (!link) {
    Log::warning("more games: no store link for ", packageName);
    return;
  }
  open_store_link(*link);
}

// On a failed decode nothing changes, so the row keeps the picture it had. On success iconSprite
// names the registered picture, and DownloadIcon() uses that name to fetch the pixels for saving.
bool AppData::ShowIcon(const std::string& bytes, std::string* error) {
  std::optional<platform::RgbaImage> img = platform::decode_image(bytes, error);
  if (!img) return false;
  // The picture is shown whole; the row's image keeps its place and size
  // (the pivot at the top centre is the row template's).
  iconSprite = "web/" + icon_file(appname).filename().string();
  platform::put_runtime_picture(iconSprite, std::move(*img));
  if (appIcon) appIcon->picture = iconSprite;
  return true;
}

// A saved icon that can be read and decoded ends the work here. A missing, oversized or broken one
// falls through to the download.
void AppData::SetIcon() {
  std::filesystem::path file = icon_file(appname);
  std::error_code ec;
  if (own_folder(file.parent_path()) && std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) {
    std::string bytes, error;
    if (read_file(file, kMaxIconBytes, &bytes, &error) && ShowIcon(bytes, &error)) return;
    Log::info("Exceprion: ", error);
  }
  if (is_active_and_enabled())
    start_sequence(DownloadIcon().named("icon"));
  else
    Log::info("more games: row inactive, icon not downloaded: ", appname);
}

engine::Sequence AppData::DownloadIcon() {
  platform::WebRequest req = get_request(appIconUrl);
  req.max_bytes = kMaxIconBytes;
  platform::WebResponse answer;
  co_await web_request(std::move(req), &answer);
  if (!answer.ok()) {
    Log::info(answer.error);
    co_return;
  }
  // The icon is shown before it is saved, so a failure to encode or write is only logged and the
  // row still has its picture.
  std::string error;
  if (!ShowIcon(answer.body, &error)) {
    Log::info("more games: icon of ", appname, " not shown: ", error);
    co_return;
  }
  try {
    const platform::RgbaImage* img = platform::runtime_picture(iconSprite);
    platform::ImageCodec* codec = platform::image_codec();
    // The decoded pixels are encoded afresh, so the saved file is a PNG whatever format the answer
    // had.
    std::optional<std::string> png = codec ? codec->encode_png(*img, &error) : std::nullopt;
    if (!png) throw std::runtime_error(codec ? error : "no picture encoder");
    std::filesystem::path file = icon_file(appname);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) write_new_file(file, *png);
  } catch (const std::exception& e) {
    Log::info("Exceprion: ", e.what());
  }
}

// ---- MoreGames ----

void MoreGames::awake() { url = OnlineSettings::get().sheet_url; }

void MoreGames::start() {
  if (spinner) spinner->set_active(false);
}

void MoreGames::close() {
  if (auto* group = game_object()->get_component<engine::CanvasGroup>()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocks_raycasts = false;
  }
}

void MoreGames::Exit() { engine::Application::quit(); }

// Nothing to do before loading is asked for, once a request has been made, or until the wait after
// a failed one is over.
bool MoreGames::idle() const {
  return !startLoading || isRequested || (!isLoaded && engine::Time::unscaled_time() < retryAt_);
}

void MoreGames::Poll() {
  if (!startLoading) return;
  if (!isLoaded && !isRequested) {
    // The reachability check is optional: with none set, the request is simply tried. startLoading
    // stays set on this return and the next, so a later Poll() tries again.
    if (reachable && !reachable()) return;
    if (engine::Time::unscaled_time() < retryAt_) return;
    Log::info("Requesting data");
    // Set before the sequence starts, so that the next Poll() does not send a second request while
    // this one is under way.
    isRequested = true;
    if (spinner) spinner->set_active(true);
    start_sequence(SheetRequest().named("sheet"));
  } else if (isLoaded && !isVisible) {
    start_sequence(SetupRows().named("rows"));
    startLoading = false;
  }
}

engine::Sequence MoreGames::SheetRequest() {
  platform::WebRequest req = get_request(url);
  req.max_bytes = kMaxSheetBytes;
  co_await web_request(std::move(req), &sheetAnswer_);
  if (spinner) spinner->set_active(false);
  if (!sheetAnswer_.ok()) {
    // Clearing the flag lets Poll() ask again, but not before retryAt_. The wait doubles after
    // each failure up to kMaxRetrySeconds: a wait of 10 is followed by 20, then 40, if the limit
    // allows.
    isRequested = false;
    Log::info("Error: ", sheetAnswer_.error);
    retryAt_ = engine::Time::unscaled_time() + retryWait_;
    retryWait_ = std::min(retryWait_ * 2, kMaxRetrySeconds);
    co_return;
  }
  std::string error;
  std::optional<nlohmann::json> parsed = read_sheet_answer(sheetAnswer_.body, &error);
  sheetAnswer_.body.clear();
  // isRequested stays set here, unlike after a failed request, so Poll() does not fetch the same
  // sheet again and again.
  if (!parsed) {
    Log::info("more games: the sheet is not usable: ", error);
    co_return;
  }
  appData = std::move(*parsed);
  start_sequence(SetupRows().named("rows"));
}

// False means that the caller stops the whole set-up, not just this row. Rows added before it stay
// in the list.
bool MoreGames::AddRow(const nlohmann::json& entry, int id) {
  std::optional<SheetRow> row = read_sheet_row(entry);
  if (!row) {
    Log::info("more games: row ", id, " lacks App_Name, Package_Name or Image as text; set-up stops");
    return false;
  }
  GameObject* obj = appPrefab ? engine::instantiate(appPrefab, content) : nullptr;
  AppData* app = obj ? obj->get_component<AppData>() : nullptr;
  if (!app) {
    Log::warning("more games: the row template carries no AppData");
    return false;
  }
  // Half a row is added so that each row is centred in its slot: id 0 lies 0.5 row heights down,
  // id 1 lies 1.5 down.
  obj->transform().set_local_position({0, -kRowHeight * (static_cast<float>(id) + 0.5f), 0});
  app->SetupApp(id, std::move(row->App_Name), std::move(row->Package_Name), std::move(row->Image));
  return true;
}

engine::Sequence MoreGames::SetupRows() {
  Log::info("Setting Up More Games");
  // Set before any row is made, so that Poll() does not start the set-up a second time.
  isVisible = true;
  const std::string& own = OnlineSettings::get().app_id;
  if (isLoaded) {
    std::optional<nlohmann::json> saved = StorageHandler().LoadData(kAppDataFile);
    if (!saved) co_return;
    int id = 0;
    for (const nlohmann::json& row : *saved) {
      if (static_cast<std::size_t>(id) >= kMaxRows) break;
      // The app's own entry does not raise id, so it leaves no gap: of three entries with the own
      // one in the middle, the others get ids 0 and 1.
      if (is_own_row(row, own)) continue;
      if (!AddRow(row, id)) co_return;
      ++id;
    }
    co_return;
  }
  auto sheet = appData.find("Sheet1");
  if (sheet == appData.end() || !sheet->is_array()) {
    Log::info("more games: the sheet has no \"Sheet1\" array");
    co_return;
  }
  // The rows are moved into a local of the sequence, which lives on across the waits below. They
  // are saved before any is listed, so an entry that stops the set-up does not keep the sheet from
  // being stored.
  nlohmann::json rows = std::move(*sheet);
  appData.erase("Sheet1");
  StorageHandler().SaveData(rows, kAppDataFile);
  int id = 0;
  for (const nlohmann::json& row : rows) {
    if (static_cast<std::size_t>(id) >= kMaxRows) {
      Log::info("more games: ", rows.size(), " rows in the sheet; the first ", kMaxRows, " are listed");
      break;
    }
    if (is_own_row(row, own)) continue;
    if (!AddRow(row, id)) co_return;
    ++id;
    // Making rows is spread over several frames, so that a long sheet does not hold up a single
    // one.
    if (id % kRowsPerFrame == 0) co_await engine::wait_seconds(0);
  }
  // Reached when the entries run out or kMaxRows is met, but not when AddRow() fails.
  isLoaded = true;
}

// ---- the row and the list ----

GameObject* make_app_row(GameObject* parent) {
  GameObject* row = engine::create_object("App", parent);
  // Ten less than the distance between rows, which leaves a narrow gap between neighbours.
  row->transform().set_size({900, MoreGames::kRowHeight - 10});
  auto* bg = row->add_component<engine::Image>();
  bg->picture = "ui/panel_light";
  auto* app = row->add_component<AppData>();
  auto* button = row->add_component<engine::Button>();
  // The click handler holds a reference that can be checked, not a bare pointer, so a click after
  // the AppData is gone does nothing.
  engine::ObjectRef<AppData> ref(app);
  button->on_click.subscribe([ref] {
    if (AppData* a = ref.get()) a->OnClick();
  });

  GameObject* icon = engine::create_object("Icon", row);
  icon->transform().set_local_position({-370, 0, 0});
  icon->transform().set_size({120, 120});
  app->appIcon = icon->add_component<engine::Image>();
  app->appIcon->picture = kTemplateIcon;
  app->appIcon->preserve_aspect = true;
  // The icon lies over the row's button and must not catch the clicks meant for it.
  app->appIcon->raycast_target = false;

  GameObject* name = engine::create_object("Name", row);
  name->transform().set_local_position({80, 0, 0});
  name->transform().set_size({700, 110});
  app->appName = name->add_component<engine::Label>();
  app->appName->font_size = 44;
  app->appName->align = engine::TextAlign::Left;
  app->appName->rich_text = false;  // names come from outside: no markup
  app->appName->color = {0.24f, 0.15f, 0.08f, 1};  // dark brown on the light panel
  return row;
}

MoreGames* fill_more_games(GameObject* content) {
  GameObject* spinner = engine::create_object("Spinner", content);
  spinner->transform().set_local_position({0, -MoreGames::kRowHeight, 0});
  spinner->transform().set_size({600, 80});
  auto* wait = spinner->add_component<engine::Label>();
  wait->text = "…";
  wait->font_size = 60;
  auto* games = content->add_component<MoreGames>();
  games->content = content;
  games->spinner = spinner;
  // The template is a function, so each entry gets a newly built row. The spinner made above stays
  // hidden from start() until Poll() sends the request.
  games->appPrefab = [](GameObject* parent) { return make_app_row(parent); };
  return games;
}

}  // namespace zorvi::game
