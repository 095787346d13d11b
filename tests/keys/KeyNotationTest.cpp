/*
 * Checks that readline's two ways to write a key give the bytes a terminal sends: ParseKeySequence
 * reads the text between quotes, ParseKeyName a bare name such as Control-u. Both return an
 * optional, so each table first asks for a value and then compares it, and a list of texts that
 * must be refused follows. The last test goes through the command table, from names to commands
 * and back.
 */
#include "keys/KeyNotation.hpp"

#include <gtest/gtest.h>

#include "keys/Commands.hpp"

namespace zu::keys {
namespace {

TEST(KeyNotation, QuotedSequencesGiveTheirBytes) {
    // Control keeps the low five bits of a character, so a (0x61) and A (0x41) both give 0x01;
    // \C-? is the exception and gives 0x7f. Meta puts an Esc in front, before whatever Control
    // made of the key.
    struct {
        const char* notation;
        // A std::string and not a char pointer, because the result of "\\0" is one zero byte,
        // which a C string could not tell from an empty one.
        std::string bytes;
    } cases[] = {
        {"\\C-a", "\x01"},
        {"\\C-A", "\x01"},
        {"\\C-x\\C-r", "\x18\x12"},
        {"\\C-?", "\x7f"},
        {"\\C-_", "\x1f"},
        {"\\C-\\\\", "\x1c"},
        {"\\M-f", "\x1b" "f"},
        {"\\M-\\C-h", "\x1b\x08"},
        {"\\M-\\C-?", "\x1b\x7f"},
        {"\\e[A", "\x1b[A"},
        {"\\\\\\\"\\'", "\\\"'"},
        {"\\t\\n\\r\\a\\b\\f\\v\\d", "\t\n\r\a\b\f\v\x7f"},
        {"\\033[1;5C", "\x1b[1;5C"},
        {"\\0", std::string(1, '\0')},
        {"\\1777", "\x7f" "7"},  // three octal digits at most
        {"\\x1b\\x41x", "\x1b" "Ax"},
        {"\\xg", "xg"},  // no hex digit: the x itself
        {"\\q", "q"},
        {"text", "text"},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto bytes = ParseKeySequence(c.notation);
        ASSERT_TRUE(bytes) << c.notation;
        EXPECT_EQ(*bytes, c.bytes) << c.notation;
    }
    // A backslash or prefix with no key after it is an error, even behind good text as in
    // "a\\M-\\C-". The empty text in the table above is fine and gives no bytes.
    for (const char* cut : {"\\", "\\C-", "\\M-", "a\\M-\\C-"}) EXPECT_FALSE(ParseKeySequence(cut)) << cut;
}

TEST(KeyNotation, KeyNamesGiveTheirBytes) {
    // Names and prefixes have long and short forms, and prefixes stack: Meta-Control-h is Ctrl-H,
    // 0x08, with an Esc before it. A single character stands for itself.
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Control-u", "\x15"}, {"C-u", "\x15"},      {"control-U", "\x15"}, {"Meta-Rubout", "\x1b\x7f"},
        {"M-DEL", "\x1b\x7f"}, {"Esc", "\x1b"},       {"Escape", "\x1b"},    {"Return", "\r"},
        {"RET", "\r"},         {"LFD", "\n"},         {"Newline", "\n"},     {"Tab", "\t"},
        {"Space", " "},        {"SPC", " "},          {"a", "a"},            {"Meta-Control-h", "\x1b\x08"},
        {"M-.", "\x1b."},      {"Control-?", "\x7f"},
    };
    for (const auto& c : cases) {
        auto bytes = ParseKeyName(c.name);
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_EQ(*bytes, c.bytes) << c.name;
    }
    // Unlike a quoted sequence, a bare name must be exactly one key: the empty text and "ab" are
    // both refused, as are an unknown prefix and a prefix without a key.
    for (const char* unknown : {"Hyper-x", "Control-", "Page", "", "ab"}) EXPECT_FALSE(ParseKeyName(unknown)) << unknown;
}

TEST(Commands, NamesAreReadlinesAndFoundInAnyCase) {
    for (const CommandName& entry : CommandNames) {
        if (entry.command == Command::None) continue;
        // Looking up each entry by its own name also catches two entries that share a name but not
        // a command.
        EXPECT_EQ(CommandNamed(entry.name), entry.command) << entry.name;
    }
    EXPECT_EQ(CommandNamed("Beginning-Of-Line"), Command::BeginningOfLine);
    EXPECT_EQ(CommandNamed("history-search-backward"), Command::HistorySearchBackward);
    EXPECT_EQ(NameOf(Command::YankPop), "yank-pop");
    EXPECT_FALSE(CommandNamed("no-such-command"));
    EXPECT_FALSE(CommandNamed(""));
}

}  // namespace
}  // namespace zu::keys
