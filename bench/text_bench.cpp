// Reading the text table at start, and looking a key up, as the labels of a
// scene do when they start.

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "platform/settings_store.h"
#include "profile/user_prefs.h"
#include "text/localization_manager.h"
#include "text/text_table.h"

namespace {

using namespace zorvi;

void BM_LoadTextTable(benchmark::State& state) {
  const auto path = game::text_table_path();
  for (auto _ : state) {
    game::TextTable t = game::load_text_table(path);
    if (!t.loaded) state.SkipWithError(t.error.c_str());
    benchmark::DoNotOptimize(t.entries.data());
  }
}
BENCHMARK(BM_LoadTextTable)->Unit(benchmark::kMicrosecond);

// The last key of the table: the longest scan.
void BM_GetStringFromKey(benchmark::State& state) {
  platform::MemorySettingsStore store;
  UserPrefs::set_store(&store);
  UserPrefs::set_Language("Hindi");
  engine::Engine engine;
  auto* m = engine.create("localization")->add_component<game::LocalizationManager>();
  const std::string key = m->dataDictionary.back().Key;
  for (auto _ : state) benchmark::DoNotOptimize(m->GetStringFromKey(key));
  UserPrefs::set_store(nullptr);
}
BENCHMARK(BM_GetStringFromKey);

}  // namespace
