// One whole line-input request as the interpreter makes it: failure check,
// nine keys of editing and Enter, the line handed back.
#include <benchmark/benchmark.h>

#include "resident/DriverHarness.hpp"

namespace {

void BM_WholeRequest(benchmark::State& state) {
    zu::test::DriverHarness h;
    for (auto _ : state) {
        state.PauseTiming();
        h.m.PutCursor(10, 5);
        h.m.Type("dir /w");
        h.m.Extended(75);
        h.m.Extended(71);
        h.m.Type("x\r");
        state.ResumeTiming();
        h.Ask();
    }
    if (h.Answer() != "XDIR /W") state.SkipWithError("unexpected line handed back");
}

}  // namespace

BENCHMARK(BM_WholeRequest);
