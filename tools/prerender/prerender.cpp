// Draws the pictures the game's first frames need, once, when the game is
// built: `zorvi-prerender --list first_pictures.txt --out DIR` keeps each
// in DIR as the picture cache keeps it (named by what it is made from and
// its size), so that the game, reading DIR beside it, shows them at once and
// a picture whose drawing or deck has changed since simply misses. Files of
// that form in DIR that the list no longer makes are removed; nothing else
// there is touched.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "art/picture_cache.h"
#include "art/picture_workers.h"
#include "art/pictures.h"

namespace {

using namespace zorvi;

int usage() {
  std::fputs("usage: zorvi-prerender --list FILE --out DIR [--threads N] [--stamp FILE]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string list_path, out, stamp;
  int threads = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    if (a == "--list") list_path = argv[++i];
    else if (a == "--out") out = argv[++i];
    else if (a == "--stamp") stamp = argv[++i];
    else if (a == "--threads") threads = std::atoi(argv[++i]);
    else return usage();
  }
  if (list_path.empty() || out.empty() || threads < 1) return usage();
  std::ifstream in(list_path);
  if (!in) {
    std::fprintf(stderr, "zorvi-prerender: cannot read %s\n", list_path.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto jobs = art::parse_picture_list(text.str(), &error);
  if (!jobs) {
    std::fprintf(stderr, "zorvi-prerender: %s: %s\n", list_path.c_str(), error.c_str());
    return 1;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(out, ec);
  const auto began = std::chrono::steady_clock::now();

  // The files the list makes: anything else of the kept form is a leftover
  // of an earlier drawing.
  std::set<std::string> wanted;
  {
    art::PictureSource source;
    const art::PictureCache kept(out);
    for (const art::PictureJob& job : *jobs) try {
        const std::string recipe = source.recipe(*art::parse_picture_id(job.id), job.width, job.height);
        wanted.insert(fs::path(kept.path_for(recipe, job.width, job.height)).filename().string());
      } catch (const std::exception&) {
        // A deck that is not there: drawing it fails below and says so.
      }
  }
  for (const auto& e : fs::directory_iterator(out, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file(ec) && !e.is_symlink(ec) && art::parse_kept_name(name) && !wanted.count(name))
      fs::remove(e.path(), ec);
  }

  int failed = 0;
  {
    // Each worker keeps what it draws in `out`; a picture kept there already
    // (the same source at the same size) is only read.
    art::PictureWorkers workers("", threads, out);
    for (const art::PictureJob& job : *jobs) workers.request(job);
    auto collect = [&] {
      for (const art::PictureResult& r : workers.take_finished())
        if (r.pixels.empty()) {
          ++failed;
          std::fprintf(stderr, "zorvi-prerender: %s %dx%d: %s\n", r.job.id.c_str(), r.job.width, r.job.height,
                       r.error.c_str());
        }
    };
    while (!workers.idle()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      collect();
    }
    collect();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("zorvi-prerender: %zu pictures in %s (%d not drawn), %.1f s\n", jobs->size(), out.c_str(), failed,
              seconds);
  if (!stamp.empty()) std::ofstream(stamp) << jobs->size() << " pictures\n";
  // A picture that could not be drawn (a deck not installed) is drawn by the
  // game itself: the build goes on.
  return 0;
}
