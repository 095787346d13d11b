// Any bytes as a key script: parsing never crashes and gives the same result
// each time; a failure leaves no keys and says why; the keys of a success come
// back unchanged when written again as coded keys or as the characters and
// names they stand for; plain text agrees with the UTF-8 conversion.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzKit.hpp"
#include "machine/Cp437.hpp"
#include "machine/KeyScript.hpp"
#include "text/Utf8.hpp"

namespace {

using namespace zu::machine;
using zu::fuzz::Require;

constexpr char HexDigits[] = "0123456789ABCDEF";

std::string CodedKey(Key key) {
    std::string s = "{0x";
    s += HexDigits[key.character >> 4];
    s += HexDigits[key.character & 0xF];
    s += ":0x";
    s += HexDigits[key.scanCode >> 4];
    s += HexDigits[key.scanCode & 0xF];
    s += '}';
    return s;
}

// The key as a user would write it: its character when it types one plainly,
// else its coded form. Line breaks are no keys in a script, and "{" is "{{}".
std::string NaturalKey(Key key) {
    std::uint8_t c = key.character;
    if (!(key == CharacterKey(c)) || c == '\n' || c == '\r') return CodedKey(key);
    if (c == '{') return "{{}";
    std::string s;
    zu::AppendUtf8(s, c < 0x20 ? char32_t{c} : Cp437ToUnicode[c]);
    return s;
}

bool SameScript(const KeyScript& a, const KeyScript& b) { return a.keys == b.keys && a.error == b.error; }

void CheckRewritten(const std::vector<Key>& keys, std::string (*write)(Key)) {
    std::string script;
    for (Key k : keys) script += write(k);
    KeyScript again = ParseKeyScript(script);
    Require(again.Ok(), "a rewritten script parses");
    Require(again.keys == keys, "a rewritten script gives the same keys");
}

void CheckPlainText(std::string_view text, const KeyScript& parsed) {
    if (text.find_first_of("{\r\n") != std::string_view::npos) return;
    auto bytes = Utf8ToCp437(text);
    Require(bytes.has_value() == parsed.Ok(), "plain text parses exactly when it converts");
    if (!bytes) return;
    Require(bytes->size() == parsed.keys.size(), "one key per character");
    for (std::size_t i = 0; i < bytes->size(); ++i)
        Require(parsed.keys[i] == CharacterKey(static_cast<std::uint8_t>((*bytes)[i])), "each character types its key");
}

std::string SwapCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
}

// The same bytes as the name inside braces.
void CheckName(std::string_view name) {
    auto key = NamedKey(name);
    Require(key == NamedKey(SwapCase(name)), "key names ignore case");
    if (name.find('}') != std::string_view::npos || name == "{") return;
    KeyScript braced = ParseKeyScript("{" + std::string(name) + "}");
    Require(braced.Ok() == key.has_value(), "a braced name parses exactly when it names a key");
    if (key) Require(braced.keys.size() == 1 && braced.keys[0] == *key, "a braced name types its key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    KeyScript first = ParseKeyScript(text);
    Require(SameScript(first, ParseKeyScript(text)), "parsing is deterministic");
    if (!first.Ok()) {
        Require(first.keys.empty(), "a failed script gives no keys");
    } else {
        Require(first.keys.size() <= size, "every key takes at least one byte");
        CheckRewritten(first.keys, CodedKey);
        CheckRewritten(first.keys, NaturalKey);
    }
    CheckPlainText(text, first);
    CheckName(text);
    return 0;
}
