#pragma once
// All of zu's state: its data segment. One object, no heap, no globals; a
// test makes a fresh one.
#include <cstdint>

#include "correction/CorrectionDialog.hpp"
#include "dictionary/DictionaryFile.hpp"
#include "editor/EditLine.hpp"
#include "resident/DosDictionaryFiles.hpp"
#include "resident/PcConsole.hpp"
#include "platform/Platform.hpp"
#include "text/BoundedString.hpp"

namespace zu {

// Kept with the handler: where to continue, and the program's own stack at
// installation (the top of the serving region).
struct InterceptionRecord {
    FarPtr PreviousVector;
    std::uint16_t stackSegment = 0;
    std::uint16_t stackPointer = 0;
};

struct RequestState {
    std::uint8_t RequestActive = 0;
    FarPtr CallerFrameAddress;
};

// The last line the interpreter received as a command line: only its word can
// have failed, and only a message below the place it was typed is about it.
// Answers to DATE or TIME and other programs' input leave it as it was.
struct CommandLineRecord {
    Line typed;  // as it stood on the edit line
    Line word;   // as handed on: translated or corrected; empty when nothing can fail
    Line tail;
    ScreenPos typedAt = 0;
};

struct DriverState {
    bool EditorEnabled = false;
    Line LastLine;
    Line CommandWord;
    Line CommandTail;
    bool PromptIsPlain = true;
    bool CommandLineRequest = false;  // the request being served reads a command line
    ScreenPos LineStart = 0;          // where its line began
    CommandLineRecord LastCommandLine;
};

struct ZuState {
    explicit ZuState(const ProgramContext& context) : platform(context), console(platform), files(platform) {}
    ZuState(const ZuState&) = delete;
    ZuState& operator=(const ZuState&) = delete;

    platform::Platform platform;
    PcConsole console;
    DosDictionaryFiles files;
    EditLine edit;
    Dictionary dictionary;
    DriverState driver;
    Correction correction;
    InterceptionRecord interception;
    RequestState request;
};

}  // namespace zu
