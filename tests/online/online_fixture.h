#pragma once
// The online tests' world: an engine on the headless driver, stepped in real
// time while a local web server answers; a data folder of its own
// ($ZORVI_DATA_DIR in a fresh temporary folder, removed afterwards); the
// settings pointed at the server; the log, the links opened and the
// clipboard recorded; and a picture codec that knows one made-up form (a
// PNG header followed by "PIXELS").

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime.h"
#include "online/online_settings.h"
#include "platform/desktop_links.h"
#include "platform/image_codec.h"
#include "platform/local_http_server.h"
#include "platform/settings_store.h"
#include "platform/web_client.h"
#include "profile/user_prefs.h"

namespace zorvi::testing_support {

// A PNG header of w x h pixels; with `whole`, the made-up pixel data after it.
inline std::string fake_png(int w, int h, bool whole = true) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (int v : {w, h})
    for (int shift : {24, 16, 8, 0}) b += static_cast<char>((v >> shift) & 0xff);
  if (whole) b += "PIXELS";
  return b;
}

class FakeCodec : public platform::ImageCodec {
 public:
  std::optional<platform::RgbaImage> decode(std::string_view bytes, std::string* error) override {
    auto head = platform::read_image_header(bytes);
    if (!head || bytes.substr(24) != "PIXELS") {
      *error = "damaged picture";
      return std::nullopt;
    }
    platform::RgbaImage img{head->width, head->height, {}};
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0xff);
    return img;
  }
  std::optional<std::string> encode_png(const platform::RgbaImage& img, std::string*) override {
    return fake_png(img.width, img.height);
  }
};

class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zorvi-online-XXXXXX";
    root_ = ::mkdtemp(tmpl);
    data_ = root_ / "data";
    ::setenv("ZORVI_DATA_DIR", data_.c_str(), 1);
    UserPrefs::set_store(&store_);
    platform::set_image_codec(&codec_);
    platform::set_desktop_links({[this](const std::string& u) {
                                   opened_.push_back(u);
                                   return true;
                                 },
                                 [this](const std::string& t) {
                                   clipboard_ = t;
                                   return true;
                                 }});
    engine::Log::set_sink([this](engine::LogLevel, std::string_view l) { log_.emplace_back(l); });
    server_.server().Get("/probe", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("ok", "text/plain");
    });
  }
  void TearDown() override {
    engine::Log::set_sink({});
    platform::set_desktop_links({});
    platform::set_image_codec(nullptr);
    UserPrefs::set_store(nullptr);
    game::OnlineSettings::reset();
    ::unsetenv("ZORVI_DATA_DIR");
    server_.stop();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Starts the server and points the settings at it.
  void start_server() {
    server_.start();
    game::OnlineSettings s = game::OnlineSettings::from_environment();
    s.probe_url = server_.url("/probe");
    s.sheet_url = server_.url("/sheet");
    s.records_base = server_.url("/orbitmintv1");
    s.store_details = "https://store.test/details?id=";
    s.store_publisher = "https://store.test/publisher?id=Zorvi";
    s.store_scheme = "";
    s.app_id = "org.zorvi.game";
    game::OnlineSettings::set(s);
  }

  // Frames of one step, with a short real sleep between them, until `done`
  // holds or `seconds` of real time passed.
  bool run_until(const std::function<bool()>& done, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      driver_.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Runs frames for a while (answers that should not come get their chance).
  void run_for_real(double seconds) {
    run_until([] { return false; }, seconds);
  }

  bool logged(std::string_view part) const {
    for (const std::string& l : log_)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  // Every file under the temporary root: all must lie in the data folder.
  std::vector<std::filesystem::path> files_outside_data() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
      auto rel = std::filesystem::relative(e.path(), data_);
      if (rel.empty() || *rel.begin() == "..") out.push_back(e.path());
    }
    return out;
  }

  std::filesystem::path root_, data_;
  platform::MemorySettingsStore store_;
  FakeCodec codec_;
  test::LocalHttpServer server_;
  engine::Engine engine_;
  engine::HeadlessDriver driver_{engine_};
  std::vector<std::string> log_;
  std::vector<std::string> opened_;
  std::string clipboard_;
};

}  // namespace zorvi::testing_support
