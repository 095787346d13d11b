// The terminal's keys as PC keys: the tables as data, and the bytes a
// terminal sends read through a live terminal session on a pty.
#include <algorithm>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "terminal/KeyTable.hpp"
#include "terminal/PtyTerminal.hpp"

namespace zu::test {
namespace {

using machine::Key;
using terminal::KeyForCharacter;

std::string Show(std::optional<Key> k) {
    if (!k) return "none";
    std::string shown = "(";
    shown += std::to_string(k->character) + ", " + std::to_string(k->scanCode) + ")";
    return shown;
}

TEST(KeyTable, FunctionKeysByTerminfoNumber) {
    struct Case {
        int number;
        Key key;
    };
    const Case cases[] = {
        {1, {0, 59}},  {10, {0, 68}},  {11, {0, 133}}, {12, {0, 134}}, {13, {0, 84}},  {22, {0, 93}},  {23, {0, 135}},
        {25, {0, 94}}, {34, {0, 103}}, {36, {0, 138}}, {49, {0, 104}}, {58, {0, 113}}, {60, {0, 140}},
    };
    for (const Case& c : cases) {
        auto found = std::find_if(terminal::FunctionKeys.begin(), terminal::FunctionKeys.end(),
                                  [&](const terminal::FunctionKey& k) { return k.number == c.number; });
        ASSERT_NE(found, terminal::FunctionKeys.end()) << "kf" << c.number;
        EXPECT_EQ(Show(found->key), Show(c.key)) << "kf" << c.number;
    }
}

TEST(KeyTable, CtrlLettersCarryTheLetterScanCodes) {
    // Letter A to Z and the scan code of its key.
    const std::uint8_t scans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    for (char32_t n = 1; n <= 26; ++n) {
        std::uint8_t scan = scans[n - 1];
        if (n == 8) scan = 14;   // Ctrl-H is Backspace
        if (n == 9) scan = 15;   // Ctrl-I is Tab
        if (n == 13) scan = 28;  // Ctrl-M is Enter
        EXPECT_EQ(Show(KeyForCharacter(n)), Show(Key{static_cast<std::uint8_t>(n), scan})) << "Ctrl-" << char('@' + n);
    }
}

TEST(KeyTable, TypedCharacters) {
    struct Case {
        char32_t character;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {U'a', Key{'a', 30}},   {U'A', Key{'A', 30}}, {U'1', Key{'1', 2}},   {U'!', Key{'!', 2}},  {U' ', Key{' ', 57}},
        {U'\\', Key{'\\', 43}}, {U'~', Key{'~', 41}}, {U'/', Key{'/', 53}},  {127, Key{8, 14}},    {27, Key{27, 1}},
        {28, Key{28, 43}},      {0, Key{0, 3}},       {U'é', Key{0x82, 0}},  {U'Ç', Key{0x80, 0}}, {U'╔', Key{0xC9, 0}},
        {U'ß', Key{0xE1, 0}},   {U'€', std::nullopt}, {U'中', std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(KeyForCharacter(c.character)), Show(c.key)) << "U+" << std::hex << unsigned(c.character);
}

// Bytes as terminals send them, read with each terminfo entry.
struct SequenceCase {
    const char* bytes;
    Key key;
};
const SequenceCase Sequences[] = {
    {"\x1b[1;5D", {0, 115}}, {"\x1b[1;5C", {0, 116}},     {"\x1b[1;5F", {0, 117}}, {"\x1b[1;5H", {0, 119}},
    {"\x1b[A", {0, 72}},     {"\x1bOB", {0, 80}},         {"\x1b[D", {0, 75}},     {"\x1bOC", {0, 77}},
    {"\x1b[1~", {0, 71}},    {"\x1b[4~", {0, 79}},        {"\x1bOH", {0, 71}},     {"\x1b[F", {0, 79}},
    {"\x1b[2~", {0, 82}},    {"\x1b[3~", {0, 83}},        {"\x1b[5~", {0, 73}},    {"\x1b[6~", {0, 81}},
    {"\x1bOP", {0, 59}},     {"\x1bOR", {0, 61}},         {"\x1b[15~", {0, 63}},   {"\x1b[21~", {0, 68}},
    {"\x1b[23~", {0, 133}},  {"\x1b[24~", {0, 134}},      {"\x1b[1;2P", {0, 84}},  {"\x1b[21;2~", {0, 93}},
    {"\x1b[1;5Q", {0, 95}},  {"\x1b[21;5~", {0, 103}},    {"\x1b[1;3S", {0, 107}}, {"\x1b[21;3~", {0, 113}},
    {"\x7f", {8, 14}},       {"\x08", {8, 14}},           {"\t", {9, 15}},         {"\r", {13, 28}},
    {"\x1c", {28, 43}},      {"\x03", {3, 46}},           {"\x1a", {26, 44}},      {"\x1b", {27, 1}},
    {"\xc3\xa9", {0x82, 0}}, {"\xe2\x94\x80", {0xC4, 0}}, {"z", {'z', 44}},
};

class LiveKeys : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(LiveKeys, SequencesBecomePcKeys) {
    PtyTerminal pty(GetParam());
    for (const SequenceCase& c : Sequences) {
        pty.Type(c.bytes);
        machine::KeyQueue keys;
        // A lone Esc is told from a sequence only after the Esc delay.
        for (int tries = 0; tries < 50 && keys.Empty(); ++tries) {
            pty.Session().Reader().Drain(keys);
            if (keys.Empty()) usleep(2000);
        }
        std::string printable;
        for (const char* b = c.bytes; *b != '\0'; ++b)
            printable += (*b == '\x1b') ? std::string("\\e") : std::string(1, *b);
        EXPECT_EQ(keys.Size(), 1u) << printable;
        EXPECT_EQ(Show(keys.Pop()), Show(c.key)) << printable;
    }
}

TEST_F(LiveKeys, ASequenceSplitAcrossWritesIsOneKey) {
    PtyTerminal pty("xterm-256color");
    pty.Type("\x1b[1;");
    std::thread rest([&pty] {
        usleep(5000);
        pty.Type("5C");
    });
    machine::KeyQueue keys;
    pty.Session().Reader().Drain(keys, true);
    rest.join();
    ASSERT_EQ(keys.Size(), 1u);
    EXPECT_EQ(Show(keys.Pop()), Show(Key{0, 116}));
}

TEST_F(LiveKeys, APasteLongerThanTheQueueIsKeptUntilTaken) {
    PtyTerminal pty("xterm-256color");
    const std::string paste(machine::KeyQueue::Capacity + 100, 'x');
    pty.Type(paste);
    usleep(20000);
    machine::KeyQueue keys;
    std::size_t taken = 0;
    for (int tries = 0; tries < 50 && taken < paste.size(); ++tries) {
        terminal::DrainResult got = pty.Session().Reader().Drain(keys);
        if (keys.Size() == machine::KeyQueue::Capacity) {
            EXPECT_FALSE(got.emptied);
        }
        while (!keys.Empty()) {
            EXPECT_EQ(Show(keys.Pop()), Show(Key{'x', 45}));
            ++taken;
        }
        usleep(2000);
    }
    EXPECT_EQ(taken, paste.size());
}

INSTANTIATE_TEST_SUITE_P(Terminals, LiveKeys, ::testing::Values("xterm-256color", "screen-256color", "tmux-256color"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace zu::test
