#include "machine/KeyScript.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zu::machine {
namespace {

struct NamedCase {
    const char* name;
    std::uint8_t character;
    std::uint8_t scanCode;
};

// The PC keyboard's codes for every key a script can name.
constexpr NamedCase NamedCases[] = {
    {"Enter", 13, 28},      {"Esc", 27, 1},       {"Tab", 9, 15},        {"Bksp", 8, 14},     {"Ins", 0, 82},
    {"Del", 0, 83},         {"Home", 0, 71},      {"End", 0, 79},        {"PgUp", 0, 73},     {"PgDn", 0, 81},
    {"Up", 0, 72},          {"Down", 0, 80},      {"Left", 0, 75},       {"Right", 0, 77},    {"Ctrl-Left", 0, 115},
    {"Ctrl-Right", 0, 116}, {"Ctrl-End", 0, 117}, {"Ctrl-Home", 0, 119}, {"Ctrl-\\", 28, 43}, {"Ctrl-Break", 0, 0},
    {"F1", 0, 59},          {"F2", 0, 60},        {"F3", 0, 61},         {"F4", 0, 62},       {"F5", 0, 63},
    {"F6", 0, 64},          {"F7", 0, 65},        {"F8", 0, 66},         {"F9", 0, 67},       {"F10", 0, 68},
    {"F11", 0, 133},        {"F12", 0, 134},      {"Shift-F1", 0, 84},   {"Shift-F2", 0, 85}, {"Shift-F3", 0, 86},
    {"Shift-F4", 0, 87},    {"Shift-F5", 0, 88},  {"Shift-F6", 0, 89},   {"Shift-F7", 0, 90}, {"Shift-F8", 0, 91},
    {"Shift-F9", 0, 92},    {"Shift-F10", 0, 93}, {"Ctrl-F1", 0, 94},    {"Ctrl-F2", 0, 95},  {"Ctrl-F3", 0, 96},
    {"Ctrl-F4", 0, 97},     {"Ctrl-F5", 0, 98},   {"Ctrl-F6", 0, 99},    {"Ctrl-F7", 0, 100}, {"Ctrl-F8", 0, 101},
    {"Ctrl-F9", 0, 102},    {"Ctrl-F10", 0, 103}, {"Alt-F1", 0, 104},    {"Alt-F2", 0, 105},  {"Alt-F3", 0, 106},
    {"Alt-F4", 0, 107},     {"Alt-F5", 0, 108},   {"Alt-F6", 0, 109},    {"Alt-F7", 0, 110},  {"Alt-F8", 0, 111},
    {"Alt-F9", 0, 112},     {"Alt-F10", 0, 113},  {"Ctrl-A", 1, 30},     {"Ctrl-B", 2, 48},   {"Ctrl-C", 3, 46},
    {"Ctrl-D", 4, 32},      {"Ctrl-E", 5, 18},    {"Ctrl-F", 6, 33},     {"Ctrl-G", 7, 34},   {"Ctrl-H", 8, 35},
    {"Ctrl-I", 9, 23},      {"Ctrl-J", 10, 36},   {"Ctrl-K", 11, 37},    {"Ctrl-L", 12, 38},  {"Ctrl-M", 13, 50},
    {"Ctrl-N", 14, 49},     {"Ctrl-O", 15, 24},   {"Ctrl-P", 16, 25},    {"Ctrl-Q", 17, 16},  {"Ctrl-R", 18, 19},
    {"Ctrl-S", 19, 31},     {"Ctrl-T", 20, 20},   {"Ctrl-U", 21, 22},    {"Ctrl-V", 22, 47},  {"Ctrl-W", 23, 17},
    {"Ctrl-X", 24, 45},     {"Ctrl-Y", 25, 21},   {"Ctrl-Z", 26, 44},
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::vector<Key> Keys(std::string_view script) {
    KeyScript parsed = ParseKeyScript(script);
    EXPECT_TRUE(parsed.Ok()) << "script \"" << script << "\": " << parsed.error;
    return parsed.keys;
}

TEST(KeyScriptTest, EveryNamedKeyInAnyCase) {
    for (const auto& c : NamedCases) {
        const Key expected{c.character, c.scanCode};
        for (const std::string& name : {std::string(c.name), Lower(c.name), Upper(c.name)}) {
            EXPECT_EQ(Keys("{" + name + "}"), std::vector<Key>{expected}) << "{" << name << "}";
        }
    }
}

TEST(KeyScriptTest, PrintableCharactersTypeThemselvesWithUsScanCodes) {
    std::vector<Key> expected{{'A', 30}, {'z', 44}, {' ', 57}, {'1', 2},   {'0', 11}, {'9', 10},
                              {'m', 50}, {'Q', 16}, {'.', 52}, {'\\', 43}, {'}', 27}};
    EXPECT_EQ(Keys("Az 109mQ.\\}"), expected);
}

TEST(KeyScriptTest, BraceCodedKeysAndLineBreaks) {
    struct Case {
        const char* script;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"{{}", {{'{', 26}}},
        {"a{{}b", {{'a', 30}, {'{', 26}, {'b', 48}}},
        {"{0x41:0x1E}", {{0x41, 0x1E}}},
        {"{0Xff:0x0}", {{0xFF, 0x00}}},
        {"{0x0:0x3b}", {{0x00, 0x3B}}},
        {"a\nb\r\nc\r", {{'a', 30}, {'b', 48}, {'c', 46}}},
        {"dir{Enter}\n", {{'d', 32}, {'i', 23}, {'r', 19}, {13, 28}}},
        {"a\tb", {{'a', 30}, {9, 15}, {'b', 48}}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Keys(c.script), c.keys) << "script \"" << c.script << "\"";
}

TEST(KeyScriptTest, Utf8TypesCodePage437Bytes) {
    struct Case {
        const char* script;
        std::uint8_t byte;
    };
    const Case cases[] = {
        {"\xC3\xA9", 0x82},      // é
        {"\xE2\x95\x90", 205},   // ═
        {"\xC3\x9F", 0xE1},      // ß
        {"\xCE\xB2", 0xE1},      // β, typed for the same byte
        {"\xE2\x96\x91", 0xB0},  // ░
        {"\xC2\xA0", 0xFF},      // no-break space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Keys(c.script), (std::vector<Key>{{c.byte, 0}})) << "script \"" << c.script << "\"";
    }
}

TEST(KeyScriptTest, FaultsAreErrorsThatNameThem) {
    struct Case {
        const char* script;
        const char* named;  // what the message must quote
    };
    const Case cases[] = {
        {"dir{Foo}", "{Foo}"},
        {"{}", "{}"},
        {"{F13}", "{F13}"},
        {"{F0}", "{F0}"},
        {"{F01}", "{F01}"},
        {"{Shift-F11}", "{Shift-F11}"},
        {"{Ctrl-1}", "{Ctrl-1}"},
        {"{Ctrl-}", "{Ctrl-}"},
        {"{Enter }", "{Enter }"},
        {"{0x41}", "{0x41}"},
        {"{0x100:0x01}", "{0x100:0x01}"},
        {"{0x41:1E}", "{0x41:1E}"},
        {"{{Enter}", "{{Enter}"},
        {"ab{Enter", "{Enter"},
        {"{", "{"},
        {"\xE2\x82\xAC", "U+20AC"},  // €: no code page 437 byte
        {"\xF0\x9F\x98\x80", "U+1F600"},
        {"x\xC3", "byte 2"},         // cut sequence
        {"\xC0\x80", "byte 1"},      // overlong
        {"\xED\xA0\x80", "byte 1"},  // surrogate
        {"\x80", "byte 1"},
    };
    for (const auto& c : cases) {
        KeyScript parsed = ParseKeyScript(c.script);
        EXPECT_FALSE(parsed.Ok()) << "script \"" << c.script << "\"";
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << "script \"" << c.script << "\": " << parsed.error;
        EXPECT_TRUE(parsed.keys.empty()) << "script \"" << c.script << "\"";
    }
}

TEST(KeyScriptTest, UnclosedBraceIsToldApartFromUnknownName) {
    EXPECT_NE(ParseKeyScript("a{Enter").error.find("unclosed"), std::string::npos);
    EXPECT_NE(ParseKeyScript("a{Entr}").error.find("unknown key name"), std::string::npos);
}

TEST(KeyScriptTest, LongFaultyNameIsQuotedShortened) {
    std::string name(5000, 'x');
    KeyScript parsed = ParseKeyScript("{" + name + "}");
    ASSERT_FALSE(parsed.Ok());
    EXPECT_LT(parsed.error.size(), 100u);
}

TEST(KeyScriptTest, Utf8ToCp437) {
    EXPECT_EQ(Utf8ToCp437("C:\\D\xC3\xA9J\xC3\x80"), std::nullopt);  // À is not in code page 437
    EXPECT_EQ(Utf8ToCp437("C:\\CAF\xC3\x89"), std::optional<std::string>("C:\\CAF\x90"));
    EXPECT_EQ(Utf8ToCp437("\xFF"), std::nullopt);
    EXPECT_EQ(Utf8ToCp437(""), std::optional<std::string>(""));
}

}  // namespace
}  // namespace zu::machine
