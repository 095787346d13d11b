#include "shell/learning/ShellConsole.hpp"

#include "shell/line/CharacterCells.hpp"
#include "text/Utf8.hpp"

namespace zu::shell {

namespace {
constexpr unsigned char DoubleLine = 205;
constexpr unsigned char DeleteByte = 127;
constexpr std::string_view DoubleLineUtf8 = "\xe2\x95\x90";  // U+2550
}  // namespace

void ShellConsole::WriteChar(std::uint8_t character) {
    char c = static_cast<char>(character);
    WriteText(std::string_view(&c, 1));
}

// A 205 that leads a UTF-8 sequence is the word's, not a header's. zu's
// own messages use no control bytes but their line ends.
void ShellConsole::WriteText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool lone = i + 1 == text.size() || !IsUtf8Continuation(text[i + 1]);
        if (c == DoubleLine && lone) {
            out_.append(DoubleLineUtf8);
        } else if (IsControlByte(text[i]) && c != '\r' && c != '\n') {
            // A stored word's control bytes are shown as the line editor
            // shows them, never run by the terminal (a title, a clear).
            out_.push_back('^');
            out_.push_back(c == DeleteByte ? '?' : static_cast<char>(c + '@'));
        } else {
            out_.push_back(text[i]);
        }
    }
}

std::string ShellConsole::Take() {
    std::string taken;
    taken.swap(out_);
    return taken;
}

}  // namespace zu::shell
