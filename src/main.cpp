// The zu executable: reads its options, builds the virtual PC with zu and the
// command interpreter in it, and runs zu in the terminal or from a key script.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "resident/ZuProgram.hpp"
#include "interpreter/Interpreter.hpp"
#include "interpreter/tools/Tools.hpp"
#include "machine/HeadlessFace.hpp"
#include "machine/KeyScript.hpp"
#include "machine/Machine.hpp"
#include "secrets/SecretRules.hpp"
#include "settings/Settings.hpp"
#include "shell/ShellRun.hpp"
#include "terminal/ExitText.hpp"
#include "terminal/Signals.hpp"
#include "terminal/TerminalFace.hpp"

#ifndef ZU_VERSION
// Stands in when the build defines no version. It has to be a string literal, since VersionText
// joins it to "zu " by placing the two literals side by side.
#define ZU_VERSION "unknown"
#endif

namespace zu {
extern const char BuildRevision[];  // empty when built outside a git checkout
}

namespace {

namespace fs = std::filesystem;
using zu::machine::MachineOptions;

// The status main returns for a UsageError; the help text promises 2, so the two must change
// together.
constexpr int UsageErrorStatus = 2;
constexpr int RefusedStatus = 1;
constexpr std::string_view ZuProgramName = "ZU.COM";
// Counts the blank that CommandTail puts before the dictionary name, so the longest name
// SetDictionary lets through is 125 bytes.
constexpr std::size_t MaxCommandTail = 126;

// A raw string: quotes and backslashes stand as they print. Defaults, limits and exit codes are
// written out by hand here, so a change to videoMode, AddDrive's letters, Dimension's limits or
// the status constants needs the same change in this text.
constexpr std::string_view HelpText =
    R"(Usage: zu [OPTION]... [DICTIONARY]
  or:  zu --shell [NAME] [OPTION]... [DICTIONARY]
  or:  zu [OPTION]... -- COMMAND [ARGUMENT]...

zu (Zealously Useful) is a command line front end for DOS. It runs a small
virtual PC in this terminal, starts the DOS command interpreter in it and
serves every command line the interpreter reads with its own line editor:
a history of the last 20 lines, macros on F1 to F10, and spelling
correction of command words that learns from your answers.

DOS programs of your own (.COM and .EXE files, 8086 to 386 real mode) run
in the virtual PC, and zu edits the lines they read (INT 21h 0Ah) as it
edits the interpreter's. A program that needs protected mode (a DOS
extender) or a graphics mode is stopped with a message ("Program stopped:
graphics mode 13h, which this PC does not show") and exit code 255; a file
that is no program says "Cannot run NAME: not a real-mode DOS program".

Shell mode: --shell NAME starts the shell NAME (bash, zsh, dash, mksh, sh)
on a pseudo-terminal in this terminal, with its own line editor off, and
serves each of its command lines with zu's editor and keys; "--" starts any
other program that reads lines the same way. Full-screen programs (vim,
less, top) and password prompts get the keys as typed, as without zu.
Without NAME, --shell starts $SHELL, else the login shell. The program gets
ZU set to the name of its terminal, so that a start-up file can tell it
runs in front of zu (see the man page for the line for ~/.bashrc).
  zu --shell                      your shell with zu's line editor
  zu --shell bash                 bash with zu's line editor
  zu -- python3 -q                any program that reads lines
  zu --shell dash --keys 'echo hi{Enter}exit{Enter}'
                                  a run without a terminal: the screen after

Options:
  --shell [NAME]     start the shell NAME, or your shell, in front of zu (see
                     above); NAME may be left out at the end or before
                     another option
  --nest             start zu --shell even in a terminal zu runs in front of
                     already (else it refuses)
  --size COLSxROWS   the terminal size of a run with --keys in the shell
                     mode (default: 80x25)
  --root DIR         the folder that is drive C: (default: the current folder)
  --drive X=DIR      make folder DIR drive X: (A to Y, not C); may be repeated
  --env NAME=VALUE   set a DOS environment variable; NAME= removes it
                     (COMSPEC=Z:\COMMAND.COM, PATH=C:\;Z:\ and PROMPT=$P$G
                     are set)
  --mode 1|3|7       text mode: 1 is 40x25, 3 is 80x25 colour (default),
                     7 is 80x25 monochrome
  --keys SCRIPT      run without a terminal, typing the key script SCRIPT,
                     and print the screen when the keys run out
  --keys-file FILE   the same with the script read from FILE
                     (for either, "-" reads the script from standard input)
  --help             show this help and exit
  --version          show the version and exit

Editor keys:
  Left, Right            move one character
  Ctrl-Left, Ctrl-Right  move one word
  Home, End              go to the start or the end of the line
  Ins                    switch between insert and overwrite mode
  Del, Backspace         delete the character under or left of the cursor
  Ctrl-T                 delete a word
  Ctrl-Y                 delete the whole line
  Ctrl-End               delete to the end of the line
  Up, Down               bring back older and newer lines of the history
  F1 to F10              put a macro on the line
  Ctrl-\                 switch between the editor and plain DOS input
  Enter                  hand the line to the interpreter
In the shell mode also:
  Tab                    complete a command or file name; a second Tab
                         lists the matches (commands: PATH and the shell's
                         builtins; bash, zsh and mksh also its aliases and
                         functions, dash not)
  Ctrl-R                 search the history backwards as you type (Ctrl-R
                         again: older; Enter: run; Esc: edit; Ctrl-G: undo)
  Ctrl-L                 clear the screen, the prompt and the line kept
  Ctrl-\                 drop what was typed and leave this one line to
                         the program's own input
Lines that other programs read (a script's read, a python script's input())
are edited too, with a history of each program's own, kept for the session
only.

Commands for zu itself (typed at the DOS prompt, or at the shell's prompt
in the shell mode as zu:list, zu:learn gti = git, ...):
  ZU:MACRO F<n> = <text>   assign a macro to a function key
  ZU:LIST                  list the words learnt and the macros
  ZU:LEARN <word1> = <word2>  relate word two to word one at once
  ZU:FORGET <word>         forget a word and all relations to it
  ZU:SWITCH <file>         switch to another dictionary file
  ZU:SAVE                  save the dictionary
  ZU:EPSILON = <value>     set how many uses make a correction certain
  zu:settings              (shell mode) read the settings file again

The dictionary file is DICTIONARY, by default Default.ZU, in the DOS
directory that is current when zu starts: the --root folder. It is created
when missing and saved on EXIT, ZU:SAVE and ZU:SWITCH, and when zu is
told to end (SIGTERM, SIGHUP, or the terminal going away). The shell mode
keeps its own, shell.zu (or DICTIONARY; a name with a "/" is a path) in
$XDG_DATA_HOME/zu, by default ~/.local/share/zu; there words keep their
case, a command the shell did not find is corrected at its next prompt, and
the file is also saved when the shell or zu ends.

Key scripts: characters type themselves (line breaks are ignored); {Name}
types a key: Enter, Esc, Tab, Bksp, Ins, Del, Home, End, PgUp, PgDn, Up,
Down, Left, Right, Ctrl-Left, Ctrl-Right, Ctrl-Home, Ctrl-End, F1 to F12,
Shift-F1 to Shift-F10, Ctrl-F1 to Ctrl-F10, Alt-F1 to Alt-F10, Ctrl-A to
Ctrl-Z, Ctrl-Break, Ctrl-\ (names in any case); {{} types "{", and
{0xCC:0xSS} types character code CC with scan code SS. Ctrl-C and
Ctrl-Break also reach a program that goes on a while without asking for a
key, so that a script can stop an endless batch file. The report lists the
25 screen rows, the lines the interpreter received, the cursor, and whether
zu is still running. In the shell mode text may be any Unicode characters,
each key is typed when zu waits for one, and the report lists the rows of
--size.

Exit status: zu's exit code, in the shell mode the program's (128 and the
signal's number when a signal ended it); 0 when the keys of a script ran out
first; 2 for a mistake in the options or the key script; 1 when zu --shell
refuses to start in front of a terminal that zu runs in front of already.
)";

// Thrown for a mistake in the options or the key script, from parsing up to the start of a run.
// main catches it, puts "zu: " before the message and returns UsageErrorStatus, so the messages
// carry neither a prefix nor a line end.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Filled by ParseArguments and passed on as const after that. The optional fields tell "not given"
// from any value, which the checks for options given twice or together rest on.
struct Options {
    bool help = false;
    bool version = false;
    std::optional<fs::path> root;
    std::vector<zu::machine::DriveMapping> drives;
    // Starts from the defaults, so that --env can replace or remove one of them as well as add a
    // variable.
    std::vector<std::pair<std::string, std::string>> environment = MachineOptions::DefaultEnvironment();
    std::uint8_t videoMode = 3;
    std::optional<std::string> keys;      // the script itself
    std::optional<std::string> keysFile;  // or where to read it
    std::optional<std::string> dictionary;
    std::optional<std::string> dictionaryArgument;  // as given, for the shell mode's host files
    // The shell mode.
    std::optional<std::string> shell;
    std::vector<std::string> command;  // after "--"
    std::optional<zu::shell::PtySize> size;
    bool nest = false;
    // Kept as a flag because the values cannot tell: --mode 3 leaves videoMode as it was by
    // default, yet CheckShellMode must still refuse it in the shell mode.
    bool virtualPcOption = false;  // one of --root, --drive, --env, --mode given
    // True for --shell and for "--" COMMAND alike. Run branches on it before it builds a virtual
    // PC.
    bool ShellMode() const { return shell.has_value() || !command.empty(); }
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Turns UTF-8 text into code page 437 bytes for the virtual PC. One character outside that page
// refuses the whole text, and the caller's words in what say which option it came from.
std::string Cp437Text(std::string_view text, std::string_view what) {
    auto bytes = zu::machine::Utf8ToCp437(text);
    if (!bytes) throw UsageError(std::string(what) + " " + Quoted(text) + " has characters DOS cannot show");
    return *bytes;
}

// Returns the folder as an absolute path. The error_code forms report a file system error through
// ec instead of throwing, so a folder that cannot be examined ends in the same UsageError as a
// missing one.
fs::path ExistingFolder(const std::string& folder, std::string_view option) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        throw UsageError(std::string(option) + ": " + Quoted(folder) + " is not a folder");
    return fs::absolute(folder, ec);
}

void AddDrive(Options& o, std::string_view setting) {
    auto equals = setting.find('=');
    // The "=" must be the second character. This one test refuses a missing "=" (npos), "=DIR" (0)
    // and "AB=DIR" (2), and makes setting[0] and substr(2) below valid. "D=" passes here and fails
    // in ExistingFolder as an empty folder.
    if (equals != 1) throw UsageError("--drive needs X=DIR, not " + Quoted(setting));
    char letter = setting[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    // Z: is left out as the default COMSPEC and PATH point to it.
    if (letter < 'A' || letter > 'Y')
        throw UsageError("--drive: " + Quoted(setting.substr(0, 1)) + " is no drive letter from A to Y");
    if (letter == 'C') throw UsageError("--drive: drive C: is the --root folder");
    // Compared after the letter was made upper case, so d=DIR and D=DIR count as the same drive.
    for (const auto& d : o.drives)
        if (d.letter == letter) throw UsageError(std::string("--drive: drive ") + letter + ": is given twice");
    o.drives.push_back({letter, ExistingFolder(std::string(setting.substr(2)), "--drive")});
}

// Splits at the first "=", so the value may hold more of them: "A=B=C" sets A to "B=C". When a
// name is given again, the later setting wins.
void SetEnvironment(Options& o, std::string_view setting) {
    auto equals = setting.find('=');
    if (equals == std::string_view::npos || equals == 0)
        throw UsageError("--env needs NAME=VALUE, not " + Quoted(setting));
    std::string name(setting.substr(0, equals));
    // Only a to z are changed. The bytes of a longer UTF-8 character lie outside that range, so
    // the conversion that follows still gets whole characters.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name = Cp437Text(name, "--env: the name");
    std::string value = Cp437Text(setting.substr(equals + 1), "--env: the value");
    auto& env = o.environment;
    auto existing = std::find_if(env.begin(), env.end(), [&](const auto& entry) { return entry.first == name; });
    // An empty value removes the variable; removing one that is not there does nothing and is no
    // error.
    if (value.empty()) {
        if (existing != env.end()) env.erase(existing);
    } else if (existing != env.end()) {
        existing->second = std::move(value);  // keeps its place in the block
    } else {
        env.emplace_back(std::move(name), std::move(value));
    }
}

std::uint8_t VideoMode(std::string_view mode) {
    if (mode == "1" || mode == "3" || mode == "7") return static_cast<std::uint8_t>(mode[0] - '0');
    throw UsageError("--mode: " + Quoted(mode) + " is not 1, 3 or 7");
}

// Keeps the name in two forms: code page 437 bytes for ZU.COM's command tail, and the argument as
// typed for the shell mode. Both are set last, after every check has passed.
void SetDictionary(Options& o, std::string_view name) {
    if (o.dictionary) throw UsageError("only one DICTIONARY may be given, not also " + Quoted(name));
    // DOS command lines use these characters as separators, so a name holding one could not pass
    // through the command tail as a single word.
    if (name.find_first_of(" \t,;=") != std::string_view::npos)
        throw UsageError("DICTIONARY " + Quoted(name) + " may not hold spaces, tabs, \",\", \";\" or \"=\"");
    std::string bytes = Cp437Text(name, "DICTIONARY");
    // The one extra byte is the blank CommandTail puts in front: 125 bytes make 126 and pass, 126
    // make 127 and are refused.
    if (bytes.size() + 1 > MaxCommandTail) throw UsageError("DICTIONARY " + Quoted(name) + " is too long");
    o.dictionary = std::move(bytes);
    o.dictionaryArgument = std::string(name);
}

// Reads a plain decimal number from 2 to largest; a sign, a blank or any other character gives
// nullopt.
std::optional<int> Dimension(std::string_view digits, int largest) {
    // Four digits at most keep n at 9999 or below, so the sum cannot overflow before the range is
    // checked.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // For "132" n goes 1, then 10 + 3 = 13, then 130 + 2 = 132.
        n = n * 10 + (c - '0');
    }
    if (n < 2 || n > largest) return std::nullopt;
    return n;
}

zu::shell::PtySize TerminalSize(std::string_view text) {
    constexpr int MostColumns = 1000, MostRows = 500;
    // The first "x" divides the text. A second one lands in the rows part, where Dimension refuses
    // it as no digit: "80x25x2" fails on "25x2".
    auto x = text.find('x');
    auto columns = x == std::string_view::npos ? std::nullopt : Dimension(text.substr(0, x), MostColumns);
    auto rows = x == std::string_view::npos ? std::nullopt : Dimension(text.substr(x + 1), MostRows);
    if (!columns || !rows)
        throw UsageError("--size needs COLSxROWS (2 to 1000 columns, 2 to 500 rows), not " + Quoted(text));
    // The order turns round here: the option names columns first, PtySize takes rows first, so
    // "80x25" becomes {25, 80}.
    return {*rows, *columns};
}

// Options that take a value, as "--name VALUE" or "--name=VALUE".
void ApplyValueOption(Options& o, std::string_view name, const std::string& value) {
    // Only noted here, not judged, since --shell or "--" may still follow; CheckShellMode decides
    // once the whole command line is read.
    if (name == "--root" || name == "--drive" || name == "--env" || name == "--mode") o.virtualPcOption = true;
    if (name == "--shell") {
        if (o.shell) throw UsageError("--shell is given twice");
        // Reached by "--shell=" or an empty argument after --shell. A bare --shell comes with the
        // name from UserShell.
        if (value.empty()) throw UsageError("--shell needs the name of a shell");
        o.shell = value;
    } else if (name == "--size") {
        // A repeated --size replaces the earlier one, as does --mode, while --root and --shell
        // refuse a second value.
        o.size = TerminalSize(value);
    } else if (name == "--root") {
        if (o.root) throw UsageError("--root is given twice");
        o.root = ExistingFolder(value, "--root");
    } else if (name == "--drive") {
        AddDrive(o, value);
    } else if (name == "--env") {
        SetEnvironment(o, value);
    } else if (name == "--mode") {
        o.videoMode = VideoMode(value);
    } else {
        // Only --keys and --keys-file are left for this branch, as ParseArguments lets through no
        // name outside ValueOptions. Testing both fields also refuses the same option given twice.
        if (o.keys || o.keysFile) throw UsageError("only one of --keys and --keys-file may be given");
        (name == "--keys" ? o.keys : o.keysFile) = value;
    }
}

// Each name here needs its own branch in ApplyValueOption. One added to this list alone would fall
// through to the last branch there and be stored as a --keys-file.
constexpr std::string_view ValueOptions[] = {"--root", "--drive",     "--env",   "--mode",
                                             "--keys", "--keys-file", "--shell", "--size"};

bool TakesValue(std::string_view name) {
    for (auto option : ValueOptions)
        if (option == name) return true;
    return false;
}

// The shell of a bare --shell: $SHELL, else the login shell of the password
// database, else sh.
std::string UserShell() {
    // An empty SHELL counts as unset, and so does an empty shell field in the password entry
    // below. The result is a std::string, so the text is copied out of storage that later calls
    // may overwrite.
    if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') return shell;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_shell != nullptr && *user->pw_shell)
        return user->pw_shell;
    return "/bin/sh";
}

// --shell without NAME: last, or before another option.
bool NameLeftOut(const std::vector<std::string>& args, std::size_t shellOption) {
    // The size test comes first and keeps the index in range. Any other word is taken as NAME, so
    // in "zu --shell words.zu" words.zu is the shell and not the dictionary.
    return shellOption + 1 == args.size() || args[shellOption + 1].starts_with("-");
}

// Holds the rules between options. It runs after the last argument, so the order in which options
// were typed makes no difference.
void CheckShellMode(const Options& o, bool optionsEnded) {
    if (optionsEnded && o.command.empty()) throw UsageError("\"--\" needs a COMMAND to start");
    if (o.shell && !o.command.empty()) throw UsageError("--shell and \"--\" COMMAND cannot both be given");
    // A command after "--" does not count here, because RefusesToNest checks only --shell runs and
    // has nothing to override for a command.
    if (o.nest && !o.shell) throw UsageError("--nest is for --shell");
    if (o.size && !o.ShellMode()) throw UsageError("--size is for the shell mode (--shell NAME or -- COMMAND)");
    if (o.virtualPcOption && o.ShellMode())
        throw UsageError("--root, --drive, --env and --mode are for the virtual PC, not the shell mode");
}

// Goes through the arguments once, from left to right, and throws at the first mistake. --help and
// --version only set flags, so a mistake elsewhere on the line is reported instead of the help.
Options ParseArguments(const std::vector<std::string>& args) {
    Options o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Tested before everything else, so that the command keeps arguments that look like zu's
        // options: in "zu -- python3 -q" the "-q" goes to python3.
        if (optionsEnded) {
            o.command.push_back(arg);
        } else if (arg.size() < 2 || arg[0] != '-') {
            SetDictionary(o, arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--nest") {
            o.nest = true;
        } else if (arg == "--shell" && NameLeftOut(args, i)) {
            ApplyValueOption(o, arg, UserShell());
        } else {
            auto equals = arg.find('=');
            // Without "=" the position is npos and name becomes the whole argument. With it the
            // split is at the first one: "--drive=D=/games" gives --drive and "D=/games".
            std::string name = arg.substr(0, equals);
            if (!TakesValue(name)) throw UsageError("unknown option " + Quoted(arg));
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it starts with, which "--keys-file -" depends
                // on, and moves i past it so that the loop does not read it again as an option.
                value = args[++i];
            } else {
                throw UsageError(name + " needs a value");
            }
            ApplyValueOption(o, name, value);
        }
    }
    CheckShellMode(o, optionsEnded);
    return o;
}

std::string ReadAll(std::istream& in) { return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}; }

// One of keys and keysFile must be set. Callers ask StreamsScript first, so a keysFile that gets
// here is "-"; with a path, the path itself would be returned as the script.
std::string KeyScriptText(const Options& o) {
    const std::string& source = o.keys ? *o.keys : *o.keysFile;
    if (source == "-") return ReadAll(std::cin);
    return source;
}

// C: goes in first, then the --drive folders in the order given. AddDrive has already refused C:
// and repeated letters, so each letter appears once.
MachineOptions MachineOptionsFor(const Options& o) {
    MachineOptions m;
    std::error_code ec;
    m.drives.push_back({'C', o.root ? *o.root : fs::current_path(ec)});
    m.drives.insert(m.drives.end(), o.drives.begin(), o.drives.end());
    m.environment = o.environment;
    m.videoMode = o.videoMode;
    return m;
}

// The leading blank parts the name from the program's name, as in a tail typed at a DOS prompt.
// Without a dictionary the tail is empty.
std::string CommandTail(const Options& o) { return o.dictionary ? " " + *o.dictionary : std::string(); }

// Without a terminal, SIGTERM and SIGHUP act at zu's next key as they do in
// one: zu keeps what it learnt on its way out, and the signal ends the run.
class HeadlessEnding {
public:
    explicit HeadlessEnding(zu::machine::Machine& machine) : screen_(machine.Mem(), machine.Screen()) {}

    // The feed, with a pending end asked of the programs before the next key.
    template <typename NextKey>
    zu::machine::KeyFeed Guard(NextKey next) {
        // The feed keeps a pointer to this object, so a HeadlessEnding must outlive the face it
        // guards; both runs declare it first. The lambda is mutable because calling next may
        // change what it captured.
        return [this, next = std::move(next)]() mutable -> std::optional<zu::machine::Key> {
            int sig = signals_.PendingEnd();
            // Once the end has been asked for, keys flow again, so a program that reads a key on
            // its way out gets one and is not interrupted a second time.
            if (sig == 0 || asked_) [[likely]]
                return next();
            asked_ = true;
            // Copied before the throw, because programs may still write to the screen while they
            // end; Finish hands ExitTextRows both the copy and the live screen.
            atRequest_.Take(screen_);
            throw zu::EndRequested{sig};
        };
    }

    // Does not return, so after a caught EndRequested the callers below go on to no report and no
    // exit status. The rows go to standard error, and only when the exception arrives with
    // dataLost set.
    [[noreturn]] void Finish(const zu::EndRequested& end) {
        if (end.dataLost)
            for (const std::string& row : ExitTextRows(screen_, atRequest_, zu::terminal::Glyphs(true)))
                std::cerr << row << "\n";
        signals_.Deliver(end.signal);
    }

private:
    // Declared first, so the guard is in place before the other members are built and is the last
    // to go.
    zu::terminal::SignalGuard signals_{zu::terminal::SignalGuard::Guarding::EndsOnly};
    zu::terminal::TextScreen screen_;
    zu::terminal::ScreenCopy atRequest_;
    bool asked_ = false;
};

int RunHeadless(zu::machine::Machine& machine, const std::string& tail, const std::vector<zu::machine::Key>& keys) {
    HeadlessEnding ending(machine);
    std::size_t next = 0;
    zu::machine::HeadlessFace face(ending.Guard([&keys, &next]() -> std::optional<zu::machine::Key> {
        // nullopt tells the face that the keys have run out. next and keys live in this frame and
        // are captured by reference, which holds as the face does not outlive it.
        if (next == keys.size()) return std::nullopt;
        return keys[next++];
    }));
    zu::machine::HeadlessRun run;
    try {
        // Collects each line the interpreter receives as a string of its own, since a view need
        // not stay valid after the call.
        run.result = zu::machine::RunHeadless(machine, ZuProgramName, tail, face,
                                              [&run](std::string_view line) { run.inputs.emplace_back(line); });
    } catch (const zu::EndRequested& end) {
        ending.Finish(end);
    }
    std::cout << zu::machine::HeadlessReport(machine.Screen(), run) << std::flush;
    return zu::machine::HeadlessExitStatus(run.result);
}

// A script file is read twice, a line at a time: once to find any fault
// before the machine starts, once while it runs. With the input lines
// spooled as well, a session of any length runs in the same memory.
void CheckScriptFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("--keys-file: cannot read " + Quoted(path));
    zu::machine::KeyScriptStream script(file);
    // Reads the script to its end just for its errors. Next also stops at a fault, so only Error
    // tells the two cases apart.
    while (script.Next()) {}
    if (!script.Error().empty()) throw UsageError(script.Error());
    // Tested after the loop, since a read error shows only once the reading has been tried;
    // reaching the end of the file does not set bad.
    if (file.bad()) throw UsageError("--keys-file: cannot read " + Quoted(path));
}

// The report's input lines, kept in a temporary file until the report is
// written; those the file does not take (none could be made, or a file-size
// limit stops it) wait in memory after it.
class InputSpool {
public:
    // tmpfile gives null when no file can be made, and each line then goes to held_. A file it
    // does make is removed by the system when closed.
    InputSpool() : file_(std::tmpfile()) {
        if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);  // a failed write shows at once
    }
    ~InputSpool() {
        if (file_ != nullptr) std::fclose(file_);
    }
    // A copy would share the FILE pointer and close it twice.
    InputSpool(const InputSpool&) = delete;
    InputSpool& operator=(const InputSpool&) = delete;

    void Add(std::string_view line) {
        std::string text = zu::machine::HeadlessInputLine(line);
        // The test of held_ keeps the lines in order: once one line waits in memory, all later
        // ones join it there, even if the file would take them again.
        if (file_ != nullptr && held_.empty() && std::fwrite(text.data(), 1, text.size(), file_) == text.size()) {
            // Counts a line only when all of it was written. If 8 of 20 bytes fit after 100, kept_
            // stays 100, the whole line goes to held_, and WriteTo does not read the 8 stray
            // bytes.
            kept_ += text.size();
            return;
        }
        held_.push_back(std::move(text));
    }

    void WriteTo(std::ostream& out) {
        if (file_ != nullptr) {
            // C requires a reposition between writing and reading the same stream, so this is
            // needed for more than going back to the start.
            std::rewind(file_);
            char buffer[4096];
            // Stops at kept_, not at the end of the file: 10000 bytes are read as 4096, 4096 and
            // 1808. A read that returns nothing ends the loop too. n has no value until the
            // condition sets it, which happens before left -= n.
            for (std::size_t left = kept_, n;
                 left > 0 && (n = std::fread(buffer, 1, std::min(left, sizeof buffer), file_)) > 0; left -= n)
                out.write(buffer, static_cast<std::streamsize>(n));
        }
        for (const auto& text : held_) out << text;
    }

private:
    std::FILE* file_;
    std::size_t kept_ = 0;  // bytes of whole lines in the file
    std::vector<std::string> held_;
};

// The second pass over a file CheckScriptFile has accepted: each key is read from it when the
// machine asks, so the script is not held as a list of keys.
int RunHeadlessFile(zu::machine::Machine& machine, const std::string& tail, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    zu::machine::KeyScriptStream script(file);
    HeadlessEnding ending(machine);
    zu::machine::HeadlessFace face(ending.Guard([&script] { return script.Next(); }));
    InputSpool spool;
    zu::machine::RunResult result;
    try {
        result = zu::machine::RunHeadless(machine, ZuProgramName, tail, face,
                                          [&spool](std::string_view line) { spool.Add(line); });
    } catch (const zu::EndRequested& end) {
        ending.Finish(end);
    }
    // Writes the report in three parts, so that the spooled lines can be copied straight from the
    // file between the screen rows and the closing part.
    std::cout << zu::machine::HeadlessScreenRows(machine.Screen());
    spool.WriteTo(std::cout);
    std::cout << zu::machine::HeadlessEnd(machine.Screen(), result) << std::flush;
    return zu::machine::HeadlessExitStatus(result);
}

// Standard input is left out because it cannot be read twice, once for the check and once for the
// run; "-" is read whole by KeyScriptText.
bool StreamsScript(const Options& o) { return o.keysFile && *o.keysFile != "-"; }

zu::shell::ShellRequest ShellRequestFor(const Options& o) {
    zu::shell::ShellRequest request;
    request.command = o.command;
    if (o.shell) request.shellName = *o.shell;
    request.dictionary = o.dictionaryArgument;
    return request;
}

// For the shell mode, which parses the whole script before it starts the program. bad is tested
// after reading, so that half a script is not taken for a whole one.
std::string ReadScriptFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("--keys-file: cannot read " + Quoted(path));
    std::string text = ReadAll(file);
    if (file.bad()) throw UsageError("--keys-file: cannot read " + Quoted(path));
    return text;
}

// zu marks the program it starts with ZU, the name of the terminal it made
// for it: a start-up file (or a second zu --shell) on that terminal finds
// zu in front of it already; a new terminal (a tmux pane, ssh) does not.
std::optional<std::string> ZuInFrontOfThisTerminal() {
    const char* marked = std::getenv("ZU");
    const char* terminal = ttyname(STDIN_FILENO);
    // ttyname gives null when standard input is no terminal, and then there is nothing to compare.
    // The string_view makes this a comparison of the names and not of two pointers.
    if (marked == nullptr || terminal == nullptr || std::string_view(marked) != terminal) return std::nullopt;
    return std::string(terminal);
}

// A second zu --shell in front of the same terminal only when asked for.
bool RefusesToNest(const Options& o) {
    // Key scripts run without a terminal, "--" COMMAND is not held back, and --nest asks for a
    // second zu outright; none of these needs the terminal's name.
    if (o.keys || o.keysFile || !o.shell || o.nest) return false;
    auto terminal = ZuInFrontOfThisTerminal();
    if (!terminal) return false;
    std::cerr << "zu: zu runs in front of this terminal (" << *terminal
              << ") already; zu --shell --nest starts another one inside it\n";
    return true;
}

int RunShellMode(const Options& o) {
    if (RefusesToNest(o)) return RefusedStatus;
    zu::shell::ShellRequest request = ShellRequestFor(o);
    if (!o.keys && !o.keysFile) return zu::shell::RunShellInTerminal(request);
    // StreamsScript only tells a named file from "-" here; either way the whole text is in memory
    // before parsing, and a fault in it throws before the program starts.
    std::string text = StreamsScript(o) ? ReadScriptFile(*o.keysFile) : KeyScriptText(o);
    zu::shell::ShellKeyScript script = zu::shell::ParseShellKeyScript(text);
    if (!script.error.empty()) throw UsageError(script.error);
    return zu::shell::RunShellHeadless(request, script.keys, o.size.value_or(zu::shell::PtySize{}), std::cout);
}

// Checks the script before it builds the machine, so a bad one costs no start. script stays empty
// both for a streamed file and for a run in the terminal, which is why StreamsScript is asked
// again further down.
int Run(const Options& o) {
    if (o.ShellMode()) return RunShellMode(o);
    std::optional<zu::machine::KeyScript> script;
    if (StreamsScript(o)) {
        CheckScriptFile(*o.keysFile);
    } else if (o.keys || o.keysFile) {
        script = zu::machine::ParseKeyScript(KeyScriptText(o));
        if (!script->Ok()) throw UsageError(script->error);
    }
    zu::machine::Machine machine(MachineOptionsFor(o));
    // The programs must all be in the machine before any of the three ways to run it below, as
    // each starts ZuProgramName by name.
    machine.AddProgram(zu::ZuProgramInfo());
    machine.AddProgram(zu::interpreter::InterpreterProgramInfo());
    for (auto& tool : zu::interpreter::BuiltInTools()) machine.AddBuiltInProgram(std::move(tool));
    std::string tail = CommandTail(o);
    if (StreamsScript(o)) return RunHeadlessFile(machine, tail, *o.keysFile);
    if (script) return RunHeadless(machine, tail, script->keys);
    return zu::terminal::RunInTerminal(machine, ZuProgramName, tail);
}

std::string VersionText() {
    std::string text = "zu " ZU_VERSION;
    if (zu::BuildRevision[0] != '\0') text += std::string(" (git ") + zu::BuildRevision + ")";
    return text + "\n";
}

// Each line of a table two columns in, wrapped at a blank to fit 80 columns,
// its further rows four in.
std::string Indented(const std::string& lines) {
    // Counts the indent as well, and leaves the last of the 80 columns free.
    constexpr std::size_t Width = 79;
    std::string text;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        std::string_view rest = line;
        std::string_view indent = "  ";
        while (indent.size() + rest.size() > Width) {
            // Looks for the last blank that still fits. The first row has 79 - 2 = 77 columns for
            // text, and a blank at index 77 will do since it is dropped itself; further rows have
            // 75.
            std::size_t blank = rest.rfind(' ', Width - indent.size());
            // A word too long for the row is left to run over the edge. Cutting at a blank at
            // index 0 would give a row with nothing but the indent.
            if (blank == std::string_view::npos || blank == 0) break;
            text.append(indent).append(rest.substr(0, blank)).append("\n");
            rest.remove_prefix(blank + 1);
            indent = "    ";
        }
        text.append(indent).append(rest).append("\n");
    }
    return text;
}

// From the tables themselves, so that the help cannot differ from them.
std::string SettingsHelp() {
    // The literals up to the first "+" join into one before the table text is added. Both tables
    // go through Indented, so they need no wrapping of their own.
    return "\nSettings of the shell mode, in $XDG_CONFIG_HOME/zu/zu.conf (else\n"
           "~/.config/zu/zu.conf): one \"name = value\" a line, the value on or off;\n"
           "lines starting with # are comments. Read at start and by zu:settings:\n" +
           Indented(zu::settings::SettingsText()) +
           "A line holding a secret is kept in no file and offered by no search or\n"
           "suggestion while secret-filter is on; a secret is:\n" +
           Indented(zu::secrets::SecretRulesText());
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Options options = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
        // Help wins when --version is given too. Both return before Run, so no machine or shell is
        // started.
        if (options.help) {
            std::cout << HelpText << SettingsHelp();
            return 0;
        }
        if (options.version) {
            std::cout << VersionText();
            return 0;
        }
        return Run(options);
    } catch (const UsageError& error) {
        std::cerr << "zu: " << error.what() << "\nTry \"zu --help\" for more information.\n";
        return UsageErrorStatus;
    }
}
