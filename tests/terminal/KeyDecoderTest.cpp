// Bytes from the terminal made into PC keys, without a terminal: where keys
// end, what waits for more, and what is dropped.
#include <clocale>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "terminal/KeyDecoder.hpp"
#include "terminal/TerminfoEntry.hpp"

namespace zu::test {
namespace {

using machine::Key;
using terminal::KeyDecoder;

KeyDecoder XtermOnly() {
    KeyDecoder d;
    for (const terminal::ModifiedKey& k : terminal::ModifiedKeys) d.Add(k.xtermSequence, k.key);
    for (const terminal::SequenceKey& k : terminal::XtermSequences) d.Add(k.sequence.data(), k.key);
    return d;
}

// Every key the bytes make once nothing more comes, as "(character,scan)" in a row.
std::string Keys(const KeyDecoder& d, std::string_view bytes) {
    std::string shown;
    while (!bytes.empty()) {
        KeyDecoder::Step step = d.Next(bytes, false);
        if (step.used == 0) return shown + " stuck";
        if (!step.key) {
            shown += "-";
        } else {
            shown += "(";
            shown += std::to_string(step.key->character) + "," + std::to_string(step.key->scanCode) + ")";
        }
        bytes.remove_prefix(step.used);
    }
    return shown;
}

class KeyDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
    KeyDecoder d = XtermOnly();
};

TEST_F(KeyDecoderTest, BytesOnceNothingMoreComes) {
    struct Case {
        const char* bytes;
        const char* keys;
    };
    const Case cases[] = {
        {"ab", "(97,30)(98,48)"},
        {"\x1b[A\x1b[1;5D", "(0,72)(0,115)"},  // sequences back to back
        {"\x1b", "(27,1)"},                    // a lone Esc
        {"\x1b"
         "a",
         "(27,1)(97,30)"},                           // Alt with a letter: Esc, then the letter
        {"\x1b\x1b[B", "(27,1)(0,80)"},              // Esc before a sequence
        {"\x1b[", "(27,1)(91,26)"},                  // a sequence that never ended
        {"\x1b[1;7Dx", "-(120,45)"},                 // an unknown sequence is dropped whole
        {"\x1b[200~q", "-(113,16)"},                 // so is a paste bracket
        {"\x1bOzq", "-(113,16)"},                    // and an unknown SS3 key
        {"\xc3\xa9\xe2\x94\x80", "(130,0)(196,0)"},  // UTF-8 characters in code page 437
        {"\xe2\x82\xac", "-"},                       // the euro sign has no place there
        {"\xff"
         "a",
         "-(97,30)"},        // a byte that starts no character
        {"\xe2\x94", "--"},  // a character cut short: both bytes dropped
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(d, c.bytes), c.keys) << c.keys;
}

TEST_F(KeyDecoderTest, UnfinishedSequencesAndCharactersWaitWhileMoreMayCome) {
    for (const char* bytes : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[21;2", "\x1b[9", "\xe2\x94"})
        EXPECT_EQ(d.Next(bytes, true).used, 0u) << Keys(d, bytes);
    // Nothing known starts so, and it is no control sequence: Esc at once.
    EXPECT_EQ(d.Next("\x1bq", true).used, 1u);
    EXPECT_EQ(d.Next("\x1b[A", true).used, 3u);
}

TEST_F(KeyDecoderTest, TheFirstSequenceAddedWinsAndSingleBytesStayCharacters) {
    KeyDecoder own;
    own.Add("\x1b[A", {0, 80});  // as if the terminfo entry said so
    own.Add("\x1b[A", {0, 72});
    own.Add("\x08", {0, 75});  // kcub1=^H on some old terminals
    EXPECT_EQ(Keys(own, "\x1b[A\x08"), "(0,80)(8,14)");
}

// The decoder of a terminfo entry, as a session builds it.
KeyDecoder ForEntry(const char* term) {
    int null = open("/dev/null", O_WRONLY);
    EXPECT_TRUE(terminal::LoadTerminfoEntry(term, null)) << term;
    KeyDecoder d = KeyDecoder::ForCurrentTerminal();
    terminal::ReleaseTerminfoEntry();
    close(null);
    return d;
}

TEST_F(KeyDecoderTest, TerminfoEntriesAndTheirGaps) {
    struct Case {
        const char* term;
        const char* bytes;
        const char* keys;
    };
    const Case cases[] = {
        {"xterm-256color", "\x1b[1;2A\x1b[1;2B\x1b[1;2D", "(0,72)(0,80)(0,75)"},  // Shift changes no code
        {"xterm-256color", "\x1bOw\x1bOx", "(0,71)(56,72)"},  // ka1 is Home; 8 only from the keypad table
        {"xterm-256color", "\x1bOk\x1bOm\x1bOp\x1bOM", "(43,78)(45,74)(48,82)(13,28)"},
        {"xterm-256color", "\x7f\x08", "(8,14)(8,14)"},              // kbs=^?
        {"screen-256color", "\x1b[1;5C\x1b[1;2C", "(0,116)(0,77)"},  // keys the entry lacks
        {"cons25", "\x7f\x08", "(0,83)(8,14)"},                      // kdch1=^?: DEL is Delete
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(ForEntry(c.term), c.bytes), c.keys) << c.term << " " << c.keys;
}

}  // namespace
}  // namespace zu::test
