#pragma once
// What the program on the pty wants from its terminal, read from the master:
// on Linux the master's modes and foreground process group are the slave's.
#include <cstdint>

#include <sys/types.h>
#include <termios.h>

namespace zu::shell {

enum class SlaveMode : std::uint8_t {
    Edit,         // canonical with echo: zu edits the line
    Secret,       // canonical without echo: keys go straight on, nothing kept
    PassThrough,  // not canonical: keys and output pass unchanged
};

struct SlaveState {
    SlaveMode mode = SlaveMode::Edit;
    pid_t foreground = -1;  // the slave's foreground process group, -1 when unknown
    termios modes{};
};

SlaveMode ModeOf(const termios& modes);
// Two system calls, no allocation.
SlaveState ReadSlaveState(int master);
// The modes alone (the foreground left unknown), one system call: done before
// every key while a line is edited, where only the mode decides.
SlaveState ReadSlaveModes(int master);

// The control characters of the slave zu sends in the program's place;
// 0 where the slave has none (_POSIX_VDISABLE).
struct SlaveKeys {
    char interrupt, suspend, quit, endOfFile, literalNext;
};
SlaveKeys KeysOf(const termios& modes);

// Whether the slave's line discipline acts on the byte rather than keeping
// it as text (an end of line, an erase, a signal, flow control): such a byte
// in a line zu hands over goes quoted by the literal-next character.
bool ActsOn(const termios& modes, char byte);

// Whether a process sleeps in read() on its terminal: Linux shows "0 0x0 ..."
// in /proc/PID/syscall for its standard input.
bool ReadsTerminal(pid_t process);
// The same, or asleep in one of the calls that wait for several files at
// once, as full-screen programs wait for keys.
bool WaitsForInput(pid_t process);
// The same for any process of a process group (the slave's foreground job)
// that descends from root (the program zu started): in a pipeline the group
// is named after its first process, which may have ended or may not be the
// one that reads the terminal (seq 200 | less).
bool GroupReadsTerminal(pid_t group, pid_t root);
bool GroupWaitsForInput(pid_t group, pid_t root);

}  // namespace zu::shell
