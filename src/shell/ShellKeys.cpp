#include "shell/ShellKeys.hpp"

#include "machine/Cp437.hpp"
#include "machine/KeyScript.hpp"
#include "terminal/KeyTable.hpp"

namespace zu::shell {

namespace {
constexpr std::uint8_t LetterScanC = 46, LetterScanD = 32, LetterScanZ = 44;
constexpr char Delete = 127;

// Character and scan code must both match, so another key that yields character 3 is not taken for
// Ctrl-C.
bool IsControlKey(machine::Key key) {
    return (key.character == control::CtrlC && key.scanCode == LetterScanC) ||
           (key.character == control::CtrlD && key.scanCode == LetterScanD) ||
           (key.character == control::CtrlZ && key.scanCode == LetterScanZ);
}

// The character a PC key types, for keys that came without one.
char32_t CharacterOf(machine::Key key) {
    if (key.character == 0) return 0;
    // Codes below 0x20 stay control characters, so 13 gives U+000D; the others go through the code
    // page table.
    return key.character < 0x20 ? key.character : machine::Cp437ToUnicode[key.character];
}

const char* SequenceFor(machine::Key key) {
    // The plain table is searched first, so its sequence wins for a key found in both.
    for (const terminal::SequenceKey& k : terminal::XtermSequences)
        if (k.key == key) return k.sequence.data();
    for (const terminal::ModifiedKey& k : terminal::ModifiedKeys)
        if (k.key == key) return k.xtermSequence;
    return nullptr;
}
}  // namespace

EditorKey ForEditor(const ShellKey& key) {
    EditorKey e;
    if (IsControlKey(key.key)) {
        e.controlByte = key.key.character;
        return e;
    }
    if (key.key == machine::Key{} && key.character >= 0x20) {
        e.command = EditCommand::TypeCharacter;
        e.character = key.character;
        return e;
    }
    e.command = CommandForKey(key.key.character, key.key.scanCode);
    if (e.command == EditCommand::TypeCharacter) e.character = key.character != 0 ? key.character : CharacterOf(key.key);
    if (e.command == EditCommand::RecallMacro) e.macroNumber = MacroNumberForScanCode(key.key.scanCode);
    return e;
}

void AppendUtf8(char32_t cp, std::string& out) {
    auto put = [&](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

void AppendTerminalBytes(const ShellKey& key, std::string& out) {
    if (key.key.character == 8 && key.key.scanCode == terminal::scan::Backspace) {
        out.push_back(Delete);
        return;
    }
    char32_t character = key.character != 0 ? key.character : CharacterOf(key.key);
    if (character != 0) {
        AppendUtf8(character, out);
        return;
    }
    if (const char* sequence = SequenceFor(key.key)) out += sequence;
}

namespace {
struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

std::optional<Decoded> DecodeUtf8(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return std::nullopt;
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

ShellKey TypedCharacter(char32_t cp) {
    // Control characters keep their value as the PC byte, so a tab becomes 9 without a code page
    // lookup. If the code page has no byte, the key stays empty and cp alone carries the
    // character.
    auto byte = cp < 0x20 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(cp)) : machine::UnicodeToCp437(cp);
    return {byte ? machine::CharacterKey(*byte) : machine::Key{}, cp};
}
}  // namespace

ShellKeyScript ParseShellKeyScript(std::string_view script) {
    ShellKeyScript result;
    for (std::size_t at = 0; at < script.size();) {
        char c = script[at];
        if (c == '\n' || c == '\r') {
            ++at;
        } else if (script.substr(at, 3) == "{{}") {
            result.keys.push_back(TypedCharacter('{'));
            at += 3;
        } else if (c == '{') {
            auto close = script.find('}', at + 1);
            std::string_view name = script.substr(at + 1, close == std::string_view::npos ? 0 : close - at - 1);
            auto key = close == std::string_view::npos ? std::nullopt : machine::NamedKey(name);
            if (!key) {
                // The virtual PC's parser words the message.
                result.error = machine::ParseKeyScript(script.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at + 1)).error;
                result.keys.clear();
                return result;
            }
            result.keys.push_back({*key, CharacterOf(*key)});
            at = close + 1;
        } else {
            auto decoded = DecodeUtf8(script.substr(at));
            if (!decoded) {
                result.error = "the key script is not valid UTF-8 at byte " + std::to_string(at + 1);
                result.keys.clear();
                return result;
            }
            result.keys.push_back(TypedCharacter(decoded->codePoint));
            at += decoded->length;
        }
    }
    return result;
}

}  // namespace zu::shell
