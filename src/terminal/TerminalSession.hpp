#pragma once
// One ncurses screen on a terminal: its modes (raw, no echo, keypad, short
// Esc delay), key bindings, renderer and reader, and the way back to the
// terminal as it was.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <termios.h>

#include "terminal/KeyBindings.hpp"
#include "terminal/KeyReader.hpp"
#include "terminal/Renderer.hpp"

namespace zu::terminal {

class TerminalSession {
public:
    // Takes over the terminal behind the two files; termName null means $TERM.
    // None when ncurses cannot start on it.
    static std::unique_ptr<TerminalSession> Open(const char* termName, FILE* output, FILE* input);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    Renderer& Screen() { return *renderer_; }
    KeyReader& Reader() { return reader_; }
    int InputFd() const { return inputFd_; }
    int OutputFd() const { return outputFd_; }

    // The terminal's modes before zu took it, and the bytes that undo what
    // ncurses and zu set up: for giving the terminal back from a signal handler.
    const std::optional<termios>& SavedModes() const { return savedModes_; }
    const std::string& ResetBytes() const { return resetBytes_; }

    // Reads the terminal's size and tells ncurses and the renderer, which
    // draws everything afresh (also after zu was in the background).
    void Resize();
    // Gives the terminal back (idempotent): visible cursor in the user's own
    // shape, the user's screen and modes.
    void Close();

private:
    TerminalSession(SCREEN* s, FILE* output, FILE* input, std::optional<termios> saved);
    void Configure();
    std::string BuildResetBytes() const;

    SCREEN* screen_;
    int outputFd_;
    int inputFd_;
    std::optional<termios> savedModes_;
    CursorShapes shapes_;
    KeyBindings bindings_;
    KeyReader reader_{bindings_};
    std::unique_ptr<Renderer> renderer_;
    std::string resetBytes_;
    bool closed_ = false;
};

}  // namespace zu::terminal
