// The filter between a program's output and the terminal: zu's markers come
// out at their place in the stream, every other byte goes on as it came.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screen/MarkFilter.hpp"

namespace zu::screen {
namespace {

// Ordinary bytes as they are, each marker as <A> <B> <C> <D:status> <P:payload>.
class Recorder {
public:
    void Feed(MarkFilter& filter, std::string_view chunk) {
        filter.Feed(
            chunk, [this](std::string_view bytes) { events_ += bytes; },
            [this](const Mark& mark) { events_ += Describe(mark); });
    }
    const std::string& Events() const { return events_; }

private:
    static std::string Describe(const Mark& mark) {
        switch (mark.kind) {
        case MarkKind::PromptStart: return "<A>";
        case MarkKind::InputStart: return "<B>";
        case MarkKind::OutputStart: return "<C>";
        case MarkKind::CommandEnd: return "<D:" + std::to_string(mark.status) + ">";
        case MarkKind::Private: return "<P:" + std::string(mark.payload) + ">";
        }
        return "<?>";
    }
    std::string events_;
};

std::string Filtered(std::string_view input) {
    MarkFilter filter;
    Recorder recorder;
    recorder.Feed(filter, input);
    return recorder.Events();
}

struct FilterCase {
    std::string input;
    std::string expected;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.input); }

class MarkFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MarkFilterCases, MarkersOutOtherBytesUnchanged) {
    EXPECT_EQ(Filtered(GetParam().input), GetParam().expected) << ::testing::PrintToString(GetParam().input);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, MarkFilterCases,
    ::testing::Values(FilterCase{"\x1b]133;A\a$ ", "<A>$ "}, FilterCase{"\x1b]133;A\x1b\\$ ", "<A>$ "},
                      FilterCase{"$ \x1b]133;B\a", "$ <B>"}, FilterCase{"$ \x1b]133;B\x1b\\", "$ <B>"},
                      FilterCase{"\x1b]133;C\aout", "<C>out"}, FilterCase{"\x1b]133;C\x1b\\out", "<C>out"},
                      FilterCase{"\x1b]133;D\a", "<D:0>"}, FilterCase{"\x1b]133;D\x1b\\", "<D:0>"},
                      FilterCase{"\x1b]133;D;127\a", "<D:127>"}, FilterCase{"\x1b]133;D;1\x1b\\", "<D:1>"},
                      FilterCase{"\x1b]133;D;2;aid=7\a", "<D:2>"}, FilterCase{"\x1b]133;A;k=s\a", "<A>"},
                      FilterCase{"\x1b]6973;not-found;sl\a", "<P:not-found;sl>"},
                      FilterCase{"\x1b]6973;\x1b\\", "<P:>"},
                      FilterCase{"a\x1b]133;D;0\ab\x1b]133;A\ac\x1b]133;B\ad", "a<D:0>b<A>c<B>d"}));

INSTANTIATE_TEST_SUITE_P(
    PassedThrough, MarkFilterCases,
    ::testing::Values(
        FilterCase{"\x1b]0;a title\a", "\x1b]0;a title\a"}, FilterCase{"\x1b]2;title\x1b\\x", "\x1b]2;title\x1b\\x"},
        FilterCase{"\x1b]1330;x\a", "\x1b]1330;x\a"}, FilterCase{"\x1b]697;x\a", "\x1b]697;x\a"},
        FilterCase{"\x1b]133;E\a", "\x1b]133;E\a"}, FilterCase{"\x1b]133;Ax\a", "\x1b]133;Ax\a"},
        FilterCase{"\x1b]133;\a", "\x1b]133;\a"}, FilterCase{"\x1b[1;31mred\x1b[0m\r\n", "\x1b[1;31mred\x1b[0m\r\n"},
        FilterCase{"\x1b\x1b]133;A\a", "\x1b<A>"}, FilterCase{"\x1b]\x1b]133;A\a", "\x1b]<A>"},
        // An escape that is no string terminator cuts the marker short.
        FilterCase{"\x1b]133;A\x1b[0m", "\x1b]133;A\x1b[0m"}, FilterCase{"\x1b]133;A\x1b]133;B\a", "\x1b]133;A<B>"},
        FilterCase{"\x1b]133;A\x1b\x1b]133;B\a", "\x1b]133;A\x1b<B>"},
        FilterCase{std::string("nul\0byte", 8), std::string("nul\0byte", 8)}));

TEST(MarkFilter, AMarkerSplitAtAnyByteIsFoundTheSame) {
    const std::string input = "ls\r\n\x1b]133;D;5\x1b\\x\x1b]133;A\a$ \x1b]6973;hook;word\aend";
    const std::string expected = "ls\r\n<D:5>x<A>$ <P:hook;word>end";
    for (std::size_t split = 0; split <= input.size(); ++split) {
        MarkFilter filter;
        Recorder recorder;
        recorder.Feed(filter, std::string_view(input).substr(0, split));
        recorder.Feed(filter, std::string_view(input).substr(split));
        EXPECT_EQ(recorder.Events(), expected) << "split at " << split;
    }
}

TEST(MarkFilter, FedAByteAtATimeTheSameAsAtOnce) {
    const std::string input = "\x1b]0;t\a\x1b]133;C\aout\x1b[K\x1b]133;D;3\a\x1b]13x\x1b]6973;p\x1b\\";
    MarkFilter filter;
    Recorder recorder;
    for (char byte : input) recorder.Feed(filter, std::string_view(&byte, 1));
    EXPECT_EQ(recorder.Events(), Filtered(input));
    EXPECT_EQ(recorder.Events(), "\x1b]0;t\a<C>out\x1b[K<D:3>\x1b]13x<P:p>");
}

TEST(MarkFilter, APartialMarkerIsHeldBackUntilItEnds) {
    MarkFilter filter;
    Recorder recorder;
    recorder.Feed(filter, "out\x1b]133;D;1");
    EXPECT_EQ(recorder.Events(), "out");
    EXPECT_EQ(filter.Pending(), std::string_view("\x1b]133;D;1").size());
    recorder.Feed(filter, "\a");
    EXPECT_EQ(recorder.Events(), "out<D:1>");
    EXPECT_EQ(filter.Pending(), 0u);
}

TEST(MarkFilter, AnOverlongUnterminatedMarkerGoesOnAsOrdinaryBytes) {
    const std::string body(MarkFilter::MaxMarkerBytes * 2, 'x');
    const std::string input = "\x1b]6973;" + body;
    MarkFilter filter;
    Recorder recorder;
    for (std::size_t at = 0; at < input.size(); at += 1000)
        recorder.Feed(filter, std::string_view(input).substr(at, 1000));
    EXPECT_EQ(recorder.Events(), input);
    EXPECT_LT(filter.Pending(), MarkFilter::MaxMarkerBytes);
    recorder.Feed(filter, "\a\x1b]133;A\a");  // its end goes on too; what follows is read afresh
    EXPECT_EQ(recorder.Events(), input + "\a<A>");
}

TEST(MarkFilter, TheLongestMarkerThatFitsIsStillAMarker) {
    const std::string prefix = "\x1b]6973;";
    const std::string payload(MarkFilter::MaxMarkerBytes - prefix.size() - 1, 'p');
    EXPECT_EQ(Filtered(prefix + payload + "\a"), "<P:" + payload + ">");
    EXPECT_EQ(Filtered(prefix + payload + "p\a"), prefix + payload + "p\a");
}

}  // namespace
}  // namespace zu::screen
