// HELP [command]: a line on each command of this DOS, a screenful at a time.
#include <optional>

#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/tools/Tools.hpp"
#include "pc/DosCommands.hpp"

namespace zu::interpreter {

namespace {
constexpr std::string_view DriveNote = "Drive Z: holds COMMAND.COM and the programs above that are not built in.";
constexpr std::size_t NameWidth = 10;
constexpr std::string_view NoHelp = "Help not available for this command";

std::string Line(const pc::DosCommand& command) {
    return PadRight(command.name, NameWidth) + std::string(command.summary) + "\r\n";
}

void WaitForKey(DosCalls& dos) {
    dos.Write(StandardOutput, message::PressAnyKey);
    if (dos.ReadKey() == 0) dos.ReadKey();
    dos.Write(StandardOutput, "\r\n");
}
}  // namespace

std::uint8_t RunHelp(DosCalls& dos) {
    Parameters p = ParseParameters(CommandTail(dos));
    if (!p.values.empty()) {
        const pc::DosCommand* command = pc::FindDosCommand(p.values.front());
        if (command != nullptr) return dos.Write(StandardOutput, Line(pc::Described(*command))) ? 0 : 1;
        dos.Write(StandardOutput, std::string(NoHelp) + "\r\n");
        return 1;
    }
    // Written to a file or a device, nobody is there to press a key.
    std::optional<ScreenPage> page;
    if (dos.WritesToConsole(StandardOutput)) page.emplace(dos.ScreenColumns());
    for (const pc::DosCommand& command : pc::DosCommands) {
        if (!command.sameAs.empty()) continue;  // told on its first name's line
        std::string line = Line(command);
        if (page && page->Overflows(std::string_view(line).substr(0, line.size() - 2))) WaitForKey(dos);
        dos.Write(StandardOutput, line);
    }
    dos.Write(StandardOutput, "\r\n" + std::string(DriveNote) + "\r\n");
    return 0;
}

}  // namespace zu::interpreter
