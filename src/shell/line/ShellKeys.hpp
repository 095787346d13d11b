#pragma once
// A key in front of a shell: the PC key (for the edit-command table) and the
// Unicode character it types, which may be one code page 437 lacks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditCommand.hpp"
#include "machine/KeyQueue.hpp"

namespace zu::shell {

struct ShellKey {
    machine::Key key;        // {0, 0} for a character code page 437 lacks
    char32_t character = 0;  // the character typed; 0 for keys that type none
};

struct EditorKey {
    EditCommand command = EditCommand::None;
    char32_t character = 0;        // for TypeCharacter
    std::uint8_t macroNumber = 0;  // for RecallMacro
    std::uint8_t controlByte = 0;  // Ctrl-C, Ctrl-D, Ctrl-Z: for LineEditor::ApplyControl instead
};

// The key by the edit commands' bindings alone; KeyCommands adds the
// session's own keys over them.
EditorKey ForEditor(const ShellKey& key);

// The bytes a terminal sends for the key (xterm's sequences), for keys typed
// from a script at a program that reads its terminal itself.
void AppendTerminalBytes(const ShellKey& key, std::string& out);

// A key script of a headless shell run, in the notation of the virtual PC's:
// text types itself (any Unicode character), {Name} a named key, {{} a "{".
struct ShellKeyScript {
    std::vector<ShellKey> keys;
    std::string error;  // empty when the whole script was understood
};
ShellKeyScript ParseShellKeyScript(std::string_view script);

}  // namespace zu::shell
