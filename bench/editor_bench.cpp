// One printable key on a 60-character line, served the way the editor serves
// it: every character goes out through DOS console output, every cursor read
// and move through the video BIOS of the virtual PC.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/EditLine.hpp"
#include "resident/PcConsole.hpp"
#include "machine/Machine.hpp"
#include "platform/Platform.hpp"

namespace {

constexpr std::uint8_t LineLength = 60;
constexpr int StartRow = 5, StartColumn = 5;  // after a "C:\>" prompt
// Where the guest's own memory lies; any free paragraphs serve.
constexpr std::uint16_t Psp = 0x9000, Data = 0x9010, Stack = 0x9800, StackTop = 0x7FF0;

struct Bench {
    Bench()
        : platform(zu::ProgramContext{machine, Psp, Data, zu::platform::Platform::DataBytes, Stack, StackTop}),
          console(platform) {
        std::string line;
        for (int i = 0; i < LineLength; ++i) line += static_cast<char>('a' + i % 26);
        machine.Screen().SetCursor(StartRow - 1, StartColumn - 1);
        edit.maxLength = 128;
        zu::ReplaceLine(console, edit, zu::Line(line));
    }
    // Puts the cursor on character `cursor` of the line, without a key.
    void PlaceCursor(std::uint8_t cursor) {
        edit.cursor = cursor;
        machine.Screen().SetCursor(StartRow - 1, static_cast<std::uint8_t>(StartColumn - 1 + cursor - 1));
    }

    // The loop must have left the line as it found it, or the figure means nothing.
    void Check(benchmark::State& state, std::uint8_t cursor) {
        bool column = machine.Screen().CursorColumn() == StartColumn - 1 + cursor - 1;
        if (edit.text.Length() != LineLength || edit.cursor != cursor || !column)
            state.SkipWithError("line not restored");
    }

    zu::machine::Machine machine;
    zu::platform::Platform platform;
    zu::PcConsole console;
    zu::EditLine edit;
};

void InsertAtEnd(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        zu::InsertChar(b.console, b.edit, 'x');
        b.edit.text.RemoveAt(LineLength + 1);
        b.PlaceCursor(LineLength + 1);
    }
    b.Check(state, LineLength + 1);
}
BENCHMARK(InsertAtEnd);

void InsertAtStart(benchmark::State& state) {
    Bench b;
    b.PlaceCursor(1);
    for (auto _ : state) {
        zu::InsertChar(b.console, b.edit, 'x');
        b.edit.text.RemoveAt(1);
        b.PlaceCursor(1);
    }
    b.Check(state, 1);
}
BENCHMARK(InsertAtStart);

}  // namespace
