#pragma once
// Signals while zu owns the terminal. A resize (or SIGCONT), or a request to
// end (SIGTERM, SIGHUP, SIGINT, SIGQUIT) is noted and wakes the input wait
// through a pipe, so the terminal is given back on the ordinary path. A crash
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), or a second request to end,
// gives the terminal back from the handler itself with async-signal-safe
// calls only: the saved reset bytes and the saved terminal modes. A stop
// from outside (SIGTSTP) gives the terminal back the same way while zu is
// stopped; SIGCONT is noted for zu to take the terminal again.
#include <optional>
#include <string_view>

#include <termios.h>

namespace zu::terminal {

class SignalGuard {
public:
    // Installs the handlers.
    SignalGuard();
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // What a handler writes to terminalFd, and the modes it sets (if any), to
    // give the terminal back. Bytes beyond the buffer's room are dropped.
    void SetReset(int terminalFd, const std::optional<termios>& modes, std::string_view bytes);

    int WakeFd() const;   // readable when a signal was noted
    void ClearWake() const;
    bool TakeResize() const;
    bool TakeContinued() const;  // zu went on after a stop
    int PendingEnd() const;  // the signal that asks zu to end, or 0

    // Gives every signal its previous handling back, then delivers sig with
    // it (so a SIGTERM ends zu as SIGTERM does); exits if the process lives on.
    [[noreturn]] void Deliver(int sig);
};

}  // namespace zu::terminal
