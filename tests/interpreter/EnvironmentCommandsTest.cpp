/*
 * Checks SET and PATH, a full environment, and the copy of the environment that a child
 * interpreter gets. Where a command line is typed twice, the tests read rowTwoAbove of a later
 * request, because RowAfter finds only the first of the equal rows.
 */
#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using EnvironmentCommandsTest = InterpreterTest;

TEST_F(EnvironmentCommandsTest, SetShowsSetsAndRemoves) {
    Run("set msg=Hello World\rset\rset msg\rset msg=\rset msg\r");
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_TRUE(ScreenHas("COMSPEC=Z:\\COMMAND.COM"));
    EXPECT_TRUE(ScreenHas("PATH=C:\\;Z:\\"));
    // The name is stored in capitals, the value as typed.
    EXPECT_TRUE(ScreenHas("MSG=Hello World"));
    EXPECT_EQ(RowAfter("C:\\>set msg"), "MSG=Hello World");
    EXPECT_EQ(requests[5].rowTwoAbove, "Environment variable MSG not defined");
}

TEST_F(EnvironmentCommandsTest, SetWithoutANameIsASyntaxError) {
    Run("set =value\r");
    EXPECT_EQ(RowAfter("C:\\>set =value"), "Syntax error");
}

TEST_F(EnvironmentCommandsTest, AFullEnvironmentSaysSoAndKeepsWhatItHad) {
    std::string keys;
    // The 25 values alone need 2500 bytes, which is more than the environment holds.
    for (int i = 0; i < 25; ++i) keys += "set v" + std::to_string(i) + "=" + std::string(100, 'a' + i % 26) + "\r";
    Run(keys + "set v0\r");
    EXPECT_TRUE(ScreenHas("Out of environment space"));
    // Looked for in Output(), because a line of 103 characters does not fit in one 80-column row.
    EXPECT_NE(Output().find("V0=" + std::string(100, 'a') + "\r\n"), std::string::npos);
}

TEST_F(EnvironmentCommandsTest, PathShowsSetsAndClears) {
    Run("path\rpath c:\\bin;c:\\tools\rpath\rpath ;\rpath\r");
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(RowAfter("C:\\>path"), "PATH=C:\\;Z:\\");
    EXPECT_TRUE(ScreenHas("PATH=C:\\BIN;C:\\TOOLS"));
    // A lone semicolon clears the path.
    EXPECT_EQ(requests[5].rowTwoAbove, "No Path");
}

TEST_F(EnvironmentCommandsTest, ChildrenInheritTheEnvironmentButDoNotChangeIt) {
    // The child sees OUTER, but the INNER it sets is gone once EXIT returns to the parent.
    Run("set outer=1\rcommand\rset outer\rset inner=2\rexit\rset inner\r");
    EXPECT_TRUE(ScreenHas("OUTER=1"));
    EXPECT_EQ(requests.back().rowTwoAbove, "Environment variable INNER not defined");
}

}  // namespace
}  // namespace zu::test
