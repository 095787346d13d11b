#pragma once
// The machine shown in the user's real terminal.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/Face.hpp"
#include "machine/KeyQueue.hpp"
#include "machine/Video.hpp"
#include "pc/GuestBus.hpp"
#include "terminal/ExitText.hpp"
#include "terminal/OwnedTerminal.hpp"
#include "terminal/Signals.hpp"

namespace zu::machine {
class Machine;
}  // namespace zu::machine

namespace zu::terminal {

// Takes over the terminal, runs the program until it ends, gives the terminal
// back as it was found (also on SIGTERM, SIGHUP and crashes) and returns the
// program's exit code. SIGTERM, SIGHUP and a terminal that hangs up first ask
// the programs to end (EndRequested), so that they keep their work.
int RunInTerminal(machine::Machine& machine, std::string_view program, std::string_view commandTail);

// The face itself: the screen is flushed whenever the guest waits for a key
// and every 30 ms while output streams; waiting sleeps in poll(2) on the
// terminal and the signal pipe, so an idle zu uses no CPU.
class TerminalFace final : public machine::Face {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto StreamInterval = std::chrono::milliseconds(30);

    TerminalFace(TextScreen screen, OwnedTerminal& session, SignalGuard& signals)
        : screen_(screen), video_(screen.Video()), session_(session), signals_(signals) {}

    bool WaitForKey(machine::KeyQueue& keys) override;
    bool PollKey(machine::KeyQueue& keys, unsigned repeated) override;
    void ScreenWritten() override;
    // Takes what the user typed meanwhile, a Ctrl-C among it, now and then.
    void CheckForBreak(machine::KeyQueue& keys) override;

    // The screen as it was when the guest last waited for a key.
    const ScreenCopy& AtLastWait() const { return atLastWait_; }

    // Once the programs are out, ends as the request asked: the terminal
    // given back, what a program said of data it lost repeated on standard
    // error, and the signal delivered. After a hang-up with no signal it returns.
    void Finish(const EndRequested& end);

private:
    // Reading the clock on every character written would cost more than the drawing.
    static constexpr unsigned WritesPerClockCheck = 16;
    static constexpr unsigned LooksPerInputCheck = 16;
    // How long output may go on after an end signal before the programs are
    // stopped where they write: zu between two keys finishes well within it.
    static constexpr auto EndGrace = std::chrono::milliseconds(100);

    void EnterWait();
    void Flush();
    bool Gather(machine::KeyQueue& keys, bool block);
    enum class Woken { ByInput, BySignal, AtEnd };
    Woken AwaitInput();
    void HandleSignals();
    void Resize();
    void RequestEnd(int sig);
    bool HungUp();
    [[noreturn]] void End(int sig);

    TextScreen screen_;
    const machine::Video& video_;
    OwnedTerminal& session_;
    SignalGuard& signals_;
    // The last flush while output streams, or when the guest last got keys.
    Clock::time_point lastFlush_ = Clock::now();
    unsigned writes_ = 0;
    unsigned breakLooks_ = 0;
    ScreenCopy atLastWait_;
    std::uint64_t copiedChanges_ = ~std::uint64_t{0};
    bool readerEmpty_ = false;                  // the reader holds no typed bytes back
    std::optional<Clock::time_point> endSeen_;  // when output first met the end signal
    bool endRequested_ = false;                 // the programs are on their way out
};

}  // namespace zu::terminal
