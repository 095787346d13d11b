// One key on a 60-character line in the shell mode's line editor: the
// editing and the bytes it draws, taken out as the host takes them; and the
// same with those bytes fed to the screen model, as the host does for every
// key. Each iteration types a character and takes it back with Backspace,
// so the line is the same for every key; the times are per pair of keys.
// Instructions per typed key (or Backspace), counted by callgrind over the
// runs of a fixed 20,000 iterations: what it collected divided by 20,000.
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='*Bench::TypeKey*'
//     build-bench/bench/line_editor_bench --benchmark_filter='^AppendAtEnd/iterations'
#include <benchmark/benchmark.h>

#include <clocale>
#include <string>

#include "screen/ScreenModel.hpp"
#include "shell/line/LineEditor.hpp"
#include "shell/line/ShellHistory.hpp"

namespace {

using zu::EditCommand;

constexpr int LineLength = 60;
constexpr int Rows = 25, Columns = 80;
constexpr zu::screen::Position Start{5, 2};  // after a "$ " prompt

struct Bench {
    explicit Bench(int cursor) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        editor.Start(Start, Rows, Columns);
        for (int i = 0; i < LineLength; ++i) editor.Apply(EditCommand::TypeCharacter, U'a' + i % 26, 0);
        editor.Apply(EditCommand::MoveHome, 0, 0);
        for (int i = 0; i < cursor; ++i) editor.Apply(EditCommand::MoveRight, 0, 0);
        Take();
        out.reserve(4096);
    }
    // Apart, so that callgrind can count each.
    [[gnu::noinline]] void TypeKey() {
        editor.Apply(EditCommand::TypeCharacter, U'x', 0);
        Take();
    }
    [[gnu::noinline]] void BackspaceKey() {
        editor.Apply(EditCommand::DeleteBeforeCursor, 0, 0);
        Take();
    }
    void Take() {
        out.clear();
        editor.TakeOutput(out);
        if (model != nullptr) model->Feed(out);
    }
    // The loop must have left the line as it found it, or the figure means nothing.
    void Check(benchmark::State& state, std::size_t cursor) {
        if (editor.Text().size() != LineLength || editor.CursorCharacter() != cursor)
            state.SkipWithError("line not restored");
    }

    zu::shell::ShellHistory history;
    zu::shell::MacroTexts macros;
    zu::shell::LineEditor editor{history, macros};
    zu::screen::ScreenModel* model = nullptr;
    std::string out;
};

void Run(benchmark::State& state, int cursor, bool withModel) {
    zu::screen::ScreenModel model(Rows, Columns);
    Bench b(cursor);
    if (withModel) b.model = &model;
    for (auto _ : state) {
        b.TypeKey();
        b.BackspaceKey();
        benchmark::DoNotOptimize(b.out.data());
    }
    b.Check(state, static_cast<std::size_t>(cursor));
}

void AppendAtEnd(benchmark::State& state) { Run(state, LineLength, false); }
void InsertInMiddle(benchmark::State& state) { Run(state, LineLength / 2, false); }
void AppendAtEndWithModel(benchmark::State& state) { Run(state, LineLength, true); }
void InsertInMiddleWithModel(benchmark::State& state) { Run(state, LineLength / 2, true); }
constexpr int CountedKeys = 20000;  // a fixed count, for callgrind
BENCHMARK(AppendAtEnd);
BENCHMARK(AppendAtEnd)->Iterations(CountedKeys);
BENCHMARK(InsertInMiddle);
BENCHMARK(InsertInMiddle)->Iterations(CountedKeys);
BENCHMARK(AppendAtEndWithModel);
BENCHMARK(AppendAtEndWithModel)->Iterations(CountedKeys);
BENCHMARK(InsertInMiddleWithModel);
BENCHMARK(InsertInMiddleWithModel)->Iterations(CountedKeys);

}  // namespace
