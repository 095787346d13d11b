/*
 * Keeps the UTF-8 text of the line being typed and queues the terminal bytes that echo it. After
 * Start, keys come in through Apply, control characters through ApplyControl and pasted text
 * through Paste, and TakeOutput collects the echo. drawn_ counts characters on screen, not bytes,
 * and erasing depends on it.
 */
#pragma once
// Stand-in: appends and deletes at the end of the line only.
#include <cstdint>
#include <string>
#include <string_view>
#include "editor/EditCommand.hpp"
#include "screen/ScreenModel.hpp"
#include "shell/ShellHistory.hpp"
namespace zu::shell {
struct MacroTexts { std::string_view Macro(int) const { return {}; } };
class LineEditor {
public:
    enum class Outcome : std::uint8_t { Editing, Submitted, SwitchToPlain, Interrupted, EndOfFile };
    // Both are kept as references, so they must outlive the editor.
    LineEditor(ShellHistory& history, const MacroTexts& macros) : history_(history), macros_(macros) {}
    void Start(screen::Position start, int rows, int columns, std::size_t maxBytes = 4094) {
        start_ = start; rows_ = rows; columns_ = columns; max_ = maxBytes; text_.clear(); drawn_ = 0;
    }
    Outcome Apply(EditCommand command, char32_t character, std::uint8_t) {
        switch (command) {
        case EditCommand::TypeCharacter: Type(character); return Outcome::Editing;
        case EditCommand::DeleteBeforeCursor:
            // Continuation bytes go first, then the lead byte: for C3 A9 the loop drops A9 and the
            // last pop_back drops C3. The screen loses one character, so one "\b \b" is enough.
            if (!text_.empty()) { while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back(); text_.pop_back(); out_ += "\b \b"; --drawn_; }
            return Outcome::Editing;
        case EditCommand::ClearLine: EraseDrawn(out_); text_.clear(); return Outcome::Editing;
        // The text stays readable through Text() until Start clears it. Empty lines are added as
        // well.
        case EditCommand::Submit: history_.Add(text_); return Outcome::Submitted;
        case EditCommand::SwitchToPlain: return Outcome::SwitchToPlain;
        default: return Outcome::Editing;
        }
    }
    Outcome ApplyControl(std::uint8_t c) {
        if (c == 3) return Outcome::Interrupted;
        // Ctrl+D ends the input only on an empty line; with text present it changes nothing.
        if (c == 4 && text_.empty()) return Outcome::EndOfFile;
        return Outcome::Editing;
    }
    void Paste(std::string_view utf8) { for (char c : utf8) { text_.push_back(c); out_.push_back(c); if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++drawn_; } }
    void TakeOutput(std::string& out) { out += out_; out_.clear(); }
    // Steps back over the drawn characters and clears to the row's end. text_ is kept, so RedrawAt
    // can show the line again.
    void EraseDrawn(std::string& out) { for (int i = 0; i < drawn_; ++i) out += "\b"; out += "\x1b[K"; drawn_ = 0; }
    // Writes no cursor movement, so the cursor must already be at start.
    void RedrawAt(screen::Position start, std::string& out) { start_ = start; out += text_; drawn_ = Count(); }
    void Resize(int rows, int columns) { rows_ = rows; columns_ = columns; }
    std::string_view Text() const { return text_; }
    bool InsertMode() const { return true; }
private:
    // Skips continuation bytes: 61 C3 A9 is three bytes but counts as 2.
    int Count() const { int n = 0; for (char c : text_) if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n; return n; }
    void Type(char32_t cp) {
        std::string s;
        if (cp < 0x80) s.push_back(static_cast<char>(cp));
        else if (cp < 0x800) { s.push_back(static_cast<char>(0xC0 | (cp >> 6))); s.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) { s.push_back(static_cast<char>(0xE0 | (cp >> 12))); s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F))); s.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
        // The limit is in bytes and a character goes in whole or not at all: at 4093 of 4094 bytes
        // a two-byte character is dropped, but a one-byte one still fits.
        if (text_.size() + s.size() > max_) return;
        text_ += s; out_ += s; ++drawn_;
    }
    ShellHistory& history_;
    const MacroTexts& macros_;
    screen::Position start_;
    int rows_ = 0, columns_ = 0;
    std::size_t max_ = 4094;
    std::string text_, out_;
    int drawn_ = 0;
};
}  // namespace zu::shell
