#include "machine/KeyScript.hpp"

#include <array>

#include "machine/Cp437.hpp"
#include "pc/DosNames.hpp"
#include "pc/ScanCodes.hpp"
#include "text/Utf8.hpp"

namespace zu::machine {

namespace {

namespace scan = pc::scan;

struct NamedKeyEntry {
    std::string_view name;
    Key key;
};

// PC keyboard codes of the keys that have a name of their own.
// Ctrl-Break leaves 0000h in the BIOS buffer.
constexpr std::array<NamedKeyEntry, 22> NamedKeys{{
    {"Enter", {13, scan::Enter}},
    {"Esc", {27, scan::Escape}},
    {"Tab", {9, scan::Tab}},
    {"Bksp", {8, scan::Backspace}},
    {"Ins", {0, scan::Insert}},
    {"Del", {0, scan::Delete}},
    {"Home", {0, scan::Home}},
    {"End", {0, scan::End}},
    {"PgUp", {0, scan::PageUp}},
    {"PgDn", {0, scan::PageDown}},
    {"Up", {0, scan::Up}},
    {"Down", {0, scan::Down}},
    {"Left", {0, scan::Left}},
    {"Right", {0, scan::Right}},
    {"Ctrl-Left", {0, scan::CtrlLeft}},
    {"Ctrl-Right", {0, scan::CtrlRight}},
    {"Ctrl-End", {0, scan::CtrlEnd}},
    {"Ctrl-Home", {0, scan::CtrlHome}},
    {"F11", {0, scan::F11}},
    {"F12", {0, scan::F12}},
    {"Ctrl-\\", {28, scan::Backslash}},
    {"Ctrl-Break", {0, 0}},
}};

// Function keys 1 to 10 of each shift state: extended keys with consecutive scan codes.
struct FunctionKeyFamily {
    std::string_view prefix;
    std::uint8_t scanOfF1;
};
constexpr std::array<FunctionKeyFamily, 4> FunctionKeyFamilies{{
    {"F", scan::F1},
    {"Shift-F", scan::ShiftF1},
    {"Ctrl-F", scan::CtrlF1},
    {"Alt-F", scan::AltF1},
}};
constexpr int FunctionKeysPerFamily = 10;

using pc::SameDosName;
using pc::UpperDosChar;

bool StartsWithName(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameDosName(text.substr(0, prefix.size()), prefix);
}

std::optional<int> SmallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<Key> FunctionKey(std::string_view name) {
    for (const auto& family : FunctionKeyFamilies) {
        if (!StartsWithName(name, family.prefix)) continue;
        auto n = SmallNumber(name.substr(family.prefix.size()));
        if (n && *n <= FunctionKeysPerFamily) return Key{0, static_cast<std::uint8_t>(family.scanOfF1 + *n - 1)};
    }
    return std::nullopt;
}

std::optional<Key> ControlLetter(std::string_view name) {
    constexpr std::string_view Prefix = "Ctrl-";
    if (name.size() != Prefix.size() + 1 || !StartsWithName(name, Prefix)) return std::nullopt;
    char letter = UpperDosChar(name.back());
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return Key{static_cast<std::uint8_t>(letter - 'A' + 1), pc::TypedScanCodes[static_cast<std::size_t>(letter)]};
}

std::optional<std::uint8_t> HexByte(std::string_view text) {
    if (text.size() < 3 || text.size() > 4 || text[0] != '0' || UpperDosChar(text[1]) != 'X') return std::nullopt;
    unsigned value = 0;
    for (char c : text.substr(2)) {
        char u = UpperDosChar(c);
        if (u >= '0' && u <= '9') value = value * 16 + static_cast<unsigned>(u - '0');
        else if (u >= 'A' && u <= 'F') value = value * 16 + static_cast<unsigned>(u - 'A' + 10);
        else return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// {0xCC:0xSS}
std::optional<Key> CodedKey(std::string_view name) {
    auto colon = name.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto character = HexByte(name.substr(0, colon));
    auto scan = HexByte(name.substr(colon + 1));
    if (!character || !scan) return std::nullopt;
    return Key{*character, *scan};
}

// The byte a decoded character stands for; control characters stand for themselves.
std::optional<std::uint8_t> Cp437Byte(char32_t codePoint) {
    if (codePoint < 0x20) return static_cast<std::uint8_t>(codePoint);
    return UnicodeToCp437(codePoint);
}

std::string HexCodePoint(char32_t cp) {
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string s = "U+";
    int width = cp > 0xFFFFF ? 6 : cp > 0xFFFF ? 5 : 4;
    for (int shift = (width - 1) * 4; shift >= 0; shift -= 4) s.push_back(Digits[(cp >> shift) & 0xF]);
    return s;
}

// How much of a faulty piece an error message quotes.
constexpr std::size_t ShownLength = 24;

std::string Shown(std::string_view text) {
    if (text.size() <= ShownLength) return std::string(text);
    return std::string(text.substr(0, ShownLength)) + "...";
}

class ScriptReader {
public:
    // offset: where the text starts in the whole script, for the messages.
    explicit ScriptReader(std::string_view script, std::size_t offset = 0) : script_(script), offset_(offset) {}

    KeyScript Read() {
        while (at_ < script_.size() && result_.Ok()) Step();
        if (!result_.Ok()) result_.keys.clear();
        return std::move(result_);
    }

private:
    void Step() {
        char c = script_[at_];
        if (c == '\n' || c == '\r') {
            ++at_;
        } else if (c == '{') {
            ReadBraced();
        } else {
            ReadCharacter();
        }
    }

    void ReadBraced() {
        if (script_.substr(at_, 3) == "{{}") {
            result_.keys.push_back(CharacterKey('{'));
            at_ += 3;
            return;
        }
        auto close = script_.find('}', at_ + 1);
        if (close == std::string_view::npos) {
            Fail("unclosed \"{\" in the key script: \"" + Shown(script_.substr(at_)) + "\"");
            return;
        }
        std::string_view name = script_.substr(at_ + 1, close - at_ - 1);
        auto key = NamedKey(name);
        if (!key) {
            Fail("unknown key name \"{" + Shown(name) + "}\" in the key script");
            return;
        }
        result_.keys.push_back(*key);
        at_ = close + 1;
    }

    void ReadCharacter() {
        auto decoded = DecodeUtf8(script_.substr(at_));
        if (!decoded) {
            Fail("the key script is not valid UTF-8 at byte " + std::to_string(offset_ + at_ + 1));
            return;
        }
        auto byte = Cp437Byte(decoded->codePoint);
        if (!byte) {
            Fail("the key script's character " + HexCodePoint(decoded->codePoint) + " (\"" +
                 std::string(script_.substr(at_, decoded->length)) + "\") has no code page 437 key");
            return;
        }
        result_.keys.push_back(CharacterKey(*byte));
        at_ += decoded->length;
    }

    void Fail(std::string message) { result_.error = std::move(message); }

    std::string_view script_;
    std::size_t offset_;
    std::size_t at_ = 0;
    KeyScript result_;
};

}  // namespace

std::optional<Key> NamedKey(std::string_view name) {
    for (const auto& entry : NamedKeys)
        if (SameDosName(entry.name, name)) return entry.key;
    if (auto key = FunctionKey(name)) return key;
    if (auto key = ControlLetter(name)) return key;
    return CodedKey(name);
}

Key CharacterKey(std::uint8_t character) {
    return {character, character < pc::TypedScanCodes.size() ? pc::TypedScanCodes[character] : std::uint8_t{0}};
}

KeyScript ParseKeyScript(std::string_view script) { return ScriptReader(script).Read(); }

bool KeyScriptStream::ReadLine() {
    if (!error_.empty()) return false;
    offset_ += read_;
    if (!std::getline(in_, line_)) return false;
    read_ = line_.size() + (in_.eof() ? 0 : 1);  // the line break, unless the script ended
    KeyScript parsed = ScriptReader(line_, offset_).Read();
    error_ = std::move(parsed.error);
    keys_ = std::move(parsed.keys);
    next_ = 0;
    return error_.empty();
}

std::optional<Key> KeyScriptStream::Next() {
    while (next_ == keys_.size()) {
        if (!ReadLine()) return std::nullopt;
    }
    return keys_[next_++];
}

std::optional<std::string> Utf8ToCp437(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        auto decoded = DecodeUtf8(text.substr(at));
        if (!decoded) return std::nullopt;
        auto byte = Cp437Byte(decoded->codePoint);
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
        at += decoded->length;
    }
    return bytes;
}

}  // namespace zu::machine
