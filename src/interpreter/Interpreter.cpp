#include "interpreter/Interpreter.hpp"

#include "interpreter/CommandHelp.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/InterpreterState.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/CommandLoop.hpp"
#include "pc/ProgramSegment.hpp"

namespace zu::interpreter {

namespace {
std::uint8_t RunInterpreter(ProgramContext& context) {
    InterpreterState session(context);
    std::string tail = CommandTail(session.dos);
    const pc::DosCommand& command = *pc::FindDosCommand("COMMAND");
    if (AsksForHelp(command, tail)) {
        session.Write(UsageText(command));
        return 0;
    }
    return RunCommandLoop(session, tail);
}
}  // namespace

GuestProgramInfo InterpreterProgramInfo() {
    constexpr bool commandInterpreter = true;
    return {"COMMAND.COM", static_cast<std::uint16_t>(area::Size + area::StackBytes), area::StackBytes, RunInterpreter,
            commandInterpreter};
}

}  // namespace zu::interpreter
