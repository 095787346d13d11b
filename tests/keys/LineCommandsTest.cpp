/*
 * Types keys in readline's notation through the default emacs map and checks the line, the cursor
 * and the outcome of each command. Type is the path for every case: the notation becomes bytes, a
 * KeyReader turns them into events, and each event's command goes to ApplyLineCommand. One
 * LineEditing is passed to every command of a case, so that kills, yanks and undo steps made by
 * one key are there for the next. A case starts with a new one and shares nothing with the others
 * but the keymaps and two older lines.
 */
#include "keys/LineCommands.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "keys/DefaultKeymaps.hpp"
#include "keys/KeyNotation.hpp"
#include "keys/KeyReader.hpp"
#include "keys/LineText.hpp"

namespace zu::keys {
namespace {

using testing::LineFrom;
using testing::Marked;
using testing::Wide;

struct Typing {
    CharacterLine line;
    LineEditing editing;
    // One outcome for each event, in the order of the keys.
    std::vector<LineOutcome> outcomes;
};

// Keys in readline's notation through the default emacs map onto a line.
Typing Type(std::string_view start, std::string_view keys) {
    static const Keymaps keymaps = DefaultKeymaps({});
    // The newest line comes first: the first Alt-. takes notes.txt, the second goes on to /tmp.
    static const std::vector<std::u32string> older{Wide("cat notes.txt"), Wide("ls /tmp")};
    Typing typing{LineFrom(start), {}, {}};
    // This must come before the first key: undo and Alt-R go back to the line as it is now.
    BeginLine(typing.editing, typing.line);
    KeyReader reader(keymaps.emacs);
    // value() throws on notation that cannot be parsed, so a mistyped case fails loudly and does
    // not run with no keys.
    reader.Push(ParseKeySequence(keys).value());
    // All keys are there from the start, so the timeout is always given and no key is held back
    // for more.
    while (auto event = reader.Next(true)) {
        // The cast through unsigned char keeps a byte of 0x80 or more from turning into a huge
        // character where char is signed. Only the first byte is passed on, which is enough for
        // the ASCII typed here.
        char32_t typed = static_cast<unsigned char>(event->keys[0]);
        typing.outcomes.push_back(ApplyLineCommand(event->CommandOrNone(), typed, typing.line, typing.editing, older));
    }
    return typing;
}

TEST(LineCommands, EmacsKeysGiveReadlinesLineAndCursor) {
    // Some cases rest on what lies between two keys. In "Alt-Y rotates" Ctrl-B and Ctrl-F part the
    // two Ctrl-W, so b and "a " become separate kills; the yank gives "a " and Alt-Y replaces it
    // with b. In "two kills join" nothing parts them, so one yank brings both words back. Ctrl-W
    // kills back to a blank, Alt-Backspace only to the slash.
    struct {
        const char* what;
        const char* start;
        const char* keys;
        const char* after;
    } cases[] = {
        {"Ctrl-A, Ctrl-E", "ab|c", "\\C-a", "|abc"},
        {"Ctrl-E", "|abc", "\\C-e", "abc|"},
        {"Ctrl-B, Ctrl-F", "ab|c", "\\C-b\\C-b\\C-f", "a|bc"},
        {"Ctrl-D deletes under the cursor", "a|bc", "\\C-d", "a|c"},
        {"Backspace", "ab|c", "\\C-?", "a|c"},
        {"Alt-F to a word's end", "|foo bar", "\\M-f", "foo| bar"},
        {"Ctrl-Right likewise", "|foo bar", "\\e[1;5C\\e[1;5C", "foo bar|"},
        {"Alt-B", "foo bar|", "\\M-b\\M-b", "|foo bar"},
        {"Home and End", "a|b", "\\e[H\\e[Fz", "abz|"},
        {"Ctrl-K", "ab|cd", "\\C-k", "ab|"},
        {"Ctrl-U", "ab|cd", "\\C-u", "|cd"},
        {"Ctrl-W to the blank", "cd /tmp/dir|", "\\C-w", "cd |"},
        {"Alt-Backspace to the slash", "cd /tmp/dir|", "\\M-\\C-?", "cd /tmp/|"},
        {"Alt-D", "|foo bar", "\\M-d", "| bar"},
        {"Ctrl-W then Ctrl-Y twice", "foo bar|", "\\C-w\\C-y\\C-y", "foo barbar|"},
        {"two kills join", "one two three|", "\\M-\\C-?\\M-\\C-?\\C-y", "one two three|"},
        {"Alt-Y rotates", "a b|", "\\C-w\\C-b\\C-f\\C-w\\C-y\\M-y", "b|"},
        {"Alt-Y without a yank", "ab|", "\\M-y", "ab|"},
        {"Ctrl-T", "ab|", "\\C-t", "ba|"},
        {"Alt-T", "foo |bar", "\\M-t", "bar foo|"},
        {"Alt-U, Alt-L, Alt-C", "|one TWO three", "\\M-u\\M-l\\M-c", "ONE two Three|"},
        {"Ctrl-_ undoes a typed run at once", "x|", "abc\\C-_", "x|"},
        {"Ctrl-X Ctrl-U undoes a kill", "abc|", "\\C-a\\C-k\\C-x\\C-u", "|abc"},
        {"undo, step by step", "|", "ab\\C-aX\\C-_", "|ab"},
        {"Alt-R reverts to the line as begun", "ls -l|", "\\C-w\\C-wxyz\\M-r", "ls -l|"},
        {"Alt-. yanks the last argument", "vi |", "\\M-.", "vi notes.txt|"},
        {"Alt-. again goes back a line", "vi |", "\\M-.\\M-_", "vi /tmp|"},
        {"Alt-Ctrl-Y yanks the first argument", "vi |", "\\M-\\C-y", "vi notes.txt|"},
        {"Insert toggles overwrite", "|abc", "\\e[2~xy\\e[2~z", "xyz|c"},
        {"Del", "|abc", "\\e[3~", "|bc"},
    };
    for (const auto& c : cases) EXPECT_EQ(Marked(Type(c.start, c.keys).line), c.after) << c.what;
}

TEST(LineCommands, BellsAndTheCallersCommands) {
    using O = LineOutcome;
    // The same key gives different outcomes: on an empty line Ctrl-D is left to the caller, at the
    // end of a line with text it only rings.
    EXPECT_EQ(Type("|", "\\C-d").outcomes, std::vector<O>{O::NotMine});  // end of input
    EXPECT_EQ(Type("a|", "\\C-d").outcomes, std::vector<O>{O::Bell});     // nothing under the cursor
    // Nothing to delete before the cursor, nothing killed yet to yank, and no character before the
    // cursor to swap: each one rings.
    EXPECT_EQ(Type("|a", "\\C-?\\C-y\\C-t").outcomes, (std::vector<O>{O::Bell, O::Bell, O::Bell}));
    // History, search, completion, clearing the screen and interrupting need more than the line,
    // so all five go back to the caller. Comparing whole lists also checks that each key gave
    // exactly one outcome.
    EXPECT_EQ(Type("a|", "\\C-p\\C-r\\C-i\\C-l\\C-c").outcomes, std::vector<O>(5, O::NotMine));
}

}  // namespace
}  // namespace zu::keys
