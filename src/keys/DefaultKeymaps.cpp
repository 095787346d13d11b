/*
 * Builds the three starting keymaps from constant tables. DefaultKeymaps runs BindDefaults once
 * per map, which lays down bindings in layers: capital Meta keys for emacs, then the terminal's
 * own keys, then the prompt keys and the map's own table. The order matters, since a later layer
 * is meant to win where two spell the same bytes. The tables write keys in readline's notation,
 * which is parsed as they are bound, and the accessors give out views of the same tables.
 */
#include "keys/DefaultKeymaps.hpp"

#include "keys/KeyNotation.hpp"

namespace zu::keys {

namespace {

using C = Command;

// Keys every map of zu has: the signals at the prompt, the plain input, and
// the start of a paste, so that no pasted byte is taken for a key.
constexpr DefaultBinding PromptBindings[] = {
    {"\\e[200~", C::BracketedPasteBegin},
    {"\\C-c", C::Interrupt},
    {"\\C-z", C::Suspend},
    {"\\C-\\\\", C::ZuPlainInput},
};

// Several entries are keys under their control-character names: C-i is Tab, C-m is Enter and C-j
// is a line feed. C-h and C-? both delete backward because terminals differ in which one Backspace
// sends.
constexpr DefaultBinding EmacsBindings[] = {
    {"\\C-a", C::BeginningOfLine},
    {"\\C-b", C::BackwardChar},
    {"\\C-d", C::EndOfFile},
    {"\\C-e", C::EndOfLine},
    {"\\C-f", C::ForwardChar},
    {"\\C-g", C::Abort},
    {"\\C-h", C::BackwardDeleteChar},
    {"\\C-i", C::Complete},
    {"\\C-j", C::AcceptLine},
    {"\\C-k", C::KillLine},
    {"\\C-l", C::ClearScreen},
    {"\\C-m", C::AcceptLine},
    {"\\C-n", C::NextHistory},
    {"\\C-p", C::PreviousHistory},
    {"\\C-q", C::QuotedInsert},
    {"\\C-r", C::ReverseSearchHistory},
    {"\\C-s", C::ForwardSearchHistory},
    {"\\C-t", C::TransposeChars},
    {"\\C-u", C::UnixLineDiscard},
    {"\\C-v", C::QuotedInsert},
    {"\\C-w", C::UnixWordRubout},
    {"\\C-y", C::Yank},
    {"\\C-_", C::Undo},
    {"\\C-?", C::BackwardDeleteChar},
    {"\\C-x\\C-e", C::EditAndExecuteCommand},
    {"\\C-x\\C-r", C::ReReadInitFile},
    {"\\C-x\\C-u", C::Undo},
    {"\\M-b", C::BackwardWord},
    {"\\M-c", C::CapitalizeWord},
    {"\\M-d", C::KillWord},
    {"\\M-f", C::ForwardWord},
    {"\\M-l", C::DowncaseWord},
    {"\\M-r", C::RevertLine},
    {"\\M-t", C::TransposeWords},
    {"\\M-u", C::UpcaseWord},
    {"\\M-y", C::YankPop},
    {"\\M-.", C::YankLastArg},
    {"\\M-_", C::YankLastArg},
    {"\\M-<", C::BeginningOfHistory},
    {"\\M->", C::EndOfHistory},
    {"\\M-?", C::PossibleCompletions},
    {"\\M-=", C::PossibleCompletions},
    {"\\M-\\C-?", C::BackwardKillWord},
    {"\\M-\\C-h", C::BackwardKillWord},
    {"\\M-\\C-y", C::YankNthArg},
    {"\\M-\\C-r", C::RevertLine},
    {"\\M-\\C-j", C::ViEditingMode},
};

// Esc is a whole binding here and also the first byte of the arrow and function keys, such as Esc
// [ A for Up, so whoever reads keys has to tell the two apart.
constexpr DefaultBinding ViInsertBindings[] = {
    {"\\C-d", C::EndOfFile},
    {"\\C-h", C::BackwardDeleteChar},
    {"\\C-i", C::Complete},
    {"\\C-j", C::AcceptLine},
    {"\\C-l", C::ClearScreen},
    {"\\C-m", C::AcceptLine},
    {"\\C-r", C::ReverseSearchHistory},
    {"\\C-s", C::ForwardSearchHistory},
    {"\\C-t", C::TransposeChars},
    {"\\C-u", C::UnixLineDiscard},
    {"\\C-v", C::QuotedInsert},
    {"\\C-w", C::UnixWordRubout},
    {"\\C-y", C::Yank},
    {"\\C-_", C::Undo},
    {"\\C-?", C::BackwardDeleteChar},
    {"\\e", C::ViMovementMode},
};

// Every printable key of vi's command map goes to the vi interpreter.
constexpr DefaultBinding ViCommandBindings[] = {
    {"\\C-d", C::EndOfFile},
    {"\\C-h", C::BackwardChar},
    {"\\C-i", C::Complete},
    {"\\C-j", C::AcceptLine},
    {"\\C-l", C::ClearScreen},
    {"\\C-m", C::AcceptLine},
    {"\\C-n", C::NextHistory},
    {"\\C-p", C::PreviousHistory},
    {"\\C-r", C::ReverseSearchHistory},
    {"\\C-s", C::ForwardSearchHistory},
    {"\\C-u", C::UnixLineDiscard},
    {"\\C-w", C::UnixWordRubout},
    {"\\C-_", C::Undo},
    {"\\C-?", C::BackwardChar},
    {"\\M-\\C-j", C::EmacsEditingMode},
    {"\\e", C::ViCommandKey},  // cancels a half-typed command, and swallows no key after it
};

// readline's tables, with zu's keys (F1-F10 below, the prompt's above) beside them.
static_assert(std::size(PromptBindings) == 4 && std::size(EmacsBindings) == 47 &&
              std::size(ViInsertBindings) == 16 && std::size(ViCommandBindings) == 16);

// Bound alike in all three maps, so the arrows and F1-F10 work in vi's modes as they do in emacs.
constexpr DefaultKeyBinding TerminalBindings[] = {
    {TerminalKey::Up, C::PreviousHistory},
    {TerminalKey::Down, C::NextHistory},
    {TerminalKey::Right, C::ForwardChar},
    {TerminalKey::Left, C::BackwardChar},
    {TerminalKey::Home, C::BeginningOfLine},
    {TerminalKey::End, C::EndOfLine},
    {TerminalKey::Insert, C::OverwriteMode},
    {TerminalKey::Delete, C::DeleteChar},
    {TerminalKey::CtrlLeft, C::BackwardWord},
    {TerminalKey::CtrlRight, C::ForwardWord},
    {TerminalKey::F1, C::ZuMacro1},
    {TerminalKey::F2, C::ZuMacro2},
    {TerminalKey::F3, C::ZuMacro3},
    {TerminalKey::F4, C::ZuMacro4},
    {TerminalKey::F5, C::ZuMacro5},
    {TerminalKey::F6, C::ZuMacro6},
    {TerminalKey::F7, C::ZuMacro7},
    {TerminalKey::F8, C::ZuMacro8},
    {TerminalKey::F9, C::ZuMacro9},
    {TerminalKey::F10, C::ZuMacro10},
};
// Checks the number of rows only; a key listed twice in place of another would still pass.
static_assert(std::size(TerminalBindings) == TerminalKeyCount);

// readline's emacs map sends Meta and a capital letter to the small one's binding.
void BindCapitalMetaKeys(Keymap& keymap) {
    // Covers 26 sequences, Esc A to Esc Z. Esc O is thus bound while also beginning
    // application-mode keys such as Esc O A, so a reader of keys must allow for a longer match.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        keymap.Bind(std::string{Escape, letter}, Command::DoLowercaseVersion);
}

// Adds to the keymap it is given and returns nothing; the order of its steps decides which binding
// stands when sequences collide.
void BindDefaults(Keymap& keymap, KeymapName name, const TerminalKeySequences& terminal) {
    if (name == KeymapName::Emacs) BindCapitalMetaKeys(keymap);
    for (const DefaultKeyBinding& binding : TerminalBindings) {
        // Indexed by the enum's value, so TerminalKeySpellings must keep the order of TerminalKey.
        // A row out of place would give one key the sequences of another.
        const TerminalKeySpelling& spelling = TerminalKeySpellings[static_cast<std::size_t>(binding.key)];
        for (std::string_view keys : spelling.xterm) keymap.Bind(keys, binding.command);
        // The user's terminfo spelling comes on top of xterm's, not instead of it, so the usual
        // sequences are bound even when terminfo differs.
        keymap.Bind(terminal[static_cast<std::size_t>(binding.key)], binding.command);
    }
    // The map's own keys last: a terminal that spells a key as a control
    // character (kbs as ^H, kcub1 as ^H on some) does not take it over.
    for (auto table : {std::span<const DefaultBinding>(PromptBindings), DefaultBindings(name)})
        for (const DefaultBinding& binding : table)
            if (auto keys = ParseKeySequence(binding.keys)) keymap.Bind(*keys, binding.command);
}

}  // namespace

// The spans view tables with static storage, so callers may keep them for the life of the program.
std::span<const DefaultBinding> DefaultBindings(KeymapName keymap) {
    switch (keymap) {
    case KeymapName::ViInsert: return ViInsertBindings;
    case KeymapName::ViCommand: return ViCommandBindings;
    case KeymapName::Emacs: break;
    }
    // Reached for Emacs, and for a value outside the enum's three names as well.
    return EmacsBindings;
}

std::span<const DefaultKeyBinding> DefaultTerminalBindings() { return TerminalBindings; }

// The terminal's strings are read only during this call, while the maps are being filled.
Keymaps DefaultKeymaps(const TerminalKeySequences& terminal) {
    Keymaps keymaps;
    for (KeymapName name : {KeymapName::Emacs, KeymapName::ViInsert, KeymapName::ViCommand})
        BindDefaults(keymaps[name], name, terminal);
    return keymaps;
}

}  // namespace zu::keys
