#include "editor/EditCommand.hpp"

#include <gtest/gtest.h>

namespace zu {
namespace {

struct BindingCase {
    const char* key;
    std::uint8_t character;
    std::uint8_t scanCode;
    EditCommand command;
};

// The keys as the PC's keyboard BIOS gives them, by their numbers.
constexpr BindingCase Bindings[] = {
    {"Enter", 13, 28, EditCommand::Submit},
    {"Ctrl-\\", 28, 43, EditCommand::SwitchToPlain},
    {"Ctrl-Y", 25, 21, EditCommand::ClearLine},
    {"Ctrl-T", 20, 20, EditCommand::DeleteWord},
    {"Backspace", 8, 14, EditCommand::DeleteBeforeCursor},
    {"space", 32, 57, EditCommand::TypeCharacter},
    {"a", 'a', 30, EditCommand::TypeCharacter},
    {"byte 255", 255, 0, EditCommand::TypeCharacter},
    {"Tab", 9, 15, EditCommand::None},
    {"Esc", 27, 1, EditCommand::None},
    {"Ctrl-C", 3, 46, EditCommand::None},
    {"Ctrl-_", 31, 12, EditCommand::None},
    {"Left", 0, 75, EditCommand::MoveLeft},
    {"Right", 0, 77, EditCommand::MoveRight},
    {"Ctrl-Left", 0, 115, EditCommand::WordLeft},
    {"Ctrl-Right", 0, 116, EditCommand::WordRight},
    {"Home", 0, 71, EditCommand::MoveHome},
    {"End", 0, 79, EditCommand::MoveEnd},
    {"Ctrl-End", 0, 117, EditCommand::DeleteToEnd},
    {"Del", 0, 83, EditCommand::DeleteAtCursor},
    {"Ins", 0, 82, EditCommand::ToggleInsert},
    {"Up", 0, 72, EditCommand::RecallOlder},
    {"Down", 0, 80, EditCommand::RecallNewer},
    {"F1", 0, 59, EditCommand::RecallMacro},
    {"F10", 0, 68, EditCommand::RecallMacro},
    {"F11", 0, 133, EditCommand::None},
    {"PgUp", 0, 73, EditCommand::None},
    {"Ctrl-Home", 0, 119, EditCommand::None},
    // An extended key's scan code is no character: 0 and 13 is not Enter.
    {"0 then 13", 0, 13, EditCommand::None},
};

TEST(EditCommand, KeysAreBoundAsTheDriverActsOnThem) {
    for (const BindingCase& b : Bindings)
        EXPECT_EQ(int(CommandForKey(b.character, b.scanCode)), int(b.command)) << b.key;
}

TEST(EditCommand, FunctionKeysNameTheirMacro) {
    struct {
        std::uint8_t scanCode;
        std::uint8_t macro;
    } cases[] = {{58, 0}, {59, 1}, {63, 5}, {68, 10}, {69, 0}, {84, 0}, {133, 0}};
    for (auto c : cases) EXPECT_EQ(MacroNumberForScanCode(c.scanCode), c.macro) << "scan code " << int(c.scanCode);
}

}  // namespace
}  // namespace zu
