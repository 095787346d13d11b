#pragma once
// All the state of one running interpreter: its DOS calls, environment, batch
// files and switches. A nested COMMAND.COM has a session of its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/DosCalls.hpp"
#include "interpreter/Environment.hpp"

namespace zu::interpreter {

// A batch file being run: where its next line starts, and %0 to %9 (and more
// for SHIFT).
struct BatchFile {
    std::string path;
    std::uint32_t position = 0;
    std::vector<std::string> parameters;
    bool echoBefore = true;  // ECHO as it was when the file was started
};

class InterpreterState {
public:
    explicit InterpreterState(const ProgramContext& context);
    ~InterpreterState();
    InterpreterState(const InterpreterState&) = delete;
    InterpreterState& operator=(const InterpreterState&) = delete;

    void Write(std::string_view text) { dos.Write(StandardOutput, text); }
    void WriteLine(std::string_view text);
    // Sets a variable and writes the block; reports a full block.
    bool SetVariable(std::string_view name, std::string_view value);
    // "Press any key to continue . . ." and a key read without echo.
    void WaitForKey();
    // A Y or N answer read key by key and echoed, ended by Enter.
    bool AskYesNo(std::string_view question);
    std::string PromptText() const;
    std::uint16_t EnvironmentSegment() const;
    bool InBatch() const { return !batches.empty(); }

    DosCalls dos;
    Environment environment;
    std::vector<BatchFile> batches;  // the innermost last
    bool echoOn = true;
    bool exitRequested = false;
    bool screenCleared = false;  // the command just run was CLS
    bool newlineBeforePrompt = true;
    std::uint8_t errorLevel = 0;

private:
    std::uint16_t inheritedEnvironment_;
};

}  // namespace zu::interpreter
