#include "correction/FailedCommand.hpp"

#include "text/TextHelpers.hpp"

namespace zu {

namespace {

// DOS 5's, TRUENAME (undocumented) included.
constexpr std::string_view InternalCommands[] = {
    "BREAK", "CALL", "CD",       "CHCP",   "CHDIR", "CLS",    "COPY", "CTTY",   "DATE",     "DEL",
    "DIR",   "ECHO", "ERASE",    "EXIT",   "FOR",   "GOTO",   "IF",   "LH",     "LOADHIGH", "MD",
    "MKDIR", "PATH", "PAUSE",    "PROMPT", "RD",    "REM",    "REN",  "RENAME", "RMDIR",    "SET",
    "SHIFT", "TIME", "TRUENAME", "TYPE",   "VER",   "VERIFY", "VOL",
};
// These are also read with a "." straight after them, as in "CD.." and "ECHO.".
constexpr std::string_view CommandsBeforeADot[] = {"CD", "CHDIR", "DIR", "ECHO", "MD", "MKDIR", "RD", "RMDIR"};
constexpr std::string_view ProgramExtensions[] = {".COM", ".EXE", ".BAT"};
// Where DOS ends a command word and zu's editor does not.
constexpr std::string_view DosWordSeparators = "\t=,;";
// Where DOS ends the name of the program a line runs.
constexpr std::string_view DosNameEnds = " \t=,;/+<>|";
constexpr std::size_t LongestPattern = 127;

using Pattern = BoundedString<255>;

bool SameDosName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperCaseChar(static_cast<std::uint8_t>(a[i])) != UpperCaseChar(static_cast<std::uint8_t>(b[i])))
            return false;
    return true;
}

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::string_view (&names)[N]) {
    for (std::string_view name : names)
        if (SameDosName(word, name)) return true;
    return false;
}

bool IsDriveChange(std::string_view word) {
    std::uint8_t letter = word.empty() ? 0 : UpperCaseChar(static_cast<std::uint8_t>(word[0]));
    return word.size() == 2 && letter >= 'A' && letter <= 'Z' && word[1] == ':';
}

bool IsProgramExtension(std::string_view extension) { return IsOneOf(extension, ProgramExtensions); }

std::string_view Extension(std::string_view file) {
    std::size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : file.substr(dot);
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The interpreter's transfer area may hold a search of its own; ours goes
// to zu's data area and the caller's is put back after.
class OwnTransferArea {
public:
    explicit OwnTransferArea(const platform::Platform& p) : p_(p), saved_(platform::GetTransferArea(p)) {
        platform::SetTransferArea(p_, Area());
    }
    ~OwnTransferArea() { platform::SetTransferArea(p_, saved_); }
    OwnTransferArea(const OwnTransferArea&) = delete;
    OwnTransferArea& operator=(const OwnTransferArea&) = delete;
    FarPtr Area() const { return p_.Data(platform::Platform::SearchArea); }

private:
    const platform::Platform& p_;
    FarPtr saved_;
};

// A file by the pattern in the directory; with no extension given, any of the
// program extensions will do.
bool FoundIn(const OwnTransferArea& area, const platform::Platform& p, std::string_view directory,
             std::string_view file) {
    Pattern pattern(directory);
    if (!directory.empty() && directory.back() != '\\' && directory.back() != ':') pattern.Append('\\');
    pattern.Append(file);
    bool extensionGiven = !Extension(file).empty();
    if (!extensionGiven) pattern.Append(".*");
    if (pattern.Length() > LongestPattern) return false;
    for (platform::DosResult r = platform::FindFirstFile(p, pattern.View(), platform::HiddenAndSystem); r.ok;
         r = platform::FindNextFile(p)) {
        if (extensionGiven || IsProgramExtension(Extension(platform::FoundFileName(p, area.Area()).View())))
            return true;
    }
    return false;
}

// Each directory of a PATH text in turn; blanks around an entry are no part of it.
bool FoundAlong(const OwnTransferArea& area, const platform::Platform& p, std::string_view searchPath,
                std::string_view file) {
    while (!searchPath.empty()) {
        std::size_t end = searchPath.find(';');
        std::string_view entry = TrimBlanks(searchPath.substr(0, end));
        if (!entry.empty() && FoundIn(area, p, entry, file)) return true;
        searchPath = end == std::string_view::npos ? std::string_view{} : searchPath.substr(end + 1);
    }
    return false;
}

Pattern SearchPathOfCurrentProgram(const platform::Platform& p) {
    Pattern path;
    std::uint16_t psp = platform::CurrentProcess(p);
    // No program, or one without an environment: no PATH to follow.
    std::uint16_t environment = psp == 0 ? 0 : platform::EnvironmentSegmentOf(p, psp);
    if (environment != 0) platform::FindEnvironmentValue(p, environment, "PATH", path);
    return path;
}

}  // namespace

bool IsInternalCommand(std::string_view word) {
    word = word.substr(0, word.find_first_of(DosWordSeparators));
    if (IsOneOf(word, InternalCommands) || IsDriveChange(word)) return true;
    std::size_t dot = word.find('.');
    return dot != std::string_view::npos && IsOneOf(word.substr(0, dot), CommandsBeforeADot);
}

bool ProgramFound(const platform::Platform& p, std::string_view name, std::string_view searchPath) {
    // DOS runs no program by a wildcard name.
    if (name.find_first_of("*?") != std::string_view::npos) return false;
    std::size_t fileStart = name.find_last_of("\\:") + 1;  // 0 when there is no directory
    std::string_view directory = name.substr(0, fileStart);
    std::string_view file = name.substr(fileStart);
    std::string_view extension = Extension(file);
    if (file.empty() || (!extension.empty() && !IsProgramExtension(extension))) return false;

    OwnTransferArea area(p);
    if (!directory.empty()) return FoundIn(area, p, directory, file);
    if (FoundIn(area, p, "", file)) return true;
    return FoundAlong(area, p, searchPath, file);
}

bool CommandFailed(const platform::Platform& p, const Line& commandWord, std::string_view commandTail) {
    Line word = UpperCase(commandWord);
    // An empty line runs nothing, so nothing of it failed.
    if (word.Empty() || IsInternalCommand(word.View())) return false;
    Pattern searchPath = SearchPathOfCurrentProgram(p);
    if (ProgramFound(p, word.View(), searchPath.View())) return false;
    // The word ends at a backslash; the interpreter reads the path on ("SUB" and "\LOWER").
    if (commandTail.empty() || commandTail.front() != '\\') return true;
    Line program = word;
    program.Append(UpperCase(Line(commandTail.substr(0, commandTail.find_first_of(DosNameEnds)))).View());
    return !ProgramFound(p, program.View(), searchPath.View());
}

}  // namespace zu
