#include <regex>

#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using PromptTest = InterpreterTest;

TEST_F(PromptTest, StartsWithALineEndThenThePromptAndAsksForALineOf128) {
    Run("");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Output(), "\r\nC:\\>");
    EXPECT_EQ(requests[0].row, 2);
    EXPECT_EQ(requests[0].column, 5);
    EXPECT_EQ(requests[0].maximum, 128);
    EXPECT_EQ(Row(2), "C:\\>");
}

struct PromptCase {
    std::string_view prompt;
    std::string_view shown;  // a regular expression for the prompt's row
};

class PromptForms : public InterpreterTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptForms, ShowsTheCodesReplaced) {
    MakeFolder("GAMES");
    Run("cd games\rprompt " + std::string(GetParam().prompt) + "\r");
    ASSERT_EQ(requests.size(), 3u);
    std::string row = PromptRow();
    EXPECT_TRUE(std::regex_match(row, std::regex(std::string(GetParam().shown))))
        << GetParam().prompt << " showed [" << row << "]";
    EXPECT_EQ(requests.back().column, static_cast<int>(row.size()) + 1) << GetParam().prompt;
}

INSTANTIATE_TEST_SUITE_P(Codes, PromptForms,
                         ::testing::Values(PromptCase{"$P$G", R"(C:\\GAMES>)"}, PromptCase{"$p$g", R"(C:\\GAMES>)"},
                                           PromptCase{"$N$G", "C>"}, PromptCase{"[$L$B$Q$$]", R"(\[<\|=\$\])"},
                                           PromptCase{"$V", R"(zu DOS Version 5\.00)"},
                                           PromptCase{"$D", R"((Sun|Mon|Tue|Wed|Thu|Fri|Sat) \d\d-\d\d-\d{4})"},
                                           PromptCase{"$T", R"(\d{1,2}:\d\d:\d\d\.\d\d)"}, PromptCase{"AB$HC", "AC"},
                                           PromptCase{"$E[1mX", "X"}, PromptCase{"x$Ay", "xy"},
                                           PromptCase{"ok$", "ok"}));

TEST_F(PromptTest, LineBreakCodePutsThePromptOnTwoRows) {
    Run("prompt $P$_$G\r");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(PromptRow(), ">");
    EXPECT_EQ(Row(requests.back().row - 1), "C:\\");
}

TEST_F(PromptTest, PromptAloneAndAnUnsetPromptGiveTheDefault) {
    Run("prompt [x]\rprompt\rprompt {y}\rset prompt=\r");
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[1].prompt, "[x]");
    EXPECT_EQ(requests[2].prompt, "C:\\>");
    EXPECT_EQ(requests[3].prompt, "{y}");
    EXPECT_EQ(requests[4].prompt, "C:\\>");
}

TEST_F(PromptTest, AnEqualsSignAfterTheWordOnlySeparates) {
    Run("prompt=[$N]\rpath=c:\\bin\rpath\r");
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].prompt, "[C]");
    EXPECT_TRUE(ScreenHas("PATH=C:\\BIN"));
}

TEST_F(PromptTest, PromptCommandSetsTheVariable) {
    Run("prompt $N$G\rset\r");
    EXPECT_TRUE(ScreenHas("PROMPT=$N$G"));
}

}  // namespace
}  // namespace zu::test
