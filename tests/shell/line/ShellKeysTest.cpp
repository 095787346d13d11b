/*
 * Follows a key script from text to effect. The parser turns UTF-8 text into a list of keys, and a
 * single key is then turned either into an editor command or into the bytes a terminal would send.
 * The tables parse one-key scripts first and check the count, so a parsing failure is told apart
 * from a wrong conversion.
 */
#include "shell/line/ShellKeys.hpp"

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

TEST(ShellKeyScriptTest, TextTypesItsUnicodeCharacters) {
    ShellKeyScript script = ParseShellKeyScript("aé日{Enter}{{}");
    ASSERT_EQ(script.error, "");
    // A name in braces counts as one key and {{} is a literal brace, so the script gives a, é, 日,
    // Enter and {. The size is asserted because the indexes below need all five.
    ASSERT_EQ(script.keys.size(), 5u);
    EXPECT_EQ(script.keys[0].character, U'a');
    EXPECT_EQ(script.keys[1].character, U'é');
    EXPECT_NE(script.keys[1].key, machine::Key{});  // code page 437 has é
    EXPECT_EQ(script.keys[2].character, U'日');
    EXPECT_EQ(script.keys[2].key, machine::Key{});  // it has no 日
    EXPECT_EQ(script.keys[3].key, (machine::Key{13, 28}));
    EXPECT_EQ(script.keys[4].character, U'{');
}

TEST(ShellKeyScriptTest, FaultsAreToldAsForTheVirtualPc) {
    EXPECT_EQ(ParseShellKeyScript("ab{Nope}").error, "unknown key name \"{Nope}\" in the key script");
    EXPECT_NE(ParseShellKeyScript("ab{Enter").error.find("unclosed"), std::string::npos);
    // Bytes are counted from 1: the a is byte 1 and 0xFF, which UTF-8 never uses, is byte 2.
    EXPECT_EQ(ParseShellKeyScript("a\xff").error, "the key script is not valid UTF-8 at byte 2");
    // A fault leaves no keys at all; the valid a before it is dropped too.
    EXPECT_TRUE(ParseShellKeyScript("a\xff").keys.empty());
}

TEST(ForEditorTest, KeysBecomeEditCommandsOrControlBytes) {
    struct Case {
        const char* script;
        EditCommand command;
        char32_t character;
        std::uint8_t macro;
        // A control key gives its letter's place in the alphabet, C is 3 and Z is 26, and its
        // command is then None.
        std::uint8_t control;
    } cases[] = {
        {"x", EditCommand::TypeCharacter, U'x', 0, 0},     {"日", EditCommand::TypeCharacter, U'日', 0, 0},
        {"ü", EditCommand::TypeCharacter, U'ü', 0, 0},     {"{Left}", EditCommand::MoveLeft, 0, 0, 0},
        {"{Ctrl-Right}", EditCommand::WordRight, 0, 0, 0}, {"{Enter}", EditCommand::Submit, 0, 0, 0},
        {"{F3}", EditCommand::RecallMacro, 0, 3, 0},       {"{Ctrl-C}", EditCommand::None, 0, 0, 3},
        {"{Ctrl-D}", EditCommand::None, 0, 0, 4},          {"{Ctrl-Z}", EditCommand::None, 0, 0, 26},
    };
    for (const Case& c : cases) {
        ShellKeyScript script = ParseShellKeyScript(c.script);
        ASSERT_EQ(script.keys.size(), 1u) << c.script;
        EditorKey e = ForEditor(script.keys[0]);
        EXPECT_EQ(e.command, c.command) << c.script;
        // The 0 in the other rows is only a filler, so the character is compared for typed keys
        // alone.
        if (c.command == EditCommand::TypeCharacter) {
            EXPECT_EQ(e.character, c.character) << c.script;
        }
        EXPECT_EQ(e.macroNumber, c.macro) << c.script;
        EXPECT_EQ(e.controlByte, c.control) << c.script;
    }
}

TEST(TerminalBytesTest, KeysAreSentAsATerminalSendsThem) {
    struct Case {
        const char* script;
        std::string bytes;
    } cases[] = {
        {"a", "a"},           {"日", "\xe6\x97\xa5"},       {"{Enter}", "\r"},    {"{Esc}", "\x1b"},
        {"{Bksp}", "\x7f"},   {"{Up}", "\x1b[A"},           {"{Left}", "\x1b[D"}, {"{F5}", "\x1b[15~"},
        {"{Ctrl-C}", "\x03"}, {"{Ctrl-Left}", "\x1b[1;5D"}, {"{Del}", "\x1b[3~"},
    };
    for (const Case& c : cases) {
        ShellKeyScript script = ParseShellKeyScript(c.script);
        ASSERT_EQ(script.keys.size(), 1u) << c.script;
        // The function appends, so each case starts with an empty string.
        std::string out;
        AppendTerminalBytes(script.keys[0], out);
        EXPECT_EQ(out, c.bytes) << c.script;
    }
}

}  // namespace
}  // namespace zu::shell
