#include "keys/ViMachine.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "keys/DefaultKeymaps.hpp"
#include "keys/KeyReader.hpp"
#include "keys/LineCommands.hpp"
#include "keys/LineText.hpp"

namespace zu::keys {
namespace {

using testing::LineFrom;
using testing::Marked;

struct ViRun {
    CharacterLine line;
    ViMode mode;
    bool pending;
    std::vector<std::string> requests;  // "bell", "older 2", "search older new" ...
};

std::string Describe(const ViRequest& request) {
    using K = ViRequest::Kind;
    switch (request.kind) {
    case K::Bell: return "bell";
    case K::HistoryOlder: return "older " + std::to_string(request.count);
    case K::HistoryNewer: return "newer " + std::to_string(request.count);
    case K::SearchOlder: return request.newPattern ? "search older new" : "search older";
    case K::SearchNewer: return request.newPattern ? "search newer new" : "search newer";
    case K::VisualEditor: return "visual";
    case K::None:
    case K::NotMine: break;
    }
    return "";
}

// Keys through vi's maps to the machine, as the shell will hand them; what
// the machine leaves goes to the line commands.
ViRun RunVi(std::string_view start, std::string_view keys) {
    static const Keymaps keymaps = DefaultKeymaps({});
    ViRun run{LineFrom(start), ViMode::Insert, false, {}};
    ViMachine vi;
    vi.Start();
    LineEditing editing;
    BeginLine(editing, run.line);
    KeyReader reader(keymaps.viInsert);
    reader.Push(keys);
    for (;;) {
        reader.UseKeymap(vi.Mode() == ViMode::Command ? keymaps.viCommand : keymaps.viInsert);
        auto event = reader.Next(true);
        if (!event) break;
        char32_t key = static_cast<unsigned char>(event->keys[0]);
        Command command = event->CommandOrNone();
        ViRequest request = vi.Key(command, key, run.line, editing.undo);
        if (request.kind == ViRequest::Kind::NotMine) ApplyLineCommand(command, key, run.line, editing);
        else if (request.kind != ViRequest::Kind::None) run.requests.push_back(Describe(request));
    }
    run.mode = vi.Mode();
    run.pending = vi.Pending();
    return run;
}

struct ViCase {
    const char* start;
    const char* keys;  // Esc is \x1b; a case starts in insert mode, as each line does
    const char* after;
};

void ExpectLines(std::initializer_list<ViCase> cases) {
    for (const ViCase& c : cases) EXPECT_EQ(Marked(RunVi(c.start, c.keys).line), c.after) << c.start << " + " << c.keys;
}

TEST(ViMachine, Motions) {
    ExpectLines({
        {"hello world|", "\x1b", "hello worl|d"},
        {"hello world|", "\x1b" "0", "|hello world"},
        {"  hi|", "\x1b^", "  |hi"},
        {"|foo bar baz", "\x1b" "w", "foo |bar baz"},
        {"|foo bar baz", "\x1b" "2w", "foo bar |baz"},
        {"|foo bar baz", "\x1b" "e", "fo|o bar baz"},
        {"|foo bar baz", "\x1b$", "foo bar ba|z"},
        {"foo bar baz|", "\x1b" "b", "foo bar |baz"},
        {"|a.b c", "\x1bw", "a|.b c"},
        {"|a.b c", "\x1bW", "a.b |c"},
        {"|a.b c", "\x1b" "E", "a.|b c"},
        {"a.b c d|", "\x1b" "B", "a.b |c d"},
        {"a.b c d|", "\x1b" "BB", "|a.b c d"},
        {"|abc", "\x1bll", "ab|c"},
        {"|abc", "\x1b" "5l", "ab|c"},
        {"|abc", "\x1b$hh", "|abc"},
        {"|abc", "\x1b  ", "ab|c"},
        {"|a,b,c,d", "\x1b" "f,", "a|,b,c,d"},
        {"|a,b,c,d", "\x1b" "f,;", "a,b|,c,d"},
        {"|a,b,c,d", "\x1b" "f,;,", "a|,b,c,d"},
        {"|a,b,c,d", "\x1b" "2f,", "a,b|,c,d"},
        {"|a,b,c,d", "\x1b" "tc", "a,b|,c,d"},
        {"|a,b,c,d", "\x1b$F,", "a,b,c|,d"},
        {"|a,b,c,d", "\x1b$Tb", "a,b|,c,d"},
        {"|a,b", "\x1b" "fz", "|a,b"},
        {"|(a [b] c)", "\x1b%", "(a [b] c|)"},
        {"|(a [b] c)", "\x1b" "f[%", "(a [b|] c)"},
        {"|x (a)", "\x1b%", "x (a|)"},
    });
}

TEST(ViMachine, OperatorsWithMotionsAndCounts) {
    ExpectLines({
        {"|foo bar", "\x1b" "dw", "|bar"},
        {"|a b c d", "\x1b" "2dw", "|c d"},
        {"|a b c d", "\x1b" "d2w", "|c d"},
        {"|a b c d", "\x1b" "2d2w", "|"},
        {"|foo bar", "\x1b" "de", "| bar"},
        {"foo bar|", "\x1b" "db", "foo |r"},
        {"|foo bar", "\x1b" "dd", "|"},
        {"|foo bar", "\x1bwD", "foo| "},
        {"|foo bar", "\x1bwd$", "foo| "},
        {"|foo bar", "\x1bwd0", "|bar"},
        {"|foo bar", "\x1b" "dfo", "|o bar"},
        {"|foo bar", "\x1b" "dtb", "|bar"},
        {"|(a) b", "\x1b" "d%", "| b"},
        {"|abcd", "\x1bx", "|bcd"},
        {"|abcd", "\x1b" "3x", "|d"},
        {"|abcd", "\x1b" "9x", "|"},
        {"abcd|", "\x1bX", "ab|d"},
        {"abcd|", "\x1bx", "ab|c"},
        {"|foo bar", "\x1b" "cwxy\x1b", "x|y bar"},
        {"|foo bar", "\x1b" "c2wz\x1b", "|z"},
        {"|foo bar", "\x1blcwz\x1b", "f|z bar"},
        {"|foo bar", "\x1b" "ellcwz\x1b", "foo |z"},
        {"|foo bar", "\x1b" "2lcwz\x1b", "fo|z bar"},
        {"|a.b c", "\x1b" "cWz\x1b", "|z c"},
        {"|foo  bar", "\x1b" "elcwz\x1b", "foo|zbar"},
        {"|foo bar", "\x1b" "ccnew\x1b", "ne|w"},
        {"|foo bar", "\x1bwCx\x1b", "foo |x"},
        {"|foo", "\x1bsx\x1b", "|xoo"},
        {"|foo", "\x1bSx\x1b", "|x"},
        {"|foo bar", "\x1bywP", "foo| foo bar"},
        {"|ab", "\x1byyp", "aa|bb"},
        {"|ab", "\x1bxp", "b|a"},
        {"|ab", "\x1bx3p", "baa|a"},
        {"|foo bar", "\x1bwy$0P", "ba|rfoo bar"},
        {"|foo bar", "\x1bwY0P", "ba|rfoo bar"},
    });
}

TEST(ViMachine, ChangesInPlaceUndoAndRepeat) {
    ExpectLines({
        {"|abc", "\x1brx", "|xbc"},
        {"|abc", "\x1b" "2rx", "x|xc"},
        {"|abc", "\x1b" "5rx", "|abc"},
        {"|abc", "\x1bRxy\x1b", "x|yc"},
        {"|ab", "\x1bRxyz\x1b", "xy|z"},
        {"|abC", "\x1b~~~", "AB|c"},
        {"|abC", "\x1b" "2~", "AB|C"},
        {"|foo bar", "\x1b" "dwu", "|foo bar"},
        {"|foo bar", "\x1b" "dwdwuu", "|foo bar"},
        {"foo bar|", "\x1b" "0dwdwU", "foo ba|r"},
        {"|foo", "\x1bu", "|foo"},
        {"|a b c d", "\x1b" "dw.", "|c d"},
        {"|a b c d e", "\x1b" "dw2.", "|d e"},
        {"|abcd", "\x1bx..", "|d"},
        {"|foo bar baz", "\x1b" "cwX\x1bw.", "X |X baz"},
        {"|ab", "\x1b" "aX\x1b.", "aX|Xb"},
        {"|abc", "\x1brz$.", "zb|z"},
        {"|b", "\x1bia\x1b", "|ab"},
        {"|b", "\x1b" "ac\x1b", "b|c"},
        {"|b", "\x1b" "A!\x1b", "b|!"},
        {"  x|", "\x1bI-\x1b", "  |-x"},
        {"ab|", "\x1biXY\x7f\x7fZ\x1b", "a|Zb"},
        {"ab|", "\x1biXY\x7f\x7fZ\x1b" "0.", "|ZaZb"},
        {"|foo bar", "\x1b" "cwnew\x17x\x1bu", "|foo bar"},
        {"|abcdefghijkl", "\x1b" "10x", "|kl"},
        {"|abc", "\x1b" "99999999999999999999999rx", "|abc"},
    });
}

TEST(ViMachine, AHugeCountPutsNoMoreThanALine) {
    ViRun run = RunVi("|ab", "\x1byy99999999999999p");
    EXPECT_LE(run.line.text.size(), MostViCount + 2);
    EXPECT_GE(run.line.text.size(), MostViCount);
}

TEST(ViMachine, ModeAndHalfTypedCommands) {
    EXPECT_EQ(RunVi("ab|", "").mode, ViMode::Insert);
    EXPECT_EQ(RunVi("ab|", "\x1b").mode, ViMode::Command);
    EXPECT_EQ(RunVi("ab|", "\x1bi").mode, ViMode::Insert);
    EXPECT_EQ(RunVi("ab|", "\x1bR").mode, ViMode::Replace);
    EXPECT_EQ(RunVi("ab|", "\x1b" "cw").mode, ViMode::Insert);
    EXPECT_TRUE(RunVi("ab|", "\x1b" "2d").pending);
    EXPECT_TRUE(RunVi("ab|", "\x1b" "f").pending);
    ViRun cancelled = RunVi("ab|", "\x1b" "d\x1b" "x");
    EXPECT_FALSE(cancelled.pending);
    EXPECT_EQ(Marked(cancelled.line), "|a");
    // While f waits for its character, a key bound elsewhere is that character.
    EXPECT_EQ(Marked(RunVi("|a\x15" "b", "\x1b" "f\x15").line), "a|\x15" "b");
}

TEST(ViMachine, HistorySearchAndTheEditorAreAskedOfTheCaller) {
    struct {
        const char* keys;
        std::vector<std::string> requests;
    } cases[] = {
        {"\x1bk", {"older 1"}},
        {"\x1b" "3k", {"older 3"}},
        {"\x1b-", {"older 1"}},
        {"\x1bj+", {"newer 1", "newer 1"}},
        {"\x1b/", {"search older new"}},
        {"\x1b?nN", {"search newer new", "search newer", "search older"}},
        {"\x1bn", {"bell"}},
        {"\x1bv", {"visual"}},
        {"\x1bQ", {"bell"}},
        {"\x1b" "dQ", {"bell"}},
        {"\x1b.", {"bell"}},
    };
    for (const auto& c : cases) EXPECT_EQ(RunVi("ab|", c.keys).requests, c.requests) << c.keys;
}

TEST(ViMachine, ARecalledLineStartsAtItsBeginningInCommandMode) {
    ViMachine vi;
    CharacterLine line = LineFrom("older line|");
    UndoList undo;
    vi.Recalled(line);
    EXPECT_EQ(line.cursor, 10u);  // insert mode: at the end, as recalled
    vi.Key(Command::ViMovementMode, ViMachine::Escape, line, undo);
    line = LineFrom("older line|");
    vi.Recalled(line);
    EXPECT_EQ(line.cursor, 0u);
}

}  // namespace
}  // namespace zu::keys
