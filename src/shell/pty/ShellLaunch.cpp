/*
 * Turns a request into a program running on a pty, and later its end into an exit status. Launch
 * takes the given command or the one StartupFiles prepares, spawns it and adds what the shell's
 * profile says of it. Reap asks for the end without blocking and leaves the decoding to StatusOf.
 */
#include "shell/pty/ShellLaunch.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include <clocale>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zu::shell {

namespace {
constexpr int SignalledStatus = 128;
}  // namespace

std::optional<Launched> Launch(const ShellRequest& request, StartupFiles& files, std::optional<termios> modes,
                               PtySize size) {
    std::string error;
    ShellLaunch launch;
    if (request.command.empty()) {
        launch = files.Prepare(request.shellName, error);
    } else {
        launch.command = request.command;
    }
    std::optional<SpawnedProgram> program;
    // A failed Prepare leaves the command empty: nothing is spawned, and its message is the one
    // printed below.
    if (!launch.command.empty()) program = SpawnOnPty({launch.command, launch.environment, modes, size}, error);
    if (!program) {
        std::cerr << "zu: " << error << "\n";
        return std::nullopt;
    }
    return Launched{*program, launch.marksExpected, ReportingFor(launch.kind, files.Folder()),
                    ProfileOf(launch.kind).interruptWaitsForLineEnd};
}

void UseUtf8Widths() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    // Ended by SIGINT (2), a program gives 130.
    if (WIFSIGNALED(waitStatus)) return SignalledStatus + WTERMSIG(waitStatus);
    return 1;
}

bool WaitFailsForGood(int error) { return error != EINTR && error != EAGAIN && error != ENOMEM; }

std::optional<int> Reap(pid_t pid) {
    int status = 0;
    pid_t done;
    while ((done = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {}
    // waitpid returns 0 while the program runs. It hands a status over once, so the caller must
    // keep it.
    if (done != pid) return std::nullopt;
    return StatusOf(status);
}

}  // namespace zu::shell
