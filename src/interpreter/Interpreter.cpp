#include "interpreter/Interpreter.hpp"

#include <string>

#include "interpreter/DataArea.hpp"
#include "interpreter/Session.hpp"
#include "interpreter/Shell.hpp"
#include "pc/ProgramSegment.hpp"

namespace zu::interpreter {

namespace {
constexpr std::uint8_t TailEnd = 13;

std::string CommandTail(const DosCalls& dos) {
    std::uint8_t length = dos.Bus().Read8({dos.Psp(), pc::psp::TailCount});
    std::string tail;
    for (std::uint16_t i = 0; i < length && i < 127; ++i) {
        std::uint8_t c = dos.Bus().Read8({dos.Psp(), static_cast<std::uint16_t>(pc::psp::TailText + i)});
        if (c == TailEnd) break;
        tail.push_back(static_cast<char>(c));
    }
    return tail;
}

std::uint8_t RunInterpreter(ProgramContext& context) {
    Session session(context);
    return RunShell(session, CommandTail(session.dos));
}
}  // namespace

GuestProgramInfo InterpreterProgramInfo() {
    constexpr bool commandInterpreter = true;
    return {"COMMAND.COM", static_cast<std::uint16_t>(area::Size + area::StackBytes), area::StackBytes, RunInterpreter,
            commandInterpreter};
}

}  // namespace zu::interpreter
