// The suggestion's cost per key over a history of 100 and of 10,000 lines:
// a search for every key (the first key of a line, or one that leaves the
// suggestion), a search where half the lines no longer run, typing a line
// through (a search when the typed key leaves the suggestion, none while it
// follows it), and a new line added with the first search after it (the
// lines added come on top of the history, so that one grows by 2,000).
// IndexMemory gives the heap the index holds, in bytes per distinct line.
// Instructions per key, counted by callgrind over a fixed 20,000 keys:
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='*Bench::Key*'
//     build-bench/bench/suggest_bench --benchmark_filter='^SearchEveryKey/10000/iterations'
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string>
#include <vector>

#include "suggest/SuggestionIndex.hpp"

namespace {

using zu::suggest::HistoryEntry;
using zu::suggest::LineCheck;
using zu::suggest::SuggestionIndex;

// A history as a person makes one: a few dozen commands, many arguments,
// some folders, each line after the one before.
std::vector<HistoryEntry> MakeHistory(std::size_t size) {
    static const char* commands[] = {"git status",   "git commit -m", "git checkout", "make",   "make test", "cd",
                                     "ls -l",        "vim",           "docker run",   "grep -r", "ssh",      "python3",
                                     "cargo build",  "kubectl get",   "npm run",      "less",    "cat",      "rm"};
    std::mt19937 random(28);
    std::vector<HistoryEntry> history;
    std::string previous;
    for (std::size_t i = 0; i < size; ++i) {
        HistoryEntry entry;
        entry.text = std::string(commands[random() % std::size(commands)]) + " arg" + std::to_string(random() % (size / 2 + 1));
        entry.folder = "/home/u/project" + std::to_string(random() % 40);
        entry.previous = previous;
        entry.time = 1700000000 + static_cast<std::int64_t>(i) * 60;
        previous = entry.text;
        history.push_back(std::move(entry));
    }
    return history;
}

struct Bench {
    explicit Bench(std::size_t size) : history(MakeHistory(size)) {
        for (const HistoryEntry& entry : history) index.Add(entry);
        std::mt19937 random(7);
        for (int i = 0; i < 64; ++i) {
            const HistoryEntry& entry = history[random() % history.size()];
            lines.push_back(entry.text + " --more");  // goes on past what the history has
            folders.push_back(entry.folder);
            previous.push_back(entry.previous);
        }
        // Every set sorted once, as the first keys of a session do.
        index.Best("", "", "", {});
        for (line = 0; line < lines.size(); ++line)
            for (std::size_t length = 1; length <= lines[line].size(); ++length) {
                index.Refresh();
                index.Best(std::string_view(lines[line]).substr(0, length), folders[line], previous[line], {});
            }
        line = 0;
    }
    // The search for one key: the line typed so far in the current folder.
    [[gnu::noinline]] std::size_t Key(std::string_view typed, const LineCheck& check) {
        std::optional<std::string_view> best = index.Best(typed, folders[line], previous[line], check);
        return best ? best->size() : 0;
    }
    // The next key of the line being typed; a new line when it is done.
    std::string_view NextTyped(bool searchEveryKey) {
        if (++typed > lines[line].size()) {
            typed = 1;
            line = (line + 1) % lines.size();
        }
        if (searchEveryKey || typed == 1) index.Refresh();  // a new prompt
        return std::string_view(lines[line]).substr(0, typed);
    }

    std::vector<HistoryEntry> history;
    SuggestionIndex index;
    std::vector<std::string> lines, folders, previous;
    std::size_t line = 0, typed = 0;
};

void Typing(benchmark::State& state, bool searchEveryKey, const LineCheck& check) {
    Bench b(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(b.Key(b.NextTyped(searchEveryKey), check));
}

// Half the lines no longer run (say, their folder is gone).
bool HalfRun(std::string_view line) { return std::hash<std::string_view>{}(line) % 2 == 0; }

void SearchEveryKey(benchmark::State& state) { Typing(state, true, {}); }
void SearchEveryKeyHalfGone(benchmark::State& state) { Typing(state, true, HalfRun); }
void TypeLinesThrough(benchmark::State& state) { Typing(state, false, {}); }

void AddLineThenSearch(benchmark::State& state) {
    Bench b(static_cast<std::size_t>(state.range(0)));
    std::size_t added = 0;
    for (auto _ : state) {
        b.index.Add({"new line " + std::to_string(++added), "/home/u/project1", "make", 0});
        benchmark::DoNotOptimize(b.Key("new", {}));
    }
}

void IndexMemory(benchmark::State& state) {
    const std::vector<HistoryEntry> history = MakeHistory(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        SuggestionIndex index;
        for (const HistoryEntry& entry : history) index.Add(entry);
        benchmark::DoNotOptimize(index.Best("g", history[0].folder, "", {}));
        state.counters["bytes"] = static_cast<double>(mallinfo2().uordblks - before);
        state.counters["lines"] = static_cast<double>(index.Lines());
        state.counters["bytes_per_line"] = state.counters["bytes"] / state.counters["lines"];
    }
}

constexpr int CountedKeys = 20000;  // a fixed count, for callgrind
BENCHMARK(SearchEveryKey)->Arg(100)->Arg(10000);
BENCHMARK(SearchEveryKey)->Arg(100)->Arg(10000)->Iterations(CountedKeys);
BENCHMARK(SearchEveryKeyHalfGone)->Arg(100)->Arg(10000);
BENCHMARK(TypeLinesThrough)->Arg(100)->Arg(10000);
BENCHMARK(TypeLinesThrough)->Arg(100)->Arg(10000)->Iterations(CountedKeys);
BENCHMARK(AddLineThenSearch)->Arg(100)->Arg(10000)->Iterations(2000);
BENCHMARK(IndexMemory)->Arg(100)->Arg(10000)->Iterations(1);

}  // namespace
