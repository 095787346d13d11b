// The shell mode without a terminal: keys from a script, each typed only when
// zu waits for one, so that a run gives the same report every time.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "machine/HeadlessFace.hpp"
#include "shell/HistoryAndDictionary.hpp"
#include "shell/PtySession.hpp"
#include "shell/ShellRun.hpp"
#include "shell/pty/ShellLaunch.hpp"
#include "terminal/Signals.hpp"

namespace zu::shell {

namespace {
// The longest single wait in poll: the program's exit is noticed only by asking Reap between
// waits.
constexpr int WaitStepMs = 5;
// Output can still be in the terminal when the program has exited, and a child left behind may
// hold the terminal open; this bounds the wait for both.
constexpr auto DrainAfterExit = std::chrono::milliseconds(200);
constexpr auto HangUpPatience = std::chrono::milliseconds(500);

class InputRecord final : public ShellEvents {
public:
    void OnLineHandedOver(std::string_view line, bool) override { report += machine::HeadlessInputLine(line); }
    std::string report;
};

std::string CursorLine(const PtySession& session) {
    const screen::ScreenModel& model = session.Model();
    screen::Position at = model.Cursor();
    std::string look = !model.CursorVisible()                       ? "hidden"
                       : session.Editing() && !session.InsertMode() ? "block"
                                                                    : "line";
    return "-- cursor " + std::to_string(at.row + 1) + "," + std::to_string(at.column + 1) + " " + look + "\n";
}

std::string ScreenRows(const screen::ScreenModel& model) {
    std::string rows;
    for (int row = 0; row < model.Rows(); ++row) rows += model.RowText(row) + "\n";
    return rows;
}

// Ends a program the keys left running: the hang-up of its terminal first,
// as a closed terminal window does.
void EndProgram(pid_t pid) {
    // The caller must have closed the master by now, as that is what hangs up the terminal. A
    // program still there after the patience is killed, and waitpid collects it so that no zombie
    // stays.
    auto end = Clock::now() + HangUpPatience;
    while (Clock::now() < end) {
        if (Reap(pid)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(WaitStepMs));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class HeadlessRun {
public:
    HeadlessRun(PtySession& session, const std::vector<ShellKey>& keys, const terminal::SignalGuard& guard)
        : session_(session), keys_(keys), guard_(guard) {}
    // The program's status; none when the keys ran out first, a signal
    // asks zu to end, or the wait cannot go on.
    std::optional<int> Loop();
    // errno of a wait that cannot go on (poll itself failing), or 0.
    int WaitError() const { return waitError_; }

private:
    void Step();
    bool Drained(Clock::time_point now);

    PtySession& session_;
    const std::vector<ShellKey>& keys_;
    const terminal::SignalGuard& guard_;
    std::size_t next_ = 0;
    std::optional<int> status_;
    bool exited_ = false;
    Clock::time_point exitedAt_{};
    bool masterOpen_ = true;
    int waitError_ = 0;
};

std::optional<int> HeadlessRun::Loop() {
    for (;;) {
        if (guard_.PendingEnd() != 0 || waitError_ != 0) return std::nullopt;
        if (!status_) status_ = Reap(session_.Program());
        Clock::time_point now = Clock::now();
        if (status_ && !exited_) {
            exited_ = true;
            exitedAt_ = now;
            session_.CloseSlave();
        }
        if (status_ && Drained(now)) return status_;
        if (!status_ && session_.WaitsForKey(now)) {
            if (next_ == keys_.size()) return std::nullopt;
            session_.TypeKey(keys_[next_++], now);
            continue;
        }
        Step();
    }
}

bool HeadlessRun::Drained(Clock::time_point now) { return !masterOpen_ || now - exitedAt_ >= DrainAfterExit; }

void HeadlessRun::Step() {
    int timeout = session_.TimeoutMs(Clock::now());
    if (timeout < 0 || timeout > WaitStepMs) timeout = WaitStepMs;
    pollfd fd{masterOpen_ ? session_.Master() : -1,
              static_cast<short>(POLLIN | (session_.WaitsToWrite() ? POLLOUT : 0)), 0};
    int ready = poll(&fd, 1, timeout);
    if (ready < 0 && WaitFailsForGood(errno)) waitError_ = errno;
    if (ready > 0) {
        if ((fd.revents & POLLOUT) != 0) session_.FlushToProgram();
        if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) masterOpen_ = session_.ReadOutput(Clock::now());
    }
    session_.OnTimer(Clock::now());
}
}  // namespace

int RunShellHeadless(const ShellRequest& request, const std::vector<ShellKey>& keys, PtySize size, std::ostream& out) {
    UseUtf8Widths();
    HistoryAndDictionary memory;
    if (!memory.Load(request)) return 1;
    // A request to end, or a crash, must not leave zu's start-up files behind.
    terminal::SignalGuard guard(terminal::SignalGuard::Guarding::Terminal);
    StartupFiles files;
    std::optional<Launched> launched = Launch(request, files, std::nullopt, size);
    if (!launched) return 1;
    guard.SetTemporaryFiles(files.Files(), files.Folder());
    InputRecord inputs;
    const SessionSetup setup{.launched = *launched, .size = size, .watchForReads = true, .events = &inputs};
    PtySession session(setup, memory);
    HeadlessRun run(session, keys, guard);
    std::optional<int> status = run.Loop();
    if (guard.PendingEnd() == 0)
        out << ScreenRows(session.Model()) << inputs.report << CursorLine(session)
            << (status ? "-- exited " + std::to_string(*status) + "\n" : std::string("-- running\n")) << std::flush;
    session.SettleHistory();
    close(session.Master());
    if (!status) EndProgram(launched->program.pid);
    memory.Save();
    if (guard.PendingEnd() != 0) {
        files.Remove();
        guard.Deliver(guard.PendingEnd());
    }
    if (run.WaitError() != 0) {
        std::cerr << "zu: cannot wait for the shell: " << std::strerror(run.WaitError()) << "\n";
        return 1;
    }
    return status.value_or(0);
}

}  // namespace zu::shell
