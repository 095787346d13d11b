// DetectFailure runs before the first key of every line-input request; these
// measure its two costs: 24 BIOS reads for a plain prompt, 600 for a scan of
// a screen that holds no message.
#include <benchmark/benchmark.h>

#include "correction/FailureDetection.hpp"
#include "resident/PcConsole.hpp"
#include "kit/TestMachine.hpp"

namespace {

void Detect(benchmark::State& state, bool promptIsPlain, std::int64_t cellsRead) {
    zu::test::TestMachine m;
    zu::PcConsole console(m.platform());
    m.PutCursor(12, 5);
    zu::ScreenPos errorPosition = 0;
    for (auto _ : state) benchmark::DoNotOptimize(zu::DetectFailure(console, promptIsPlain, errorPosition));
    state.SetItemsProcessed(state.iterations() * cellsRead);
}

void BM_DetectFailurePlainPrompt(benchmark::State& state) { Detect(state, true, 24); }
void BM_DetectFailureFullScan(benchmark::State& state) { Detect(state, false, 25 * 24); }

}  // namespace

BENCHMARK(BM_DetectFailurePlainPrompt);
BENCHMARK(BM_DetectFailureFullScan);
