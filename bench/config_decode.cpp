// Decoding the configuration table of 10,000 levels (about 540 KB of message before
// compression): inflating the zlib stream and reading the records, as the loader does at
// start-up. The target is under 5 ms in the Release build.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/GameConfigTable.h"

namespace {

// Returns the compressed table and writes the size of the uncompressed message through
// messageBytes, which must not be null.
std::vector<std::uint8_t> BuildTable(std::size_t* messageBytes) {
  peskel::GameConfigAll all;
  all.constants().emplace().SetPUSH_DAILY_LEVEL(5);
  for (int m = 0; m < 4; ++m) {
    auto& band = all.dailyMatchs().emplace_back();
    // Neighbouring bands overlap by ten levels: m = 0 covers 1 to 60, m = 1 covers 51 to 110.
    band.SetUId(m + 1);
    band.SetMode(m);
    band.SetUnlockStar(m * 30);
    band.SetMinLevel(m * 50 + 1);
    band.SetMaxLevel(m * 50 + 60);
  }
  const int worlds = 100;
  for (int w = 0; w < worlds; ++w) {
    auto& world = all.worlds().emplace_back();
    world.SetUId(w + 1);
    world.SetNeedUnlock(w > 0);
    world.SetVersion(1);
    world.SetUnlockStar(w * 40);
    world.SetDifficulty(w % 3 == 0 ? "easy" : "normal");
    world.SetWorldName("WORLD_NAME_" + std::to_string(w + 1));
    world.SetBlockColor("#3a7bd5");
  }
  for (int i = 0; i < 10000; ++i) {
    auto& level = all.levels().emplace_back();
    level.SetUId(i + 1);
    // A hundred levels to a world: i = 9999 gives world 100, the last one made above, so the
    // divisor, the level count and the number of worlds must change together.
    level.SetWorldId(i / 100 + 1);
    level.SetSuccessCnt(3 + i % 5);
    level.SetIsGuide(i == 0);
    level.SetIsHand(i == 0);
    level.SetIsInPackage(i < 20);
    level.SetGuideCount(i == 0 ? 1 : 0);
    level.SetNoClickGuideTime(i < 10 ? 8 : 0);
    level.SetNoClickGuideCount(i < 10 ? 1 : -1);  // no limit; negative values take ten bytes
    level.SetGameTime(60 + (i % 7) * 15);
    level.SetErrRmTime(5 + i % 4);
    // Groups hold twenty levels: i = 19 is group 1, index 20, and i = 20 starts group 2 at index
    // 1.
    level.SetGroupName("picturegroup" + std::to_string(i / 20 + 1));
    level.SetGroupId(i / 20 + 1);
    level.SetGroupIndex(i % 20 + 1);
  }
  *messageBytes = peskel::ToMessage(all).ByteSizeLong();
  return peskel::WriteGameConfigTable(all);
}

void BM_DecodeConfigTable(benchmark::State& state) {
  std::size_t messageBytes = 0;
  // Built once before the loop, so encoding and compressing stay out of the measured time.
  std::vector<std::uint8_t> bytes = BuildTable(&messageBytes);
  for (auto _ : state) {
    // The result lives for one iteration only, so destroying it is timed along with the decoding.
    peskel::GameConfigDecodeResult result = peskel::DecodeGameConfigTable(bytes);
    if (!result.table || result.table->levels().size() != 10000) state.SkipWithError("the table did not decode");
    benchmark::DoNotOptimize(result.table);
  }
  state.counters["message_KB"] = static_cast<double>(messageBytes) / 1024.0;
  state.counters["compressed_KB"] = static_cast<double>(bytes.size()) / 1024.0;
}
// Fifteen repetitions are reported only as aggregates such as mean, median and deviation, not run
// by run.
BENCHMARK(BM_DecodeConfigTable)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
