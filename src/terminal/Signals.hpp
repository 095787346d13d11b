#pragma once
// Signals while zu owns the terminal. A resize (or SIGCONT), or a request to
// end (SIGTERM, SIGHUP, SIGINT, SIGQUIT) is noted and wakes the input wait
// through a pipe, so the terminal is given back on the ordinary path. A crash
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), or a second request to end
// (a SIGHUP after the first is not one: a closed terminal sends several),
// gives the terminal back from the handler itself with async-signal-safe
// calls only: the saved reset bytes and the saved terminal modes, and the
// temporary files it was told of are unlinked, their folder removed. A stop
// from outside (SIGTSTP) gives the terminal back the same way while zu is
// stopped; SIGCONT is noted for zu to take the terminal again.
//
// SIGTERM and SIGHUP end zu the way EXIT does, keeping what it learnt;
// SIGINT and SIGQUIT end it at once. Without a terminal only the first two
// are caught, to be acted on at zu's next key. A host of child programs can
// have the end of a child (SIGCHLD) noted and woken on as well.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <termios.h>

namespace zu::terminal {

// Whether an end signal asks zu to keep its work on the way out.
bool KeepsWorkOnEnd(int sig);

class SignalGuard {
public:
    enum class Guarding { Terminal, EndsOnly };
    // Installs the handlers. The handlers' state is process-wide: one guard
    // at a time.
    explicit SignalGuard(Guarding guarding = Guarding::Terminal);
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // What a handler writes to terminalFd, and the modes it sets (if any), to
    // give the terminal back. Bytes beyond the buffer's room are dropped.
    void SetReset(int terminalFd, const std::optional<termios>& modes, std::string_view bytes);
    // Temporary files a crash (or a second request to end) removes from the
    // handler, then their folder; nothing is removed where a path is too long
    // for the room the handler has. The ordinary way out removes them itself.
    void SetTemporaryFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder);
    // Notes the end of a child (not its stops) from now on, until the guard goes.
    void WatchChildren();

    int WakeFd() const;  // readable when a signal was noted
    void ClearWake();
    bool TakeResize();
    bool TakeContinued();    // zu went on after a stop
    bool TakeChildEnded();   // a child ended (or several did) since the last call
    int PendingEnd() const;  // the signal that asks zu to end, or 0

    // Gives every signal still handled by zu its previous handling back (one
    // that another handler replaced since keeps that one), then delivers sig with
    // it (so a SIGTERM ends zu as SIGTERM does); exits if the process lives on.
    [[noreturn]] void Deliver(int sig);
};

}  // namespace zu::terminal
