#pragma once
// The commands of this DOS: those COMMAND.COM runs itself and the programs
// that stand beside it on drive Z:. The interpreter runs them and shows their
// help; zu's failure check asks which words the interpreter runs itself.
#include <array>
#include <cstddef>
#include <string_view>

namespace zu::pc {

// Interpreter: COMMAND.COM itself, started as a program like a tool.
enum class CommandKind { Internal, Tool, Interpreter };

struct DosCommand {
    std::string_view name;
    CommandKind kind;
    std::string_view summary;      // what it does: HELP's line and the first line of /?
    std::string_view usage;        // how it is written, shown by /? below the summary
    bool takesDot = false;         // also read straight before a ".", as in "CD.." and "ECHO."
    std::string_view sameAs = {};  // a second name (CHDIR) of a command described under its first (CD)
};

// In the order of their names, as HELP lists them.
inline constexpr std::array<DosCommand, 44> DosCommands{{
    {"BREAK", CommandKind::Internal, "Turns checking for Ctrl+C during all DOS calls on or off.", "BREAK [ON | OFF]"},
    {"CALL", CommandKind::Internal, "Runs one batch file from another and comes back.",
     "CALL [drive:][path]file [parameters]"},
    {"CD", CommandKind::Internal, "Shows or changes the current directory (also CHDIR).",
     "CD [drive:][path]   or   CD ..", true},
    {"CHCP", CommandKind::Internal, "Shows the active code page.", "CHCP [page]"},
    {"CHDIR", CommandKind::Internal, {}, {}, true, "CD"},
    {"CLS", CommandKind::Internal, "Clears the screen.", "CLS"},
    {"COMMAND", CommandKind::Interpreter, "Starts another command interpreter; EXIT ends it.",
     "COMMAND [/C command]\r\n  /C runs the command, then ends"},
    {"COPY", CommandKind::Internal, "Copies files, or joins them into one (A+B C).",
     "COPY [/A | /B] source [+ source ...] [target] [/V]"},
    {"CTTY", CommandKind::Internal, "Moves the console to another device (CON, NUL).", "CTTY device"},
    {"DATE", CommandKind::Internal, "Shows or sets the date.", "DATE [mm-dd-yy]"},
    {"DEL", CommandKind::Internal, "Deletes files (also ERASE).", "DEL [drive:][path]file [/P]\r\n  /P asks before each file"},
    {"DIR", CommandKind::Internal, "Lists the files and directories of a directory.",
     "DIR [drive:][path][file] [/P] [/W] [/A[attributes]] [/O[order]] [/S] [/B] [/L]\r\n"
     "  /P a screenful at a time   /W names only, in rows   /S directories below too\r\n"
     "  /B names only, one a line  /L in small letters\r\n"
     "  /A with the attributes D H S R A (- for not)\r\n"
     "  /O sorted by N name, E extension, S size, D date, G directories first\r\n"
     "     (- before a letter reverses it)",
     true},
    {"ECHO", CommandKind::Internal, "Shows a message, or turns the showing of commands on or off.",
     "ECHO [ON | OFF]   or   ECHO message   or   ECHO.", true},
    {"ERASE", CommandKind::Internal, {}, {}, false, "DEL"},
    {"EXIT", CommandKind::Internal, "Ends the command interpreter.", "EXIT"},
    {"FIND", CommandKind::Tool, "Shows the lines of files or of its input that hold a text.",
     "FIND [/V] [/C] [/N] [/I] \"text\" [file ...]\r\n"
     "  /V lines without the text   /C only the count\r\n"
     "  /N with line numbers        /I any case"},
    {"FOR", CommandKind::Internal, "Runs a command for each member of a set of files or words.",
     "FOR %variable IN (set) DO command   (%%variable in a batch file)"},
    {"GOTO", CommandKind::Internal, "Goes on at a labelled line of a batch file.", "GOTO label"},
    {"HELP", CommandKind::Tool, "Shows this list, or the line of one command.", "HELP [command]"},
    {"IF", CommandKind::Internal, "Runs a command of a batch file when a condition holds.",
     "IF [NOT] ERRORLEVEL number command\r\nIF [NOT] text1==text2 command\r\nIF [NOT] EXIST file command"},
    {"LH", CommandKind::Internal, "Runs a program (also LOADHIGH; there is no upper memory).",
     "LH [/L:region] program [parameters]"},
    {"LOADHIGH", CommandKind::Internal, {}, {}, false, "LH"},
    {"MD", CommandKind::Internal, "Makes a directory (also MKDIR).", "MD [drive:]path", true},
    {"MEM", CommandKind::Tool, "Shows how much memory there is and how much is free.", "MEM"},
    {"MKDIR", CommandKind::Internal, {}, {}, true, "MD"},
    {"MORE", CommandKind::Tool, "Shows its input a screenful at a time.", "MORE < file   or   command | MORE"},
    {"PATH", CommandKind::Internal, "Shows or sets the directories searched for programs.",
     "PATH [drive:]path[;...]   or   PATH ;   (none)"},
    {"PAUSE", CommandKind::Internal, "Waits for a key in a batch file.", "PAUSE"},
    {"PROMPT", CommandKind::Internal, "Changes the command prompt.",
     "PROMPT [text]\r\n"
     "  $P directory  $N drive  $D date  $T time  $V version  $G >  $L <  $B |  $Q =\r\n"
     "  $_ new line  $E Esc  $H backspace  $$ $"},
    {"RD", CommandKind::Internal, "Removes an empty directory (also RMDIR).", "RD [drive:]path", true},
    {"REM", CommandKind::Internal, "Marks a remark in a batch file.", "REM [remark]"},
    {"REN", CommandKind::Internal, "Renames files (also RENAME).", "REN [drive:][path]file newname"},
    {"RENAME", CommandKind::Internal, {}, {}, false, "REN"},
    {"RMDIR", CommandKind::Internal, {}, {}, true, "RD"},
    {"SET", CommandKind::Internal, "Shows, sets or removes environment variables.", "SET [name=[value]]"},
    {"SHIFT", CommandKind::Internal, "Moves the parameters of a batch file down by one.", "SHIFT"},
    {"SORT", CommandKind::Tool, "Sorts the lines of its input.",
     "SORT [/R] [/+column] [< file]\r\n  /R backwards   /+n from column n on"},
    {"TIME", CommandKind::Internal, "Shows or sets the time.", "TIME [hh:mm[:ss[.cc]]]"},
    {"TREE", CommandKind::Tool, "Draws the directories below a directory.",
     "TREE [drive:][path] [/F] [/A]\r\n  /F with the files   /A with plain characters"},
    {"TRUENAME", CommandKind::Internal, "Shows the full name of a file or directory.", "TRUENAME [path]"},
    {"TYPE", CommandKind::Internal, "Shows the contents of a text file.", "TYPE [drive:][path]file"},
    {"VER", CommandKind::Internal, "Shows the version of DOS.", "VER"},
    {"VERIFY", CommandKind::Internal, "Turns checking of written files on or off.", "VERIFY [ON | OFF]"},
    {"VOL", CommandKind::Internal, "Shows the label of a disk.", "VOL [drive:]"},
}};

// The command of that name, of either kind; none when there is no such command.
const DosCommand* FindDosCommand(std::string_view name);
// The row that describes a command: its own, or its first name's.
const DosCommand& Described(const DosCommand& command);

// The internal command a command line begins with, as COMMAND.COM reads it:
// the word up to a blank or one of / \ < > | * ? = , ; or, for the commands
// read before a ".", up to the dot. length counts the characters of its name.
struct InternalMatch {
    const DosCommand* command = nullptr;
    std::size_t length = 0;
};
InternalMatch MatchInternalCommand(std::string_view line);
std::size_t CommandWordLength(std::string_view line);

}  // namespace zu::pc
