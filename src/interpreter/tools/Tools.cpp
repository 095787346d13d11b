/*
 * Offers six DOS tools as guest programs backed by native functions. BuiltInTools turns each row
 * of Tools into a GuestProgramInfo whose start routine wraps the program's context in DosCalls,
 * answers a help request itself, and otherwise passes control to the row's run function and
 * returns its exit code. A compile-time check holds the table to the order of pc::DosCommands.
 */
#include "interpreter/tools/Tools.hpp"

#include <array>

#include "interpreter/CommandHelp.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/ProgramIo.hpp"
#include "pc/DosCommands.hpp"

namespace zu::interpreter {

namespace {
using ToolRun = std::uint8_t (*)(DosCalls&);

struct Tool {
    std::string_view file;
    ToolRun run;
};

// The tools of the index, in its order.
constexpr std::array<Tool, 6> Tools{{
    {"FIND.EXE", RunFind},
    {"HELP.EXE", RunHelp},
    {"MEM.EXE", RunMem},
    {"MORE.COM", RunMore},
    {"SORT.EXE", RunSort},
    {"TREE.COM", RunTree},
}};

constexpr bool ListsTheIndex() {
    std::size_t next = 0;
    for (const pc::DosCommand& command : pc::DosCommands) {
        if (command.kind != pc::CommandKind::Tool) continue;
        std::string_view file = next < Tools.size() ? Tools[next].file : std::string_view{};
        if (file.substr(0, file.find('.')) != command.name) return false;
        ++next;
    }
    // Catches rows left over when the index runs out; a misnamed or misplaced row has already
    // failed above.
    return next == Tools.size();
}
static_assert(ListsTheIndex());

// Each tool answers "/?" with its usage before it looks at anything else.
GuestProgramInfo Info(const Tool& tool) {
    // The row is captured by value, so the routine does not hang on Info's reference parameter.
    auto start = [tool](ProgramContext& context) -> std::uint8_t {
        DosCalls dos(context);
        const pc::DosCommand& command = *pc::FindDosCommand(tool.file.substr(0, tool.file.find('.')));
        if (!AsksForHelp(command, CommandTail(dos))) return tool.run(dos);
        dos.Write(StandardOutput, UsageText(command));
        return 0;
    };
    return {tool.file, static_cast<std::uint16_t>(area::Size + area::StackBytes), area::StackBytes, start};
}
}  // namespace

std::vector<GuestProgramInfo> BuiltInTools() {
    std::vector<GuestProgramInfo> programs;
    for (const Tool& tool : Tools) programs.push_back(Info(tool));
    return programs;
}

}  // namespace zu::interpreter
