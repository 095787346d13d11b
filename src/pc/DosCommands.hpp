#pragma once
// The commands of this DOS: those COMMAND.COM runs itself and the programs
// that stand beside it on drive Z:. The interpreter runs them and shows their
// help; zu's failure check asks which words the interpreter runs itself.
#include <array>
#include <cstddef>
#include <string_view>

namespace zu::pc {

enum class CommandKind { Internal, Tool };

struct DosCommand {
    std::string_view name;
    CommandKind kind;
    std::string_view summary;  // what it does: HELP's line and the first line of /?
    std::string_view usage;    // how it is written, shown by /? below the summary
    bool takesDot = false;     // also read straight before a ".", as in "CD.." and "ECHO."
    std::string_view sameAs = {};  // a second name (CHDIR) of a command described under its first (CD)
};

namespace command_kind {
inline constexpr CommandKind Internal = CommandKind::Internal;
inline constexpr CommandKind Tool = CommandKind::Tool;
}  // namespace command_kind

// In the order of their names, as HELP lists them.
inline constexpr std::array<DosCommand, 43> DosCommands{{
    {"BREAK", command_kind::Internal, "Turns checking for Ctrl+C during all DOS calls on or off.",
     "BREAK [ON | OFF]"},
    {"CALL", command_kind::Internal, "Runs one batch file from another and comes back.",
     "CALL [drive:][path]file [parameters]"},
    {"CD", command_kind::Internal, "Shows or changes the current directory (also CHDIR).",
     "CD [drive:][path]   or   CD ..", true},
    {"CHCP", command_kind::Internal, "Shows the active code page.", "CHCP [page]"},
    {"CHDIR", command_kind::Internal, {}, {}, true, "CD"},
    {"CLS", command_kind::Internal, "Clears the screen.", "CLS"},
    {"COPY", command_kind::Internal, "Copies files, or joins them into one (A+B C).",
     "COPY [/A | /B] source [+ source ...] [target] [/V]"},
    {"CTTY", command_kind::Internal, "Moves the console to another device (CON, NUL).", "CTTY device"},
    {"DATE", command_kind::Internal, "Shows or sets the date.", "DATE [mm-dd-yy]"},
    {"DEL", command_kind::Internal, "Deletes files (also ERASE).", "DEL [drive:][path]file [/P]"},
    {"DIR", command_kind::Internal, "Lists the files and directories of a directory.",
     "DIR [drive:][path][file] [/P] [/W] [/A[attributes]] [/O[order]] [/S] [/B] [/L]\r\n"
     "  /P a screenful at a time   /W names only, in rows   /S directories below too\r\n"
     "  /B names only, one a line  /L in small letters\r\n"
     "  /A with the attributes D H S R A (- for not)   /O sorted by N E S D G (- for reversed)",
     true},
    {"ECHO", command_kind::Internal, "Shows a message, or turns the showing of commands on or off.",
     "ECHO [ON | OFF]   or   ECHO message   or   ECHO.", true},
    {"ERASE", command_kind::Internal, {}, {}, false, "DEL"},
    {"EXIT", command_kind::Internal, "Ends the command interpreter.", "EXIT"},
    {"FIND", command_kind::Tool, "Shows the lines of files or of its input that hold a text.",
     "FIND [/V] [/C] [/N] [/I] \"text\" [file ...]\r\n"
     "  /V lines without the text   /C only the count   /N with line numbers   /I any case"},
    {"FOR", command_kind::Internal, "Runs a command for each member of a set of files or words.",
     "FOR %variable IN (set) DO command   (%%variable in a batch file)"},
    {"GOTO", command_kind::Internal, "Goes on at a labelled line of a batch file.", "GOTO label"},
    {"HELP", command_kind::Tool, "Shows this list, or the line of one command.", "HELP [command]"},
    {"IF", command_kind::Internal, "Runs a command of a batch file when a condition holds.",
     "IF [NOT] ERRORLEVEL number command\r\nIF [NOT] text1==text2 command\r\nIF [NOT] EXIST file command"},
    {"LH", command_kind::Internal, "Runs a program (also LOADHIGH; there is no upper memory).",
     "LH [/L:region] program [parameters]"},
    {"LOADHIGH", command_kind::Internal, {}, {}, false, "LH"},
    {"MD", command_kind::Internal, "Makes a directory (also MKDIR).", "MD [drive:]path", true},
    {"MEM", command_kind::Tool, "Shows how much memory there is and how much is free.", "MEM"},
    {"MKDIR", command_kind::Internal, {}, {}, true, "MD"},
    {"MORE", command_kind::Tool, "Shows its input a screenful at a time.", "MORE < file   or   command | MORE"},
    {"PATH", command_kind::Internal, "Shows or sets the directories searched for programs.",
     "PATH [drive:]path[;...]   or   PATH ;   (none)"},
    {"PAUSE", command_kind::Internal, "Waits for a key in a batch file.", "PAUSE"},
    {"PROMPT", command_kind::Internal, "Changes the command prompt.",
     "PROMPT [text]   $P directory  $G >  $L <  $B |  $Q =  $D date  $T time  $V version  $N drive  $_ new "
     "line  $E Esc  $H backspace  $$ $"},
    {"RD", command_kind::Internal, "Removes an empty directory (also RMDIR).", "RD [drive:]path", true},
    {"REM", command_kind::Internal, "Marks a remark in a batch file.", "REM [remark]"},
    {"REN", command_kind::Internal, "Renames files (also RENAME).", "REN [drive:][path]file newname"},
    {"RENAME", command_kind::Internal, {}, {}, false, "REN"},
    {"RMDIR", command_kind::Internal, {}, {}, true, "RD"},
    {"SET", command_kind::Internal, "Shows, sets or removes environment variables.", "SET [name=[value]]"},
    {"SHIFT", command_kind::Internal, "Moves the parameters of a batch file down by one.", "SHIFT"},
    {"SORT", command_kind::Tool, "Sorts the lines of its input.",
     "SORT [/R] [/+column] [< file]\r\n  /R backwards   /+n from column n on"},
    {"TIME", command_kind::Internal, "Shows or sets the time.", "TIME [hh:mm[:ss[.cc]]]"},
    {"TREE", command_kind::Tool, "Draws the directories below a directory.",
     "TREE [drive:][path] [/F] [/A]\r\n  /F with the files   /A with plain characters"},
    {"TRUENAME", command_kind::Internal, "Shows the full name of a file or directory.", "TRUENAME [path]"},
    {"TYPE", command_kind::Internal, "Shows the contents of a text file.", "TYPE [drive:][path]file"},
    {"VER", command_kind::Internal, "Shows the version of DOS.", "VER"},
    {"VERIFY", command_kind::Internal, "Turns checking of written files on or off.", "VERIFY [ON | OFF]"},
    {"VOL", command_kind::Internal, "Shows the label of a disk.", "VOL [drive:]"},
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
