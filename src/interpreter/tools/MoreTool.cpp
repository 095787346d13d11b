// MORE: standard input a screenful at a time, "-- More --" and a key between.
#include "interpreter/CommandText.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/tools/Tools.hpp"
#include "text/ControlCharacters.hpp"

namespace zu::interpreter {

namespace {
using control::CtrlC;
constexpr std::string_view MorePrompt = "-- More --";

// False when the user stops with Ctrl-C.
bool WaitAtPrompt(DosCalls& dos) {
    dos.Write(StandardOutput, MorePrompt);
    std::uint8_t key = dos.ReadKey();
    if (key == 0) dos.ReadKey();
    dos.Write(StandardOutput, key == CtrlC ? "^C\r\n" : "\r\n");
    return key != CtrlC;
}
}  // namespace

std::uint8_t RunMore(DosCalls& dos) {
    ScreenPage page(dos.ScreenColumns());
    for (const auto& line : SplitLines(ReadText(dos, StandardInput))) {
        if (page.Overflows(line) && !WaitAtPrompt(dos)) return 0;
        dos.Write(StandardOutput, line + "\r\n");
    }
    return 0;
}

}  // namespace zu::interpreter
