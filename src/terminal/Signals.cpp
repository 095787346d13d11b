#include "terminal/Signals.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace zu::terminal {

namespace {
constexpr std::array<int, 2> KeepingEndSignals{SIGTERM, SIGHUP};
constexpr std::array<int, 2> PlainEndSignals{SIGINT, SIGQUIT};
constexpr std::array<int, 5> CrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int ExitAfterSignal = 128;

// The handlers' state, the one mutable global: a signal handler has no other
// way to reach it. One SignalGuard at a time owns it; only async-signal-safe
// code touches it while the guard lives.
struct HandlerState {
    bool owned = false;
    std::array<char, 512> reset{};
    std::size_t resetLength = 0;
    int terminalFd = -1;
    termios modes{};
    bool haveModes = false;
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t childEnded = 0;
    volatile sig_atomic_t endSignal = 0;
    // NUL-terminated paths one after the other, the folder last.
    std::array<char, 8192> temporaryPaths{};
    std::size_t temporaryLength = 0;
    std::array<struct sigaction, NSIG> previous{};
    std::array<void (*)(int), NSIG> ours{};  // null where zu installed nothing
    // Where the crash handlers run, so that a stack overflow is reported too.
    alignas(16) std::array<char, 64 * 1024> alternateStack{};
};
HandlerState state;

void Wake() {
    char byte = 1;
    ssize_t ignored = write(state.wakeWrite, &byte, 1);
    (void)ignored;
}

void WriteToTerminal(const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = write(state.terminalFd, bytes + done, length - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

void GiveTerminalBack() {
    WriteToTerminal(state.reset.data(), state.resetLength);
    if (state.haveModes) tcsetattr(state.terminalFd, TCSANOW, &state.modes);
}

void RemoveTemporaryFiles() {
    const char* path = state.temporaryPaths.data();
    const char* end = path + state.temporaryLength;
    while (path < end) {
        std::size_t length = std::strlen(path);
        if (path + length + 1 == end) rmdir(path);
        else unlink(path);
        path += length + 1;
    }
}

// A terminal that is not zu's controlling one knows no foreground.
bool InForeground() {
    pid_t foreground = tcgetpgrp(state.terminalFd);
    return foreground < 0 || foreground == getpgrp();
}

bool Handles(int sig, void (*handler)(int)) {
    struct sigaction current {};
    return sigaction(sig, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
           current.sa_handler == handler;
}

bool ResetOnDelivery(int sig) { return std::find(CrashSignals.begin(), CrashSignals.end(), sig) != CrashSignals.end(); }

// Gives sig its previous handling back if ours still holds it, or if the
// kernel took ours away on delivery (SA_RESETHAND) inside our handler. A
// handler installed after ours (by a library, say) stays: the handling it
// replaced is no longer ours to bring back.
void RestoreIfOurs(int sig, bool inOurHandler) {
    auto index = static_cast<std::size_t>(sig);
    if (state.ours[index] == nullptr) return;
    if (Handles(sig, state.ours[index]) || (inOurHandler && ResetOnDelivery(sig) && Handles(sig, SIG_DFL)))
        sigaction(sig, &state.previous[index], nullptr);
    state.ours[index] = nullptr;
}

void RestorePrevious() {
    for (int sig = 1; sig < NSIG; ++sig) RestoreIfOurs(sig, false);
}

void OnCrash(int sig) {
    GiveTerminalBack();
    RemoveTemporaryFiles();
    RestoreIfOurs(sig, true);
    RestorePrevious();
    // Blocked until the handler returns; then the previous handling applies.
    raise(sig);
}

// A terminal closed sends SIGHUP more than once (the user's shell passes
// one on to its jobs, the kernel sends its own at the hang-up): a repeated
// one is no request to hurry, and zu goes on saving what it learnt.
void OnEnd(int sig) {
    int saved = errno;
    if (state.endSignal != 0 && sig == SIGHUP) {
        errno = saved;
        return;
    }
    if (state.endSignal != 0) OnCrash(sig);
    state.endSignal = sig;
    Wake();
    errno = saved;
}

void OnResize(int) {
    int saved = errno;
    state.resized = 1;
    Wake();
    errno = saved;
}

void OnChild(int) {
    int saved = errno;
    state.childEnded = 1;
    Wake();
    errno = saved;
}

// Back from a stop of any kind, the shell may have changed the terminal's
// modes, and the terminal shows what others drew.
void OnContinue(int) {
    int saved = errno;
    state.continued = 1;
    state.resized = 1;
    Wake();
    errno = saved;
}

// Stopped from outside (kill -TSTP; the keyboard sends Ctrl-Z as a key): the
// shell gets its terminal back while zu is stopped. Taking it again is left
// to SIGCONT, on the ordinary path, where a zu continued in the background
// stops on SIGTTOU until it is brought to the foreground.
void OnStop(int sig) {
    int saved = errno;
    if (InForeground()) GiveTerminalBack();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(sig, &stop, &ours);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);  // zu stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &one, nullptr);
    sigaction(sig, &ours, nullptr);
    // In an orphaned process group the kernel discards the stop, and no
    // SIGCONT follows: zu takes its terminal again all the same.
    state.continued = 1;
    state.resized = 1;
    Wake();
    errno = saved;
}

void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigfillset(&action.sa_mask);
    auto index = static_cast<std::size_t>(sig);
    if (sigaction(sig, &action, &state.previous[index]) == 0) state.ours[index] = handler;
}
// A signal ignored when zu started (nohup) stays ignored.
bool Ignored(int sig) {
    struct sigaction current {};
    return sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
}  // namespace

bool KeepsWorkOnEnd(int sig) {
    return std::find(KeepingEndSignals.begin(), KeepingEndSignals.end(), sig) != KeepingEndSignals.end();
}

SignalGuard::SignalGuard(Guarding guarding) {
    assert(!state.owned && "one SignalGuard at a time");
    state.owned = true;
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        state.wakeRead = fds[0];
        state.wakeWrite = fds[1];
    }
    state.resized = 0;
    state.continued = 0;
    state.childEnded = 0;
    state.endSignal = 0;
    for (int sig : KeepingEndSignals)
        if (!Ignored(sig)) Install(sig, OnEnd, SA_RESTART);
    if (guarding == Guarding::EndsOnly) return;
    stack_t stack{};
    stack.ss_sp = state.alternateStack.data();
    stack.ss_size = state.alternateStack.size();
    sigaltstack(&stack, nullptr);
    Install(SIGWINCH, OnResize, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    for (int sig : PlainEndSignals)
        if (!Ignored(sig)) Install(sig, OnEnd, SA_RESTART);
    if (!Ignored(SIGTSTP)) Install(SIGTSTP, OnStop, SA_RESTART);
    for (int sig : CrashSignals) Install(sig, OnCrash, SA_ONSTACK | SA_RESETHAND);
}

SignalGuard::~SignalGuard() {
    RestorePrevious();
    state.resetLength = 0;
    state.haveModes = false;
    state.temporaryLength = 0;
    close(state.wakeRead);
    close(state.wakeWrite);
    state.wakeRead = state.wakeWrite = -1;
    state.owned = false;
}

void SignalGuard::SetReset(int terminalFd, const std::optional<termios>& modes, std::string_view bytes) {
    // Signals see either the old or the new reset, never half of one.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    state.terminalFd = terminalFd;
    state.haveModes = modes.has_value();
    if (modes) state.modes = *modes;
    state.resetLength = std::min(bytes.size(), state.reset.size());
    std::memcpy(state.reset.data(), bytes.data(), state.resetLength);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void SignalGuard::SetTemporaryFiles(const std::vector<std::filesystem::path>& files,
                                    const std::filesystem::path& folder) {
    std::string paths;
    for (const std::filesystem::path& file : files) paths += file.string() + '\0';
    paths += folder.string() + '\0';
    bool fits = paths.size() <= state.temporaryPaths.size() && !folder.empty();
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    state.temporaryLength = fits ? paths.size() : 0;
    if (fits) std::memcpy(state.temporaryPaths.data(), paths.data(), paths.size());
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void SignalGuard::WatchChildren() {
    if (state.ours[SIGCHLD] == nullptr) Install(SIGCHLD, OnChild, SA_RESTART | SA_NOCLDSTOP);
}

int SignalGuard::WakeFd() const { return state.wakeRead; }

void SignalGuard::ClearWake() {
    char buffer[64];
    while (read(state.wakeRead, buffer, sizeof buffer) > 0) {}
}

bool SignalGuard::TakeContinued() {
    if (state.continued == 0) return false;
    state.continued = 0;
    return true;
}

bool SignalGuard::TakeChildEnded() {
    if (state.childEnded == 0) return false;
    state.childEnded = 0;
    return true;
}

bool SignalGuard::TakeResize() {
    if (state.resized == 0) return false;
    state.resized = 0;
    return true;
}

int SignalGuard::PendingEnd() const { return state.endSignal; }

void SignalGuard::Deliver(int sig) {
    RestorePrevious();
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(ExitAfterSignal + sig);
}

}  // namespace zu::terminal
