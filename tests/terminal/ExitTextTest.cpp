// The rows repeated on standard error when the program ends with an error.
#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"
#include "terminal/ExitText.hpp"

namespace zu::test {
namespace {

using terminal::ExitTextRows;
using terminal::Glyphs;
using terminal::ScreenCopy;

terminal::TextScreen Screen(TestMachine& m) { return {m.machine().Mem(), m.screen()}; }

void Write(machine::Video& v, std::string_view text) {
    for (char c : text) v.Teletype(static_cast<std::uint8_t>(c));
}

TEST(ExitTextRows, TheErrorReportWrittenAfterTheLastWait) {
    TestMachine m;
    auto& v = m.screen();
    Write(v, "\nZU (Zealously Useful) Command Line Interface.\n\rFree software.\n\n\r");
    ScreenCopy copy;  // no key wait yet: all is new
    Write(v, "Runtime error 106 at Default.ZU line 3.\r\n");
    EXPECT_EQ(ExitTextRows(Screen(m), copy, Glyphs(false)),
              std::vector<std::string>{"Runtime error 106 at Default.ZU line 3."});
}

TEST(ExitTextRows, ConsecutiveRowsUpToTheFirstUnchanged) {
    TestMachine m;
    auto& v = m.screen();
    Write(v, "C:\\>dir\r\nbefore the wait\r\n");
    ScreenCopy copy;
    copy.Take(Screen(m));
    Write(v, "first line\r\nsecond \x82 line");  // the cursor stays on the last row written
    EXPECT_EQ(ExitTextRows(Screen(m), copy, Glyphs(false)), (std::vector<std::string>{"first line", "second e line"}));
}

TEST(ExitTextRows, NothingWhenNothingWasWritten) {
    TestMachine m;
    auto& v = m.screen();
    Write(v, "C:\\>\r\n");
    ScreenCopy copy;
    copy.Take(Screen(m));
    EXPECT_TRUE(ExitTextRows(Screen(m), copy, Glyphs(false)).empty());
}

}  // namespace
}  // namespace zu::test
