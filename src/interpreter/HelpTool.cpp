// HELP [command]: a line on each command of this DOS, a screenful at a time.
#include <array>

#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/Tools.hpp"

namespace zu::interpreter {

namespace {
struct CommandHelp {
    std::string_view name;
    std::string_view text;
};

constexpr std::array<CommandHelp, 37> Commands{{
    {"BREAK", "Turns checking for Ctrl+C during all DOS calls on or off."},
    {"CALL", "Runs one batch file from another and comes back."},
    {"CD", "Shows or changes the current directory (also CHDIR)."},
    {"CLS", "Clears the screen."},
    {"COPY", "Copies files, or joins them into one (A+B C)."},
    {"CTTY", "Moves the console to another device (CON, NUL)."},
    {"DATE", "Shows or sets the date."},
    {"DEL", "Deletes files (also ERASE)."},
    {"DIR", "Lists the files and directories of a directory."},
    {"ECHO", "Shows a message, or turns the showing of commands on or off."},
    {"EXIT", "Ends the command interpreter."},
    {"FIND", "Shows the lines of files or of its input that hold a text."},
    {"FOR", "Runs a command for each member of a set of files or words."},
    {"GOTO", "Goes on at a labelled line of a batch file."},
    {"HELP", "Shows this list, or the line of one command."},
    {"IF", "Runs a command of a batch file when a condition holds."},
    {"LH", "Runs a program (also LOADHIGH; there is no upper memory)."},
    {"MD", "Makes a directory (also MKDIR)."},
    {"MEM", "Shows how much memory there is and how much is free."},
    {"MORE", "Shows its input a screenful at a time."},
    {"PATH", "Shows or sets the directories searched for programs."},
    {"PAUSE", "Waits for a key in a batch file."},
    {"PROMPT", "Changes the command prompt."},
    {"RD", "Removes an empty directory (also RMDIR)."},
    {"REM", "Marks a remark in a batch file."},
    {"REN", "Renames files (also RENAME)."},
    {"SET", "Shows, sets or removes environment variables."},
    {"SHIFT", "Moves the parameters of a batch file down by one."},
    {"SORT", "Sorts the lines of its input."},
    {"TIME", "Shows or sets the time."},
    {"TREE", "Draws the directories below a directory."},
    {"TRUENAME", "Shows the full name of a file or directory."},
    {"TYPE", "Shows the contents of a text file."},
    {"VER", "Shows the version of DOS."},
    {"VERIFY", "Turns checking of written files on or off."},
    {"VOL", "Shows the label of a disk."},
    {"", "Drive Z: holds COMMAND.COM and the programs above that are not built in."},
}};

constexpr std::size_t NameWidth = 10;
constexpr unsigned PageLines = 23;
constexpr std::string_view NoHelp = "Help not available for this command";

std::string Line(const CommandHelp& help) { return PadRight(help.name, NameWidth) + std::string(help.text) + "\r\n"; }
}  // namespace

std::uint8_t RunHelp(DosCalls& dos) {
    Parameters p = ParseParameters(CommandTail(dos));
    if (!p.values.empty()) {
        for (const auto& help : Commands)
            if (!help.name.empty() && SameDosName(help.name, p.values.front()))
                return dos.Write(StandardOutput, Line(help)) ? 0 : 1;
        dos.Write(StandardOutput, std::string(NoHelp) + "\r\n");
        return 1;
    }
    unsigned lines = 0;
    for (const auto& help : Commands) {
        dos.Write(StandardOutput, help.name.empty() ? "\r\n" + std::string(help.text) + "\r\n" : Line(help));
        if (++lines == PageLines) {
            dos.Write(StandardOutput, message::PressAnyKey);
            if (dos.ReadKey() == 0) dos.ReadKey();
            dos.Write(StandardOutput, "\r\n");
            lines = 0;
        }
    }
    return 0;
}

}  // namespace zu::interpreter
