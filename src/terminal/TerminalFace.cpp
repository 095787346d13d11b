#include "terminal/TerminalFace.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "machine/Machine.hpp"

namespace zu::terminal {

namespace {
int BytesWaiting(int fd) {
    int count = 0;
    return ioctl(fd, FIONREAD, &count) == 0 ? count : 0;
}

// A terminal that went away, not an input that merely ended (zu < /dev/null).
bool InputHungUp(int fd) {
    pollfd input{fd, POLLIN, 0};
    return poll(&input, 1, 0) > 0 && (input.revents & POLLHUP) != 0;
}

void RepeatExitText(const TextScreen& screen, const ScreenCopy& atLastWait) {
    for (const std::string& row : ExitTextRows(screen, atLastWait, Glyphs(LocaleIsUtf8())))
        std::fprintf(stderr, "%s\n", row.c_str());
}

// From here on a signal has nothing to give back.
void GiveBack(SignalGuard& signals, OwnedTerminal& session) {
    signals.SetReset(session.OutputFd(), session.SavedModes(), "");
    session.Close();
}

struct FaceBinding {
    machine::Machine& machine;
    ~FaceBinding() { machine.SetFace(nullptr); }
};
}  // namespace

bool TerminalFace::WaitForKey(machine::KeyQueue& keys) {
    EnterWait();
    return Gather(keys, true);
}

// The guest polls in a loop: the first ask of a run only looks, the later
// ones sleep until the user types.
bool TerminalFace::PollKey(machine::KeyQueue& keys, unsigned repeated) {
    EnterWait();
    return Gather(keys, repeated >= 1);
}

void TerminalFace::CheckForBreak(machine::KeyQueue& keys) {
    if (++breakLooks_ % LooksPerInputCheck != 0) return;
    if (readerEmpty_ && BytesWaiting(session_.InputFd()) == 0) return;
    Gather(keys, false);
}

void TerminalFace::ScreenWritten() {
    if (int sig = signals_.PendingEnd(); sig != 0) [[unlikely]] {
        Clock::time_point now = Clock::now();
        if (!endSeen_) endSeen_ = now;
        if (!KeepsWorkOnEnd(sig) || now - *endSeen_ >= EndGrace) RequestEnd(sig);
    }
    if (++writes_ % WritesPerClockCheck != 0) return;
    Clock::time_point now = Clock::now();
    if (now - lastFlush_ < StreamInterval) return;
    Flush();
    lastFlush_ = now;
}

void TerminalFace::EnterWait() {
    Flush();
    if (video_.Changes() != copiedChanges_) {
        atLastWait_.Take(screen_);
        copiedChanges_ = video_.Changes();
    }
}

void TerminalFace::Flush() { session_.Screen().Flush(screen_); }

// Takes the keys the terminal has; with block, waits for at least one.
// False when the input has ended.
bool TerminalFace::Gather(machine::KeyQueue& keys, bool block) {
    bool inputReady = false;
    for (;;) {
        HandleSignals();
        // Whatever reached the terminal since the last read wakes the poll at
        // once; only bytes the reader holds back must be taken first.
        if (inputReady || !block || !readerEmpty_) {
            DrainResult got = session_.Reader().Drain(keys, inputReady);
            readerEmpty_ = got.emptied;
            if (got.keys > 0) {
                // The guest's work on these keys starts the streaming clock afresh,
                // so a quick echo is drawn whole at the next wait, not half-way.
                lastFlush_ = Clock::now();
                return true;
            }
            if (got.ended) return InputHungUp(session_.InputFd()) && HungUp();
            if (!block) return true;
        }
        Flush();
        Woken woken = AwaitInput();
        if (woken == Woken::AtEnd) return HungUp();
        inputReady = woken == Woken::ByInput;
    }
}

// Sleeps until the terminal or a signal has something.
TerminalFace::Woken TerminalFace::AwaitInput() {
    pollfd fds[2] = {{session_.InputFd(), POLLIN, 0}, {signals_.WakeFd(), POLLIN, 0}};
    int watched = signals_.WakeFd() >= 0 ? 2 : 1;
    if (poll(fds, static_cast<nfds_t>(watched), -1) < 0) return Woken::BySignal;
    if (fds[1].revents != 0) signals_.ClearWake();
    // A terminal that hung up may still hold input to read first.
    bool hungUp = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if (hungUp && BytesWaiting(session_.InputFd()) == 0) return Woken::AtEnd;
    return (fds[0].revents & POLLIN) != 0 ? Woken::ByInput : Woken::BySignal;
}

void TerminalFace::HandleSignals() {
    if (signals_.PendingEnd() != 0) RequestEnd(signals_.PendingEnd());
    if (signals_.TakeContinued()) session_.TakeAgain();
    if (signals_.TakeResize()) Resize();
}

void TerminalFace::Resize() {
    session_.Resize();
    Flush();
}

// Once asked, the programs' own way out (a save, a message) runs on.
void TerminalFace::RequestEnd(int sig) {
    if (sig != 0 && !KeepsWorkOnEnd(sig)) End(sig);
    if (endRequested_) return;
    endRequested_ = true;
    throw EndRequested{sig};
}

// The terminal is gone: no one is left to type EXIT. Its SIGHUP, when one
// comes, often comes later, passed on by the shell.
bool TerminalFace::HungUp() {
    HandleSignals();
    RequestEnd(0);
    return false;
}

void TerminalFace::Finish(const EndRequested& end) {
    GiveBack(signals_, session_);
    if (end.dataLost) RepeatExitText(screen_, atLastWait_);
    int sig = end.signal != 0 ? end.signal : signals_.PendingEnd();
    if (sig != 0) signals_.Deliver(sig);
}

void TerminalFace::End(int sig) {
    GiveBack(signals_, session_);
    signals_.Deliver(sig);
}

int RunInTerminal(machine::Machine& machine, std::string_view program, std::string_view commandTail) {
    // Only the character set matters here: it decides UTF-8 or ASCII output
    // and how typed characters are read. The other categories would cost
    // a dozen file lookups at every start.
    std::setlocale(LC_CTYPE, "");
    SignalGuard signals;
    auto session = OwnedTerminal::Open(nullptr, stdout, stdin);
    if (!session) {
        const char* term = std::getenv("TERM");
        std::fprintf(stderr, "zu: cannot use this terminal (TERM=%s)\n", term != nullptr ? term : "");
        return 1;
    }
    signals.SetReset(session->OutputFd(), session->SavedModes(), session->ResetBytes());
    TextScreen screen(machine.Mem(), machine.Screen());
    TerminalFace face(screen, *session, signals);
    machine::RunResult result;
    try {
        FaceBinding binding{machine};
        machine.SetFace(&face);
        result = machine.Run(program, commandTail);
    } catch (const EndRequested& end) {
        face.Finish(end);
        return 0;
    }
    GiveBack(signals, *session);
    if (result.ended && result.exitCode != 0) RepeatExitText(screen, face.AtLastWait());
    return result.ended ? result.exitCode : 0;
}

}  // namespace zu::terminal
