#pragma once
// zu's hold on a terminal: its terminfo entry, its modes (raw, no echo, no
// newline translation), the keypad and alternate screen, the renderer and
// the key reader, and the way back to the terminal as it was.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <termios.h>

#include "terminal/KeyReader.hpp"
#include "terminal/Renderer.hpp"

namespace zu::terminal {

class OwnedTerminal {
public:
    // Takes over the terminal behind the two files; termName null means $TERM.
    // None when the terminal has no terminfo entry, or one without cursor moves.
    static std::unique_ptr<OwnedTerminal> Open(const char* termName, FILE* output, FILE* input);
    ~OwnedTerminal();
    OwnedTerminal(const OwnedTerminal&) = delete;
    OwnedTerminal& operator=(const OwnedTerminal&) = delete;

    Renderer& Screen() { return *renderer_; }
    KeyReader& Reader() { return *reader_; }
    int InputFd() const { return inputFd_; }
    int OutputFd() const { return outputFd_; }

    // The terminal's modes before zu took it, and the bytes that undo what zu
    // set up: for giving the terminal back from a signal handler.
    const std::optional<termios>& SavedModes() const { return savedModes_; }
    const std::string& ResetBytes() const { return resetBytes_; }

    // Reads the terminal's size and tells the renderer, which draws
    // everything afresh.
    void Resize();
    // After a stop: zu's modes and alternate screen again (the redraw comes
    // with the resize the signal guard notes as well). In the background zu
    // stops (SIGTTOU) until it is brought to the foreground.
    void TakeAgain();
    // Gives the terminal back (idempotent): visible cursor in the user's own
    // shape, the user's screen and modes.
    void Close();

private:
    OwnedTerminal(FILE* output, FILE* input, std::optional<termios> saved);
    void Configure(const char* termName);
    void EnterRawModes() const;
    std::string BuildResetBytes() const;

    int outputFd_;
    int inputFd_;
    std::optional<termios> savedModes_;
    CursorShapes shapes_;
    std::unique_ptr<KeyReader> reader_;
    std::unique_ptr<Renderer> renderer_;
    std::string enterBytes_;  // alternate screen and keypad on
    std::string leaveBytes_;  // keypad and alternate screen off
    std::string resetBytes_;
    bool closed_ = false;
};

}  // namespace zu::terminal
