#pragma once
// The zu binary on a pseudo-terminal of the test's own, as a user's terminal
// would run it: every byte zu writes to its terminal is kept, keys are typed
// as the terminal would send them, and the terminal's modes can be compared
// with those it had before zu started.
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::e2e {

class PtyZu {
public:
    // zu with these arguments on a COLUMNSxROWS terminal, TERM=xterm-256color;
    // typedAhead is typed before zu starts, while the terminal is still cooked.
    explicit PtyZu(const std::vector<std::string>& arguments, int columns = 80, int rows = 25,
                   std::string_view typedAhead = {});
    ~PtyZu();
    PtyZu(const PtyZu&) = delete;
    PtyZu& operator=(const PtyZu&) = delete;

    void Type(std::string_view bytes);
    // Waits until the text shows in the output after the last text awaited;
    // the next wait starts after it.
    bool Await(std::string_view text, std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
    // Reads whatever comes for this long.
    void Pump(std::chrono::milliseconds duration);
    // Everything zu wrote to its terminal so far.
    const std::string& Output() const { return output_; }

    void Resize(int columns, int rows);
    void Signal(int signal) const;
    // zu's wait status once it has ended within the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

    pid_t Pid() const { return pid_; }
    // The program zu started (its only child), or -1.
    pid_t Program() const;
    // The terminal's modes now and as they were before zu started.
    termios Modes() const;
    const termios& ModesBefore() const { return before_; }
    // zu's resident memory now, from /proc: VmRSS, or another line of its
    // status such as RssAnon (heap and stacks).
    long ResidentKilobytes(const std::string& field = "VmRSS") const;

private:
    bool ReadSome(int timeoutMs);

    int master_ = -1;
    pid_t pid_ = -1;
    termios before_{};
    std::string output_;
    std::size_t awaited_ = 0;
    std::optional<int> status_;
};

// Whether two sets of terminal modes are the same in every field a program sets.
bool SameModes(const termios& a, const termios& b);

}  // namespace zu::e2e
