/*
 * Translates keys two ways: ForEditor turns one into an edit command, a control byte or a typed
 * character, and AppendTerminalBytes turns one into the bytes a terminal would send.
 * ParseShellKeyScript makes such keys from a text script. A ShellKey carries a PC key and a
 * Unicode character; where the character is 0, CharacterOf derives one from the PC key.
 */
#include "shell/line/ShellKeys.hpp"

#include "machine/Cp437.hpp"
#include "machine/KeyScript.hpp"
#include "terminal/KeyTable.hpp"
#include "text/ControlCharacters.hpp"
#include "text/Utf8.hpp"

namespace zu::shell {

namespace {
constexpr std::uint8_t LetterScanC = 46, LetterScanD = 32, LetterScanZ = 44;
constexpr char Delete = 127;

// Both the character and the scan code must match, so another key that yields the same byte is not
// taken for a control key.
bool IsControlKey(machine::Key key) {
    return (key.character == control::CtrlC && key.scanCode == LetterScanC) ||
           (key.character == control::CtrlD && key.scanCode == LetterScanD) ||
           (key.character == control::CtrlZ && key.scanCode == LetterScanZ);
}

// The character a PC key types, for keys that came without one.
char32_t CharacterOf(machine::Key key) {
    if (key.character == 0) return 0;
    // Control codes stand for themselves; the code page table would turn 3 into a heart.
    return key.character < 0x20 ? key.character : machine::Cp437ToUnicode[key.character];
}

const char* SequenceFor(machine::Key key) {
    for (const terminal::SequenceKey& k : terminal::XtermSequences)
        if (k.key == key) return k.sequence.data();
    for (const terminal::ModifiedKey& k : terminal::ModifiedKeys)
        if (k.key == key) return k.xtermSequence;
    // A key found in neither table has no sequence, and AppendTerminalBytes then adds nothing for
    // it.
    return nullptr;
}

// No edit command is bound to a printable character: each types itself,
// without a walk through the bindings at every key.
constexpr bool PrintableUnbound() {
    for (const KeyBinding& binding : EditKeyBindings)
        if (binding.character >= FirstPrintable) return false;
    return true;
}
static_assert(PrintableUnbound());
}  // namespace

EditorKey ForEditor(const ShellKey& key) {
    EditorKey e;
    if (IsControlKey(key.key)) {
        e.controlByte = key.key.character;
        return e;
    }
    // An empty PC key with a character is text that code page 437 lacks, such as a Cyrillic
    // letter, so no binding is looked up.
    if (key.key == machine::Key{} && key.character >= 0x20) {
        e.command = EditCommand::TypeCharacter;
        e.character = key.character;
        return e;
    }
    // Skipping the bindings for printable characters is sound only while PrintableUnbound holds,
    // which the static_assert checks.
    e.command = key.key.character >= FirstPrintable ? EditCommand::TypeCharacter
                                                    : CommandForKey(key.key.character, key.key.scanCode);
    if (e.command == EditCommand::TypeCharacter)
        e.character = key.character != 0 ? key.character : CharacterOf(key.key);
    if (e.command == EditCommand::RecallMacro) e.macroNumber = MacroNumberForScanCode(key.key.scanCode);
    return e;
}

void AppendTerminalBytes(const ShellKey& key, std::string& out) {
    // The Backspace key goes out as 127. An 8 from any other key fails the scan code test and goes
    // on as a character.
    if (key.key.character == 8 && key.key.scanCode == terminal::scan::Backspace) {
        out.push_back(Delete);
        return;
    }
    char32_t character = key.character != 0 ? key.character : CharacterOf(key.key);
    if (character != 0) {
        AppendUtf8(out, character);
        return;
    }
    if (const char* sequence = SequenceFor(key.key)) out += sequence;
}

namespace {
ShellKey TypedCharacter(char32_t cp) {
    // Control codes keep their value as the key's byte; a character without a code page byte gets
    // the empty key.
    auto byte = cp < 0x20 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(cp)) : machine::UnicodeToCp437(cp);
    return {byte ? machine::CharacterKey(*byte) : machine::Key{}, cp};
}
}  // namespace

// Any error empties the key list, so a caller never gets half a script. Line breaks between keys
// are skipped.
ShellKeyScript ParseShellKeyScript(std::string_view script) {
    ShellKeyScript result;
    for (std::size_t at = 0; at < script.size();) {
        char c = script[at];
        if (c == '\n' || c == '\r') {
            ++at;
        } else if (script.substr(at, 3) == "{{}") {
            // Tested before the general brace case, which would otherwise look for a key named
            // "{".
            result.keys.push_back(TypedCharacter('{'));
            at += 3;
        } else if (c == '{') {
            auto close = script.find('}', at + 1);
            // An unclosed brace gives an empty name here and is then treated as an unknown key.
            std::string_view name = script.substr(at + 1, close == std::string_view::npos ? 0 : close - at - 1);
            auto key = close == std::string_view::npos ? std::nullopt : machine::NamedKey(name);
            if (!key) {
                // The virtual PC's parser words the message.
                result.error =
                    machine::ParseKeyScript(
                        script.substr(at, close == std::string_view::npos ? std::string_view::npos : close - at + 1))
                        .error;
                result.keys.clear();
                return result;
            }
            result.keys.push_back({*key, CharacterOf(*key)});
            at = close + 1;
        } else {
            auto decoded = zu::DecodeUtf8(script.substr(at));
            if (!decoded) {
                // The position is counted from 1.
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
