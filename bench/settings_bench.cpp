// Reads and committed writes per second of the SQLite settings store, in a
// temporary folder on the same disk as /tmp.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/sqlite_settings_store.h"
#include "profile/user_prefs.h"

namespace {

using zorvi::platform::SqliteSettingsStore;

class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvi-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    store = SqliteSettingsStore::open(dir_ / "settings.db");
    for (int i = 0; i < 100; ++i) store->set_int("key" + std::to_string(i), i);
    store->set_float("coin", 10000.0f);
    store->set_string("name", "Guest");
  }
  ~TempStore() {
    store.reset();
    std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<SqliteSettingsStore> store;

 private:
  std::filesystem::path dir_;
};

void BM_ReadInt(benchmark::State& state) {
  TempStore temp;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store->get_int("key42"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadInt);

void BM_ReadFloat(benchmark::State& state) {
  TempStore temp;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store->get_float("coin"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadFloat);

void BM_ReadText(benchmark::State& state) {
  TempStore temp;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store->get_string("name"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadText);

void BM_ReadMissing(benchmark::State& state) {
  TempStore temp;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store->get_int("never_written"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadMissing);

// Each write is its own committed transaction, flushed to the disk. Every
// write changes the value: SQLite skips the page (and the flush) when a write
// leaves the bytes as they were.
void BM_WriteInt(benchmark::State& state) {
  TempStore temp;
  std::int32_t value = 0;
  for (auto _ : state) temp.store->set_int("games_played", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteInt)->UseRealTime();

void BM_WriteText(benchmark::State& state) {
  TempStore temp;
  int count = 0;
  for (auto _ : state) {
    const std::string record = "{\"progress\":\"" + std::to_string(++count) + "\",\"isClaimed\":\"False\"}";
    temp.store->set_string("WinGames", record);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteText)->UseRealTime();

void BM_WriteSameValue(benchmark::State& state) {
  TempStore temp;
  for (auto _ : state) temp.store->set_int("sound", 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteSameValue)->UseRealTime();

// The balance change every boot, win and reward makes: the wallet's one
// immediate transaction (read, add, write, one commit).
void BM_WalletChange(benchmark::State& state) {
  TempStore temp;
  zorvi::UserPrefs::set_store(temp.store.get());
  for (auto _ : state) zorvi::Wallet::change(1);
  zorvi::UserPrefs::set_store(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WalletChange)->UseRealTime();

}  // namespace
