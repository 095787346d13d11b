#include "shell/TypedInput.hpp"

#include <gtest/gtest.h>

namespace zu::shell {
namespace {

TEST(TypedInputTest, APasteBecomesOneLineEachAndWaitsForItsEnd) {
    TypedInput input;
    input.Append("\x1b[200~ls\r\npwd\nec");
    EXPECT_TRUE(input.StartsWithPaste());
    EXPECT_FALSE(input.TakePaste());  // its end is on its way
    input.Append("ho\x1b[201~x");
    ASSERT_TRUE(input.TakePaste());
    EXPECT_EQ(input.Pending(), "x");
    struct Line {
        const char* text;
        bool complete;
    } expected[] = {{"ls", true}, {"pwd", true}, {"echo", false}};
    for (const Line& line : expected) {
        std::optional<PastedLine> next = input.NextPastedLine();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->text, line.text);
        EXPECT_EQ(next->complete, line.complete);
    }
    EXPECT_FALSE(input.HasPastedLines());
}

// A signal key reaches the job at once; with the terminal's flush the text
// typed before it goes too, and any paste waiting with it.
TEST(TypedInputTest, SignalKeysAreTakenOutInOrder) {
    auto isSignal = [](char c) { return c == '\x03' || c == '\x1a'; };
    for (bool flush : {true, false}) {
        TypedInput input;
        input.Append("\x1b[200~a\nb\n\x1b[201~");
        ASSERT_TRUE(input.TakePaste());
        input.Append(
            "ab\x03"
            "cd\x1a"
            "ef");
        std::string taken;
        input.TakeSignalKeys(flush, [&](char c) {
            if (!isSignal(c)) return false;
            taken += c;
            return true;
        });
        EXPECT_EQ(taken, "\x03\x1a");
        EXPECT_EQ(input.Pending(), flush ? "ef" : "abcdef") << flush;
        EXPECT_FALSE(input.HasPastedLines());
    }
}

}  // namespace
}  // namespace zu::shell
