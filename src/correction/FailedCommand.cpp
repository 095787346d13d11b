#include "correction/FailedCommand.hpp"

#include "pc/DosCommands.hpp"
#include "pc/ProgramSearch.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {
// Where DOS ends the name of the program a line runs.
constexpr std::string_view DosNameEnds = " \t=,;/+<>|";

using EnvironmentText = BoundedString<255>;

bool IsDriveChange(std::string_view word) {
    std::uint8_t letter = word.empty() ? 0 : UpperCaseChar(static_cast<std::uint8_t>(word[0]));
    return word.size() == 2 && letter >= 'A' && letter <= 'Z' && word[1] == ':';
}

// The interpreter's transfer area may hold a search of its own; ours goes
// to zu's data area and the caller's is put back after.
class OwnTransferArea {
public:
    explicit OwnTransferArea(const platform::Platform& p) : p_(p), saved_(platform::GetTransferArea(p)) {
        platform::SetTransferArea(p_, p_.Data(platform::Platform::SearchArea));
    }
    ~OwnTransferArea() { platform::SetTransferArea(p_, saved_); }
    OwnTransferArea(const OwnTransferArea&) = delete;
    OwnTransferArea& operator=(const OwnTransferArea&) = delete;

private:
    const platform::Platform& p_;
    FarPtr saved_;
};

// A variable of the program DOS runs now: the interpreter, whose line-input
// request is being served, not zu.
EnvironmentText VariableOfCurrentProgram(const platform::Platform& p, std::string_view name) {
    EnvironmentText value;
    std::uint16_t psp = platform::CurrentProcess(p);
    // No program, or one without an environment: no such variable.
    std::uint16_t environment = psp == 0 ? 0 : platform::EnvironmentSegmentOf(p, psp);
    if (environment != 0) platform::FindEnvironmentValue(p, environment, name, value);
    return value;
}
}  // namespace

bool IsInternalCommand(std::string_view word) {
    return pc::MatchInternalCommand(word).command != nullptr || IsDriveChange(word);
}

bool ProgramFound(const platform::Platform& p, std::string_view name, std::string_view searchPath) {
    OwnTransferArea area(p);
    auto isFile = [&p](std::string_view path) {
        return platform::FindFirstFile(p, path, platform::HiddenAndSystem).ok;
    };
    EnvironmentText comspec = VariableOfCurrentProgram(p, "COMSPEC");
    return pc::FindProgram(name, searchPath, comspec.View(), isFile).has_value();
}

bool CommandFailed(const platform::Platform& p, const Line& commandWord, std::string_view commandTail) {
    Line word = UpperCase(commandWord);
    // An empty line runs nothing, so nothing of it failed.
    if (word.Empty() || IsInternalCommand(word.View())) return false;
    EnvironmentText searchPath = VariableOfCurrentProgram(p, "PATH");
    if (ProgramFound(p, word.View(), searchPath.View())) return false;
    // The word ends at a backslash; the interpreter reads the path on ("SUB" and "\LOWER").
    if (commandTail.empty() || commandTail.front() != '\\') return true;
    Line program = word;
    program.Append(UpperCase(Line(commandTail.substr(0, commandTail.find_first_of(DosNameEnds)))).View());
    return !ProgramFound(p, program.View(), searchPath.View());
}

}  // namespace zu
