// The screen model's throughput on what a shell's commands print, as the
// pseudo-terminal hands it over (newlines as CR LF, reads of 4 KB): the
// output of `seq 1 2000000` and a coloured `ls -lR` listing, at 80x25 and
// 200x60. The pty itself delivers about 20 MB/s here; the model has to stay
// well ahead of it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "screen/MarkFilter.hpp"
#include "screen/ScreenModel.hpp"

namespace {

using zu::screen::Mark;
using zu::screen::MarkFilter;
using zu::screen::ScreenModel;

constexpr std::size_t ReadBytes = 4096;

const std::string& SeqOutput() {
    static const std::string text = [] {
        std::string s;
        for (int i = 1; i <= 2'000'000; ++i) s += std::to_string(i) + "\r\n";
        return s;
    }();
    return text;
}

// About 16 MB of a long listing with ls's colours: folders, executables,
// links and plain files, a folder heading now and then.
const std::string& ListingOutput() {
    static const std::string text = [] {
        static constexpr std::string_view Kinds[] = {
            "drwxr-xr-x  2 root root     4096 Mar  3 11:42 \x1b[01;34m",
            "-rwxr-xr-x  1 root root   125640 Jan 17 09:05 \x1b[01;32m",
            "lrwxrwxrwx  1 root root       21 Feb  9  2024 \x1b[01;36m",
            "-rw-r--r--  1 root root     8817 Dec 11 18:30 ",
        };
        std::string s;
        for (int i = 0; s.size() < 16'000'000; ++i) {
            if (i % 40 == 0) s += "\r\n/usr/share/doc/package-" + std::to_string(i / 40) + ":\r\ntotal 1234\r\n";
            const std::string_view kind = Kinds[i % 4];
            s += kind;
            s += "entry-" + std::to_string(i) + (i % 4 == 3 ? ".txt" : "");
            s += kind.back() == 'm' ? "\x1b[0m\r\n" : "\r\n";
        }
        return s;
    }();
    return text;
}

void SetRate(benchmark::State& state, std::size_t bytes) {
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void ModelOnly(benchmark::State& state, const std::string& output) {
    for (auto _ : state) {
        ScreenModel model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        for (std::size_t at = 0; at < output.size(); at += ReadBytes)
            model.Feed(std::string_view(output).substr(at, ReadBytes));
        benchmark::DoNotOptimize(model.Cursor());
    }
    SetRate(state, output.size());
}

// What the shell host does with each read: markers out, the rest into the model.
void FilterAndModel(benchmark::State& state, const std::string& output) {
    for (auto _ : state) {
        MarkFilter filter;
        ScreenModel model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        int marks = 0;
        for (std::size_t at = 0; at < output.size(); at += ReadBytes)
            filter.Feed(
                std::string_view(output).substr(at, ReadBytes), [&](std::string_view bytes) { model.Feed(bytes); },
                [&](const Mark&) { ++marks; });
        benchmark::DoNotOptimize(marks);
        benchmark::DoNotOptimize(model.Cursor());
    }
    SetRate(state, output.size());
}

void BM_ModelSeq(benchmark::State& state) { ModelOnly(state, SeqOutput()); }
void BM_ModelListing(benchmark::State& state) { ModelOnly(state, ListingOutput()); }
void BM_FilterAndModelSeq(benchmark::State& state) { FilterAndModel(state, SeqOutput()); }
void BM_FilterAndModelListing(benchmark::State& state) { FilterAndModel(state, ListingOutput()); }

void BM_FilterSeq(benchmark::State& state) {
    const std::string& output = SeqOutput();
    for (auto _ : state) {
        MarkFilter filter;
        std::size_t bytes = 0;
        for (std::size_t at = 0; at < output.size(); at += ReadBytes)
            filter.Feed(
                std::string_view(output).substr(at, ReadBytes), [&](std::string_view run) { bytes += run.size(); },
                [](const Mark&) {});
        benchmark::DoNotOptimize(bytes);
    }
    SetRate(state, output.size());
}

}  // namespace

BENCHMARK(BM_ModelSeq)->Args({25, 80})->Args({60, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelListing)->Args({25, 80})->Args({60, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterAndModelSeq)->Args({25, 80})->Args({60, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterAndModelListing)->Args({25, 80})->Args({60, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterSeq)->Unit(benchmark::kMillisecond);
