// A session that uses every meta-command, checked on the screen and in the
// dictionary files it leaves behind.
#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (auto line : lines) {
        s += line;
        s += "\r\n";
    }
    return s;
}

constexpr std::string_view Session =
    "zu:macro f3= dir /w{Enter}"
    "zu:learn dri = dir{Enter}"
    "zu:learn dri = dir{Enter}"
    "zu:epsilon = 5{Enter}"
    "zu:list{Enter}"
    "zu:forget xyz{Enter}"
    "zu:forget DIR{Enter}"
    "zu:learn cls2 = cls{Enter}"
    "zu:save{Enter}"
    "zu:switch other.zu{Enter}"
    "zu:help{Enter}"
    "exit{Enter}";

TEST(MetaSessionTest, EveryMetaCommandThenExit) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path, Session);
    ASSERT_EQ(r.End(), "-- exited 0") << r.out;
    // Meta-command lines never reach the interpreter.
    std::vector<std::string> inputs = r.Inputs();
    ASSERT_EQ(inputs.size(), 12u);
    for (std::size_t i = 0; i + 1 < inputs.size(); ++i) EXPECT_EQ(inputs[i], "") << i;
    EXPECT_EQ(inputs.back(), "EXIT");

    // What scrolled by is checked where it is still on the screen.
    EXPECT_NE(RowOf(r, "ZU: Saving your dictionary to \"Default.ZU\""), 0) << r.out;
    EXPECT_NE(RowOf(r, "Dictionary not found, but created.  New words will be stored in \"OTHER.ZU\""), 0);
    EXPECT_NE(RowOf(r, "Improper communications syntax.  Use"), 0);
    EXPECT_NE(RowOf(r, "    \"EPSILON = <value>\" to change the epsilon value"), 0);

    const std::string history =
        Lines({"zu:macro f3= dir /w", "zu:learn dri = dir", "zu:learn dri = dir", "zu:epsilon = 5", "zu:list",
               "zu:forget xyz", "zu:forget DIR", "zu:learn cls2 = cls", "zu:save"});
    std::string blank;
    for (int i = 0; i < 11; ++i) blank += "\r\n";
    EXPECT_EQ(ReadHostFile(root.path / "Default.ZU"),
              Lines({"5", "A:", "B:", "DIR /W", "D:", "ZU:List", "ZU:Save", "Dir", "Chdir \\", "Dir /W /P", "Exit", "2",
                     "   0   6 cls", "   1   6 CLS2"}) +
                  history + blank + Lines({"10", "10", "10"}));

    std::string blank9;
    for (int i = 0; i < 9; ++i) blank9 += "\r\n";
    EXPECT_EQ(ReadHostFile(root.path / "OTHER.ZU"),
              Lines({"3", "A:", "B:", "C:", "D:", "ZU:List", "ZU:Save", "Dir", "Chdir \\", "Dir /W /P", "Exit", "0"}) +
                  history + Lines({"zu:switch other.zu", "zu:help"}) + blank9 + Lines({"12", "12", "12"}));
}

TEST(MetaSessionTest, MessagesAsTheyStandOnTheScreen) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path,
                               "cls{Enter}zu:macro f3= dir /w{Enter}zu:learn dri = dir{Enter}zu:learn dri = dir{Enter}"
                               "zu:forget xyz{Enter}zu:epsilon = 5{Enter}exit{Enter}");
    const std::vector<std::string> top = {
        "C:\\>zu:macro f3= dir /w",
        "ZU: F3 macro is now \"DIR /W\"",
        "C:\\>zu:learn dri = dir",
        "ZU: I understand \"DRI\" now means \"DIR\"",
        "",
        "C:\\>zu:learn dri = dir",
        "ZU: Both words exist in your current dictionary.  Relationship ignored.",
        "",
        "C:\\>zu:forget xyz",
        "ZU: I can't forget \"XYZ\" as it is not in the dictionary.",
        "C:\\>zu:epsilon = 5",
        "ZU: Epsilon changed to 5",
        "",
        "C:\\>exit",
    };
    for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(r.Row(static_cast<int>(i + 1)), top[i]) << "row " << i + 1;
    EXPECT_EQ(r.End(), "-- exited 0");

    ZuResult list = RunZuHeadless(root.path, "cls{Enter}zu:list{Enter}");
    EXPECT_EQ(list.Row(1), "C:\\>zu:list");
    EXPECT_EQ(list.Row(2),
              "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550 ZU:Words Listing "
              "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550");
    EXPECT_EQ(list.Row(3), "    DRI might be DIR");  // learnt with uses 4, Epsilon now 5
    EXPECT_EQ(list.Row(4), "");
    EXPECT_EQ(list.Row(5), "");
    EXPECT_EQ(list.Row(6),
              "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550 ZU:Macro Listing "
              "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550");
    EXPECT_EQ(list.Row(7), "    F1 = \"A:\"");
    EXPECT_EQ(list.Row(9), "    F3 = \"DIR /W\"");
    EXPECT_EQ(list.Row(16), "    F10 = \"Exit\"");
}

// MACRO as the help and --help write it, with spaces around the number.
TEST(MetaSessionTest, TheHelpsOwnMacroFormIsTaken) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}zu:macro f3 = ver{Enter}zu:macro f 4 5 = x{Enter}{F3}{Enter}");
    EXPECT_EQ(r.Row(2), "ZU: F3 macro is now \"VER\"");
    EXPECT_EQ(r.Row(4), "ZU: Error changing macro.");
    EXPECT_EQ(r.Inputs().back(), "VER");
}

// After Enter the command's messages stand where the line was; emptying the
// line for the interpreter must not blank them.
TEST(MetaSessionTest, AMetaLineOverTwoRowsLeavesItsMessageStanding) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}zu:forget " + std::string(90, 'w') + "{Enter}");
    EXPECT_NE(r.Row(3).find("I can't forget \"" + std::string(24, 'W') + "\" as it is not in the dictionary."),
              std::string::npos)
        << r.out;
}

// The confirmation holds the macro as stored, cut to 24, and the prompt follows it.
TEST(MetaSessionTest, TheMacroConfirmationHoldsTheMacroAsStored) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path, "cls{Enter}zu:macro f2 = this is a macro longer than twentyfour chars{Enter}");
    EXPECT_EQ(r.Row(2), "ZU: F2 macro is now \"THIS IS A MACRO LONGER T\"");
    EXPECT_EQ(r.Row(3), "C:\\>");
}

// A full table does not scroll away unread: each screenful waits for a key.
TEST(MetaSessionTest, AListLongerThanTheScreenWaitsAfterEachScreenful) {
    test::TempFolder root;
    std::string keys;
    for (int i = 100; i < 227; ++i) keys += "zu:learn w" + std::to_string(i) + " = dir{Enter}";
    ZuResult first = RunZuHeadless(root.path, keys + "cls{Enter}zu:list{Enter}");
    // The line typed and 23 rows of the listing stand above the question.
    EXPECT_EQ(first.Row(1), "C:\\>zu:list");
    EXPECT_TRUE(first.Row(2).ends_with(" ZU:Words Listing \u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"));
    EXPECT_EQ(first.Row(3), "    W100 is DIR");
    EXPECT_EQ(first.Row(24), "    W121 is DIR");
    EXPECT_EQ(first.Row(25), "Press any key to continue . . .");
    // A key shows the next 24 rows; Esc ends the listing there and the prompt follows.
    ZuResult ended = RunZuHeadless(root.path, keys + "cls{Enter}zu:list{Enter} {Esc}");
    EXPECT_EQ(ended.Row(23), "    W145 is DIR");
    EXPECT_EQ(ended.Row(24), "");
    EXPECT_EQ(ended.Row(25), "C:\\>");
    EXPECT_EQ(RowOf(ended, "Press any key to continue . . ."), 0);
}

// Ten words make a listing of 24 rows: with the prompt after it, it would
// push its own header off the screen.
TEST(MetaSessionTest, AListThatFitsOnlyWithoutThePromptWaitsToo) {
    test::TempFolder root;
    std::string keys;
    for (int i = 1; i <= 10; ++i) keys += "zu:learn w" + std::to_string(i) + " = dir{Enter}";
    ZuResult r = RunZuHeadless(root.path, keys + "cls{Enter}zu:list{Enter}");
    EXPECT_EQ(r.Row(1), "C:\\>zu:list");
    EXPECT_TRUE(r.Row(2).ends_with(" ZU:Words Listing \u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"));
    EXPECT_EQ(r.Row(25), "Press any key to continue . . .");
}

}  // namespace
}  // namespace zu::e2e
