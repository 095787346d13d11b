#include "shell/line/KeyCommands.hpp"

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

// The same key means what the keymap of what is edited says: Tab completes
// a line but is nothing in a search or a reply, Esc leaves a search or the
// dialog, Ctrl-X clears a reply only.
TEST(KeyCommandsTest, EachKeymapBindsTheSessionsOwnKeysOverTheEditCommands) {
    struct Case {
        Keymap keymap;
        const char* script;
        ShellCommand command;
    } cases[] = {
        {Keymap::Line, "{Tab}", ShellCommand::Complete},
        {Keymap::Search, "{Tab}", ShellCommand::None},
        {Keymap::Reply, "{Tab}", ShellCommand::None},
        {Keymap::Line, "{Ctrl-R}", ShellCommand::ReverseSearchHistory},
        {Keymap::Search, "{Ctrl-R}", ShellCommand::ReverseSearchHistory},
        {Keymap::Reply, "{Ctrl-R}", ShellCommand::None},
        {Keymap::Line, "{Ctrl-L}", ShellCommand::ClearScreen},
        {Keymap::Line, "{Esc}", ShellCommand::None},
        {Keymap::Search, "{Esc}", ShellCommand::Leave},
        {Keymap::Reply, "{Esc}", ShellCommand::Leave},
        {Keymap::Line, "{Ctrl-G}", ShellCommand::None},
        {Keymap::Search, "{Ctrl-G}", ShellCommand::Abort},
        {Keymap::Line, "{Ctrl-X}", ShellCommand::None},
        {Keymap::Reply, "{Ctrl-X}", ShellCommand::KillWholeLine},
        {Keymap::Reply, "{Ctrl-C}", ShellCommand::Interrupt},
        {Keymap::Line, "{Ctrl-D}", ShellCommand::EndOfFile},
        {Keymap::Line, "{Ctrl-Z}", ShellCommand::Suspend},
        {Keymap::Search, "{Bksp}", ShellCommand::BackwardDeleteChar},
        {Keymap::Line, "{Home}", ShellCommand::BeginningOfLine},
        {Keymap::Line, "{Ctrl-T}", ShellCommand::KillWord},
        {Keymap::Line, "{Enter}", ShellCommand::AcceptLine},
        {Keymap::Reply, "日", ShellCommand::SelfInsert},
    };
    for (const Case& c : cases) {
        ShellKeyScript script = ParseShellKeyScript(c.script);
        ASSERT_EQ(script.keys.size(), 1u) << c.script;
        EXPECT_EQ(LookUp(c.keymap, script.keys[0]).command, c.command)
            << c.script << " in keymap " << static_cast<int>(c.keymap);
    }
}

// The line editor gets back exactly what the key gave it before the table.
TEST(KeyCommandsTest, TheEditorSeesTheKeyAsTheEditCommandsBindIt) {
    for (const char* text : {"x", "日", "{Left}", "{F3}", "{Ctrl-C}", "{Ctrl-D}", "{Ctrl-Z}", "{Ctrl-Y}", "{Ins}"}) {
        ShellKey key = ParseShellKeyScript(text).keys.at(0);
        EditorKey direct = ForEditor(key);
        EditorKey viaTable = LookUp(Keymap::Line, key).editor;
        EXPECT_EQ(viaTable.command, direct.command) << text;
        EXPECT_EQ(viaTable.character, direct.character) << text;
        EXPECT_EQ(viaTable.macroNumber, direct.macroNumber) << text;
        EXPECT_EQ(viaTable.controlByte, direct.controlByte) << text;
    }
    EXPECT_EQ(NameOf(ShellCommand::ReverseSearchHistory), "reverse-search-history");
    EXPECT_EQ(NameOf(ShellCommand::KillWord), "kill-word");
}

}  // namespace
}  // namespace zu::shell
