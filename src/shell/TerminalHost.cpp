// The shell mode in the user's terminal: raw for the whole run and given back
// on every way out, no alternate screen (the user keeps the scrollback), one
// poll over the keys, the master and the signals.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/HistoryAndDictionary.hpp"
#include "shell/PtySession.hpp"
#include "shell/ShellRun.hpp"
#include "shell/pty/ShellLaunch.hpp"
#include "terminal/CursorShapes.hpp"
#include "terminal/KeyDecoder.hpp"
#include "terminal/RawModes.hpp"
#include "terminal/Signals.hpp"
#include "terminal/TerminfoEntry.hpp"
#include "terminal/WriteAll.hpp"

namespace zu::shell {

namespace {
constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;
constexpr std::size_t KeyReadSize = 4096;
constexpr int DrainAfterExitMs = 100;

PtySize TerminalSize() {
    winsize w{};
    if (ioctl(OutputFd, TIOCGWINSZ, &w) == 0 && w.ws_row > 0 && w.ws_col > 0) return {w.ws_row, w.ws_col};
    if (ioctl(InputFd, TIOCGWINSZ, &w) == 0 && w.ws_row > 0 && w.ws_col > 0) return {w.ws_row, w.ws_col};
    return {};
}

// Every byte as typed and every byte of output as sent: the program's own
// terminal (the slave) does the translating.
void EnterRawMode(const termios& saved) {
    termios raw = terminal::RawKeyModes(saved);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(InputFd, TCSADRAIN, &raw);
}

std::string ResetBytes(const terminal::CursorShapes& shapes) { return "\x1b[?2004l" + shapes.restore; }

// A shell that zu will not serve after all: its terminal hangs up, and it is
// ended and reaped.
void EndUnused(const SpawnedProgram& program) {
    close(program.master);
    close(program.slave);
    kill(program.pid, SIGKILL);
    while (waitpid(program.pid, nullptr, 0) < 0 && errno == EINTR) {}
}

class TerminalRun {
public:
    TerminalRun(PtySession& session, terminal::SignalGuard& guard, const termios& saved)
        : session_(session), guard_(guard), saved_(saved) {}

    // The program's status, or the signal that asks zu to end.
    int Loop();
    int EndSignal() const { return endSignal_; }
    // errno of a wait that cannot go on (poll itself failing), or 0.
    int WaitError() const { return waitError_; }

private:
    void Poll();
    void TakeKeys();
    void TakeSignals();

    PtySession& session_;
    terminal::SignalGuard& guard_;
    const termios& saved_;
    std::optional<int> status_;
    bool masterOpen_ = true;
    bool terminalOpen_ = true;
    int endSignal_ = 0;
    int waitError_ = 0;
};

int TerminalRun::Loop() {
    status_ = Reap(session_.Program());  // it may have ended before SIGCHLD was caught
    if (status_) session_.CloseSlave();
    while (endSignal_ == 0 && waitError_ == 0) {
        if (status_ && !masterOpen_) break;
        Poll();
        if (status_ && masterOpen_) {
            // Whatever the program wrote last is shown; then the run ends.
            pollfd fd{session_.Master(), POLLIN, 0};
            while (masterOpen_ && poll(&fd, 1, DrainAfterExitMs) > 0) masterOpen_ = session_.ReadOutput(Clock::now());
            masterOpen_ = false;
        }
    }
    return status_.value_or(0);
}

void TerminalRun::Poll() {
    pollfd fds[3] = {
        {terminalOpen_ ? InputFd : -1, POLLIN, 0},
        {masterOpen_ ? session_.Master() : -1, static_cast<short>(POLLIN | (session_.WaitsToWrite() ? POLLOUT : 0)), 0},
        {guard_.WakeFd(), POLLIN, 0},
    };
    int ready = poll(fds, 3, session_.TimeoutMs(Clock::now()));
    Clock::time_point now = Clock::now();
    if (ready < 0) {
        if (WaitFailsForGood(errno)) waitError_ = errno;
        return;
    }
    if ((fds[1].revents & POLLOUT) != 0) session_.FlushToProgram();
    if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) masterOpen_ = session_.ReadOutput(now);
    // A resize is passed on before the keys typed after it, so a line handed
    // in the same wake already runs at the new size. The flags are looked at
    // on every wake: a signal caught on the way out of poll has set its flag
    // without the wake pipe showing in this poll's result.
    if ((fds[2].revents & POLLIN) != 0) guard_.ClearWake();
    TakeSignals();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) TakeKeys();
    session_.OnTimer(Clock::now());
}

void TerminalRun::TakeKeys() {
    char buffer[KeyReadSize];
    ssize_t n = read(InputFd, buffer, sizeof buffer);
    if (n > 0) {
        session_.TakeTerminalBytes(std::string_view(buffer, static_cast<std::size_t>(n)), Clock::now());
        std::fill_n(buffer, n, '\0');
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        terminalOpen_ = false;  // the terminal hung up: SIGHUP follows
        endSignal_ = SIGHUP;
    }
}

void TerminalRun::TakeSignals() {
    if (guard_.TakeContinued()) EnterRawMode(saved_);
    if (guard_.TakeResize()) session_.Resize(TerminalSize());
    if (guard_.PendingEnd() != 0) endSignal_ = guard_.PendingEnd();
    if (guard_.TakeChildEnded()) {
        if (!status_) status_ = Reap(session_.Program());
        if (status_) session_.CloseSlave();
    }
}
}  // namespace

int RunShellInTerminal(const ShellRequest& request) {
    termios saved{};
    if (!isatty(InputFd) || tcgetattr(InputFd, &saved) != 0) {
        std::cerr << "zu: the shell mode needs a terminal to run in (or --keys for a run without one)\n";
        return 1;
    }
    PtySize size = TerminalSize();
    StartupFiles files;
    std::optional<Launched> launched = Launch(request, files, saved, size);
    if (!launched) return 1;
    // The locale (for the widths of characters) and the dictionary are read
    // while the shell starts.
    UseUtf8Widths();
    HistoryAndDictionary memory;
    if (!memory.Load(request)) {
        EndUnused(launched->program);
        return 1;
    }
    bool haveEntry = terminal::LoadTerminfoEntry(nullptr, OutputFd);
    terminal::KeyDecoder decoder = terminal::KeyDecoder::ForCurrentTerminal();
    terminal::CursorShapes shapes = terminal::CursorShapes::ForTerminal(std::getenv("TERM"));
    std::string reset = ResetBytes(shapes);
    if (haveEntry) terminal::ReleaseTerminfoEntry();

    terminal::SignalGuard guard;
    guard.WatchChildren();
    guard.SetTemporaryFiles(files.Files(), files.Folder());
    guard.SetReset(InputFd, saved, reset);
    EnterRawMode(saved);
    const SessionSetup setup{
        .launched = *launched, .size = size, .terminalFd = OutputFd, .decoder = &decoder, .cursorShapes = shapes};
    PtySession session(setup, memory);
    TerminalRun run(session, guard, saved);
    int status = run.Loop();
    session.EndBelowLine();

    terminal::WriteAll(OutputFd, reset);
    tcsetattr(InputFd, TCSADRAIN, &saved);
    session.SettleHistory();
    close(session.Master());  // the program's session gets SIGHUP if it still runs
    files.Remove();
    memory.Save();
    if (run.WaitError() != 0) {
        std::cerr << "zu: cannot wait for the terminal and the shell: " << std::strerror(run.WaitError()) << "\n";
        return 1;
    }
    if (run.EndSignal() != 0) guard.Deliver(run.EndSignal());
    return status;
}

}  // namespace zu::shell
