#include "e2e/RunZu.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"

namespace zu::e2e {

namespace {

constexpr std::string_view InputPrefix = "-- input \"";
constexpr std::string_view CursorPrefix = "-- cursor ";
constexpr int ScreenRows = 25;
// Far above any sound run; a hung zu fails the test instead of the suite.
constexpr auto Patience = std::chrono::seconds(20);

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(const char* binary, char* const* argv, const char* directory, const char* in,
                             const char* out, const char* err) {
    if (directory != nullptr && chdir(directory) != 0) _exit(127);
    const char* paths[] = {in, out, err};
    const int flags[] = {O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, O_WRONLY | O_CREAT | O_TRUNC};
    for (int fd = 0; fd < 3; ++fd) {
        int opened = open(paths[fd], flags[fd], 0600);
        if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
        close(opened);
    }
    execv(binary, argv);
    _exit(127);
}

int WaitWithPatience(pid_t child) {
    auto deadline = std::chrono::steady_clock::now() + Patience;
    int wstatus = 0;
    while (waitpid(child, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &wstatus, 0);
            ADD_FAILURE() << "zu did not end within " << Patience.count() << " seconds";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

}  // namespace

std::filesystem::path ZuBinary() {
    const char* binary = std::getenv("ZU_BINARY");
    if (binary == nullptr || *binary == '\0') {
        ADD_FAILURE() << "ZU_BINARY does not name the zu binary (ctest sets it)";
        return {};
    }
    return binary;
}

ZuResult RunZu(const std::vector<std::string>& arguments, std::string_view standardInput,
               const std::filesystem::path& workingDirectory) {
    test::TempFolder io;
    const auto in = io.path / "stdin", out = io.path / "stdout", err = io.path / "stderr";
    WriteFile(in, standardInput);

    std::string binary = ZuBinary().string();
    std::vector<std::string> words{binary};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::string directory = workingDirectory.string();

    ZuResult result;
    pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return result;
    }
    if (child == 0) {
        StartChild(binary.c_str(), argv.data(), directory.empty() ? nullptr : directory.c_str(), in.c_str(),
                   out.c_str(), err.c_str());
    }
    result.status = WaitWithPatience(child);
    result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

ZuResult RunZuHeadless(const std::filesystem::path& root, std::string_view keys,
                       const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{"--root", root.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    arguments.push_back("--keys");
    arguments.emplace_back(keys);
    return RunZu(arguments);
}

std::vector<std::string> ZuResult::Lines() const {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> ZuResult::Rows() const {
    auto lines = Lines();
    if (lines.size() < ScreenRows) return {};
    lines.resize(ScreenRows);
    return lines;
}

std::string ZuResult::Row(int row) const {
    auto rows = Rows();
    if (row < 1 || row > static_cast<int>(rows.size())) return {};
    return rows[static_cast<std::size_t>(row - 1)];
}

std::vector<std::string> ZuResult::Inputs() const {
    std::vector<std::string> inputs;
    auto lines = Lines();
    for (std::size_t i = ScreenRows; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.starts_with(InputPrefix) && line.ends_with("\""))
            inputs.push_back(line.substr(InputPrefix.size(), line.size() - InputPrefix.size() - 1));
    }
    return inputs;
}

std::string ZuResult::Cursor() const {
    auto lines = Lines();
    for (std::size_t i = ScreenRows; i < lines.size(); ++i)
        if (lines[i].starts_with(CursorPrefix)) return lines[i].substr(CursorPrefix.size());
    return {};
}

std::string ZuResult::End() const {
    auto lines = Lines();
    return lines.size() > ScreenRows ? lines.back() : std::string();
}

int RowOf(const ZuResult& result, std::string_view text) {
    auto rows = result.Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find(text) != std::string::npos) return static_cast<int>(i + 1);
    return 0;
}

}  // namespace zu::e2e
