// MORE: standard input a screenful at a time, "-- More --" and a key between.
#include "interpreter/CommandText.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/tools/Tools.hpp"
#include "text/ControlCharacters.hpp"

namespace zu::interpreter {

namespace {
constexpr unsigned ScreenRows = 25;
constexpr unsigned PageRows = ScreenRows - 1;  // the last row holds the prompt
constexpr std::size_t TabStop = 8;
using control::CtrlC;
constexpr std::string_view MorePrompt = "-- More --";

// The rows a line takes on the screen; one that fills its last row exactly
// leaves the cursor on the next before its line end moves it again.
unsigned RowsOf(std::string_view line, std::size_t columns) {
    std::size_t width = 0;
    for (char c : line) width = c == '\t' ? (width / TabStop + 1) * TabStop : width + 1;
    return static_cast<unsigned>(width / columns + 1);
}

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
    std::size_t columns = dos.ScreenColumns();
    unsigned shown = 0;
    for (const auto& line : SplitLines(ReadText(dos, StandardInput))) {
        unsigned rows = RowsOf(line, columns);
        if (shown > 0 && shown + rows > PageRows) {
            if (!WaitAtPrompt(dos)) return 0;
            shown = 0;
        }
        dos.Write(StandardOutput, line + "\r\n");
        shown += rows;
    }
    return 0;
}

}  // namespace zu::interpreter
