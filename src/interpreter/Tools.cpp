#include "interpreter/Tools.hpp"

#include "interpreter/DataArea.hpp"

namespace zu::interpreter {

namespace {
template <std::uint8_t (*Tool)(DosCalls&)>
std::uint8_t Start(ProgramContext& context) {
    DosCalls dos(context);
    return Tool(dos);
}

GuestProgramInfo Info(std::string_view name, std::uint8_t (*entry)(ProgramContext&)) {
    return {name, static_cast<std::uint16_t>(area::Size + area::StackBytes), area::StackBytes, entry};
}
}  // namespace

std::vector<GuestProgramInfo> BuiltInTools() {
    return {Info("MORE.COM", Start<RunMore>), Info("SORT.EXE", Start<RunSort>), Info("FIND.EXE", Start<RunFind>),
            Info("MEM.EXE", Start<RunMem>),   Info("TREE.COM", Start<RunTree>), Info("HELP.EXE", Start<RunHelp>)};
}

}  // namespace zu::interpreter
