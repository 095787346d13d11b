// MEM: conventional memory and the largest program that would fit now.
#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/tools/Tools.hpp"

namespace zu::interpreter {

namespace {
constexpr std::uint32_t ConventionalBytes = 640 * 1024;
constexpr std::size_t NumberWidth = 10;
// DOS 5's /C, /D and /P list programs and drivers; with none resident that
// is the summary alone, so they are taken rather than refused.
constexpr std::string_view DosFiveSwitches = "CDP";
}  // namespace

std::uint8_t RunMem(DosCalls& dos) {
    if (RefuseUnknownSwitch(dos, ParseParameters(CommandTail(dos)), DosFiveSwitches)) return 1;
    std::string text = "\r\n";
    text += PadLeft(Decimal(ConventionalBytes), NumberWidth) + " bytes total conventional memory\r\n";
    text += PadLeft(Decimal(dos.LargestFreeBytes()), NumberWidth) + " largest executable program size\r\n";
    dos.Write(StandardOutput, text);
    return 0;
}

}  // namespace zu::interpreter
