// The machine's screen at its busiest: 600 character reads with a cursor move
// each (the widest failure scan, made of BIOS calls alone), and a full screen
// of teletype output through DOS.
#include <benchmark/benchmark.h>

#include "kit/TestMachine.hpp"
#include "platform/Platform.hpp"

namespace {

void BM_ScreenReadsWithCursorMoves(benchmark::State& state) {
    zu::test::TestMachine m;
    const auto& p = m.platform();
    for (auto _ : state) {
        for (std::uint8_t row = 0; row < 25; ++row)
            for (std::uint8_t column = 0; column < 24; ++column) {
                zu::platform::SetCursorPosition(p, 0, row, column);
                benchmark::DoNotOptimize(zu::platform::ReadCharacterAtCursor(p, 0));
            }
    }
    state.SetItemsProcessed(state.iterations() * 600);
}

void BM_FullScreenOfTeletypeOutput(benchmark::State& state) {
    zu::test::TestMachine m;
    const auto& p = m.platform();
    for (auto _ : state) {
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 79; ++column)
                zu::platform::DirectConsoleOutput(p, static_cast<std::uint8_t>('A' + column % 26));
            zu::platform::DirectConsoleOutput(p, '\r');
            zu::platform::DirectConsoleOutput(p, '\n');
        }
    }
    state.SetItemsProcessed(state.iterations() * 25 * 81);
}

}  // namespace

BENCHMARK(BM_ScreenReadsWithCursorMoves);
BENCHMARK(BM_FullScreenOfTeletypeOutput);
