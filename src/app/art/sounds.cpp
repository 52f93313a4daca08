/*
 * Synthesizes the effects in index order, writes each as a numbered WAV file and measures the same
 * samples for the report. Text figures are printed as the loop goes, while JSON is collected and
 * printed once at the end, so a failed write leaves a partial table in text mode but prints no
 * JSON.
 */
#include "app/art/sounds.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "art/sound_synth.h"

namespace zorvi::tool {

using namespace zorvi::art;

std::string write_sounds(const std::string& dir, bool json) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  nlohmann::json list = nlohmann::json::array();
  if (!json) std::printf("%-3s %-16s %8s %8s %8s %7s\n", "#", "effect", "seconds", "peak dB", "rms dB", "clipped");
  for (int i = 0; i < kSoundEffectCount; ++i) {
    const auto e = static_cast<SoundEffect>(i);
    const Pcm pcm = synthesize(e);
    char name[64];
    std::snprintf(name, sizeof name, "%02d-%s.wav", i, sound_name(e));
    const std::string path = (std::filesystem::path(dir) / name).string();
    const auto bytes = wav_bytes(pcm);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open shows here too, since a stream that did not open stays failed.
    if (!out) return "cannot write " + path;
    const SoundFigures f = measure(pcm);
    // 1.0 gives 0 dB and 0.5 about -6.02. Zero has no logarithm, so silence gets -999, a number
    // JSON can hold.
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -999.0; };
    if (json)
      list.push_back({{"index", i}, {"name", sound_name(e)}, {"file", path}, {"seconds", f.seconds},
                      {"peak_db", db(f.peak)}, {"rms_db", db(f.rms)}, {"clipped", f.clipped}});
    else
      std::printf("%-3d %-16s %8.3f %8.2f %8.2f %7d\n", i, sound_name(e), f.seconds, db(f.peak), db(f.rms), f.clipped);
  }
  if (json) std::printf("%s\n", list.dump(2).c_str());
  return {};
}

}  // namespace zorvi::tool
