#pragma once
// A machine running the interpreter, with INT 21h watched: every line-input
// request is recorded with the cursor where it found it, and everything
// written to standard output is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/Interpreter.hpp"
#include "interpreter/tools/Tools.hpp"
#include "kit/TestMachine.hpp"

namespace zu::test {

// One INT 21h function 0Ah request, as it arrived.
struct LineRequest {
    int row;  // the cursor, from 1
    int column;
    std::uint8_t maximum;     // byte 0 of the buffer
    std::string prompt;       // the text of the cursor's row
    std::string rowTwoAbove;  // the text of the row two above the cursor
};

class InterpreterTest : public ::testing::Test {
protected:
    explicit InterpreterTest(std::uint8_t videoMode = 3);

    // Types the keys and runs COMMAND.COM until it ends or waits for a key
    // that is not there.
    machine::RunResult Run(std::string_view keys);

    // Files under C:, their names compared without regard to case as DOS does.
    std::filesystem::path HostPath(std::string_view name) const;
    void Put(std::string_view name, std::string_view content);
    std::string Contents(std::string_view name) const;
    bool Exists(std::string_view name) const;
    void MakeFolder(std::string_view name);

    std::string Row(int row) const { return tm.Row(row); }
    // The cursor's row as the last line request found it.
    std::string PromptRow() const;
    // The screen's rows in order, for looking up lines.
    std::vector<std::string> Rows() const;
    bool ScreenHas(std::string_view row) const;
    // The row below the first one that holds text, for output after a command line.
    std::string RowAfter(std::string_view row) const;
    // The rows below the first one that holds text, up to the next empty row:
    // what a command wrote.
    std::vector<std::string> RowsAfter(std::string_view row) const;

    // Everything written to standard output (functions 02h, 09h, 40h on handle 1).
    const std::string& Output() const { return *output_; }

    TestMachine tm;
    std::vector<LineRequest> requests;
    // When set and returning true, answers a line request in DOS's place.
    std::function<bool(Registers&)> serveRequest;
    // Key-waiting polls: INT 16h function 01h and DOS function 0Bh.
    unsigned keyPolls = 0;
    // Called at each write to handle 1, before DOS sees it.
    std::function<void(Registers&)> onOutput;

private:
    void HookInterrupts();
    std::shared_ptr<std::string> output_ = std::make_shared<std::string>();
};

// A command line and the message it fails with, for tables of failures.
struct ErrorCase {
    std::string_view typed;
    std::string_view message;
};
// Names the case by what was typed, so test names stay the same from run to run.
inline void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

}  // namespace zu::test
