// web-frames: the longest frame of the game's runtime while web answers
// trickle in a byte a second. A local server answers the more-games sheet at
// once, with rows whose icons trickle; connectivity probes and a
// player-record fetch go to addresses that trickle too. The engine runs at
// 24 frames a second of real time for --seconds; each frame is timed.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "online/more_games.h"
#include "online/online_settings.h"
#include "online/player_records.h"
#include "online/web_requests.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "platform/web_client.h"
#include "profile/user_prefs.h"

using namespace zorvi;
using Clock = std::chrono::steady_clock;

// Exit codes: 0 when no frame took over 100 ms, 1 when at least one did, 2 for bad arguments.
int main(int argc, char** argv) {
  double seconds = 10;
  int icons = 20;
  int extra_rows = 0;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::puts("usage: web-frames [--seconds S] [--icons N] [--rows R] [--json]\n"
                "Runs the runtime at 24 frames a second while N icon downloads, a probe a second\n"
                "and a player-record fetch trickle in a byte a second; prints the longest frame.\n"
                "--rows R adds R rows without icons to the sheet (its reading and saving are timed too).");
      return 0;
    } else if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (a == "--icons" && i + 1 < argc) {
      icons = std::atoi(argv[++i]);
    } else if (a == "--rows" && i + 1 < argc) {
      extra_rows = std::atoi(argv[++i]);
    } else if (a == "--json") {
      json = true;
    } else {
      std::fprintf(stderr, "web-frames: unknown argument '%s'\n", a.c_str());
      return 2;
    }
  }
  // atof and atoi turn text that is no number into 0, so "--seconds abc" is refused here while
  // "--icons abc" runs with no icons.
  if (seconds <= 0 || icons < 0 || icons > 1000 || extra_rows < 0 || extra_rows > 1000000) {
    std::fprintf(stderr, "web-frames: --seconds must be > 0, --icons 0..1000, --rows 0..1000000\n");
    return 2;
  }

  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/zorvi-web-frames-XXXXXX";
  const std::string data = ::mkdtemp(tmpl);
  ::setenv("ZORVI_DATA_DIR", data.c_str(), 1);

  httplib::Server server;
  bool stopping = false;
  auto trickle = [&stopping](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&stopping](std::size_t, httplib::DataSink& sink) {
      // The second is split into ten waits of 100 ms, with stopping looked at before each, so that
      // shutdown need not wait a whole second. Returning false gives up the answer.
      for (int i = 0; i < 10 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return !stopping && sink.write("x", 1);
    });
  };
  server.Get("/trickle", trickle);
  // The same path as records_base below with /gamegetplayer added; the record fetch is a POST, so
  // it needs a route of its own.
  server.Post("/trickle/orbitmintv1/gamegetplayer", trickle);
  int port = server.bind_to_any_port("127.0.0.1");
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  nlohmann::json rows = nlohmann::json::array();
  // Every icon row points at the one trickling address, but the package names differ. The extra
  // rows use "r" where these use "p", so no two rows share a package.
  for (int i = 0; i < icons; ++i)
    rows.push_back({{"App_Name", "Game " + std::to_string(i)}, {"Package_Name", "p" + std::to_string(i)},
                    {"Image", base + "/trickle"}});
  for (int i = 0; i < extra_rows; ++i)
    rows.push_back({{"App_Name", "Row " + std::to_string(i)}, {"Package_Name", "r" + std::to_string(i)}, {"Image", ""}});
  const std::string sheet = nlohmann::json{{"Sheet1", rows}}.dump();
  // Capturing by reference works because sheet outlives the serving thread, which is joined before
  // main returns.
  server.Get("/sheet", [&sheet](const httplib::Request&, httplib::Response& res) {
    res.set_content(sheet, "application/json");
  });
  // listen_after_bind blocks, hence the thread. The loop below holds main back until the server is
  // running, so the first requests find it answering.
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Only the three addresses are replaced; the other settings stay as the environment gives them.
  // This has to come before the popup is filled and the record is fetched.
  game::OnlineSettings s = game::OnlineSettings::from_environment();
  s.sheet_url = base + "/sheet";
  s.probe_url = base + "/trickle";
  s.records_base = base + "/trickle/orbitmintv1";
  game::OnlineSettings::set(s);
  // Declared outside the engine's block so that it outlives the engine; the pointer to it is
  // cleared before main ends.
  platform::MemorySettingsStore store;
  UserPrefs::set_store(&store);
  engine::Log::set_enabled(false);
  platform::set_log_sink([](platform::LogLevel, std::string_view) {});

  double longest = 0, total = 0;
  long frames = 0, over = 0;
  std::size_t most_pending = 0;
  {
    engine::Engine engine;
    engine::GameObject* popup = engine.create("MoreGamesPopup");
    game::MoreGames* games = game::fill_more_games(popup);
    engine.create("Records")->add_component<game::GetDataHelper>()->GetPlayerAllData("abc");
    const auto step = std::chrono::duration<double>(1.0 / 24);
    // Frames keep to a fixed timetable instead of resting a set time after each. If the frame at 0
    // takes 100 ms, those due at 41.7 and 83.3 ms run at once, and the one due at 125 ms waits
    // again.
    auto next = Clock::now();
    const auto end = next + std::chrono::duration<double>(seconds);
    // Starting at -1 makes the first probe due as soon as the engine's time is 0 or more, since 0
    // - (-1) is already 1.
    double last_probe = -1;
    while (Clock::now() < end) {
      std::this_thread::sleep_until(next);
      next += std::chrono::duration_cast<Clock::duration>(step);
      auto t0 = Clock::now();
      // The engine is told the nominal 1/24 s however late the frame starts. Only this call lies
      // between the two clock readings, so the sleep and the starting of probes are not timed.
      engine.frame(step.count());
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      longest = std::max(longest, ms);
      total += ms;
      ++frames;
      if (ms > 100) ++over;
      if (engine.time().unscaled_time - last_probe >= 1) {
        last_probe = engine.time().unscaled_time;
        // The answer is ignored, as the probe is there only for its load. A new one starts each
        // second whether or not earlier ones have ended.
        game::probe_internet([](bool) {});
      }
      most_pending = std::max(most_pending, platform::web_client().pending());
    }
    (void)games;
  }
  // The order matters: the flag lets the trickling providers give up, stop ends the listening, and
  // only then can the join return. The engine is already gone, as its block has closed.
  stopping = true;
  server.stop();
  serving.join();
  UserPrefs::set_store(nullptr);
  std::error_code ec;
  // With an error code passed in, a failed removal neither throws nor changes the exit code.
  std::filesystem::remove_all(data, ec);
  if (json)
    std::printf("%s\n", nlohmann::json{{"frames", frames},
                                      {"longest_ms", longest},
                                      {"mean_ms", frames ? total / frames : 0},
                                      {"over_100ms", over},
                                      {"most_requests_pending", most_pending}}
                            .dump()
                            .c_str());
  else
    std::printf("web-frames: %ld frames in %.0f s with up to %zu requests trickling: longest %.2f ms, mean %.3f ms, %ld over 100 ms\n",
                frames, seconds, most_pending, longest, frames ? total / frames : 0, over);
  // The limit itself passes: a longest frame of exactly 100 ms gives 0, and one of 100.1 ms gives
  // 1.
  return over == 0 ? 0 : 1;
}
