// CD, MD, RD, VOL and the change of drive.
#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/Prompt.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
// Asks DOS, through session.dos, to show or change where the user is and to make or remove
// directories. CD, MD, RD and VOL parse the tail and act on its first value, while ChangeDrive is
// handed the drive text itself. Two ways of counting drives meet here: DriveNumber gives 1 for A:,
// and CurrentDrive and SelectDrive count from 0. DriveNumber reads the first character unchecked,
// so its text must not be empty.
std::uint8_t DriveNumber(std::string_view drive) { return static_cast<std::uint8_t>(UpperDosChar(drive[0]) - 'A' + 1); }

// MD and RD: one path, a DOS call, one message when it fails.
void DirectoryCall(InterpreterState& session, const Invocation& call,
                   DosResult (DosCalls::*operation)(std::string_view), std::string_view failure) {
    Parameters p = ParseParameters(call.tail);
    if (p.values.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    // The caller's message is written whatever error DOS gave, since only ok is looked at.
    if (!(session.dos.*operation)(WithoutTrailingBackslash(p.values.front())).ok) session.WriteLine(failure);
}
}  // namespace

void ChangeDirectory(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (p.values.empty() || IsDriveOnly(p.values.front())) {
        // 0 stands for the current drive when no drive is named; "C:" gives 3.
        std::uint8_t drive = p.values.empty() ? 0 : DriveNumber(p.values.front());
        auto where = CurrentPathText(session.dos, drive);
        session.WriteLine(where ? std::string_view(*where) : message::InvalidDrive);
        return;
    }
    std::string_view path = p.values.front();
    if (session.dos.ChangeDirectory(WithoutTrailingBackslash(path)).ok) return;
    // The cause is looked for only once the change has failed. For "X:\FOO" the first two
    // characters name a drive, and if that drive has no current path the drive is blamed,
    // otherwise the directory.
    bool noSuchDrive = IsDriveOnly(path.substr(0, 2)) && !CurrentPathText(session.dos, DriveNumber(path));
    session.WriteLine(noSuchDrive ? message::InvalidDrive : message::InvalidDirectory);
}

void MakeDirectory(InterpreterState& session, const Invocation& call) {
    DirectoryCall(session, call, &DosCalls::MakeDirectory, message::CannotMakeDirectory);
}

void RemoveDirectory(InterpreterState& session, const Invocation& call) {
    DirectoryCall(session, call, &DosCalls::RemoveDirectory, message::CannotRemoveDirectory);
}

void ShowVolume(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (RefuseUnknownSwitch(session.dos, p, "")) return;
    std::string drive =
        p.values.empty() ? std::string{static_cast<char>('A' + session.dos.CurrentDrive()), ':'} : p.values.front();
    // Asking for the drive's current directory serves as the test that the drive exists. The form
    // is checked first, so DriveNumber sees only text that IsDriveOnly accepts.
    if (!IsDriveOnly(drive) || !session.dos.CurrentDirectory(DriveNumber(drive))) {
        session.WriteLine(message::InvalidDrive);
        return;
    }
    session.WriteLine("");
    session.WriteLine(std::string(message::VolumeInDrive) + UpperDosChar(drive[0]) + std::string(message::NoLabel));
}

void ChangeDrive(InterpreterState& session, std::string_view drive) {
    // Back to counting from 0: "C:" gives 3 - 1 = 2.
    auto wanted = static_cast<std::uint8_t>(DriveNumber(drive) - 1);
    session.dos.SelectDrive(wanted);
    // Reading the current drive back tells whether the change took effect.
    if (session.dos.CurrentDrive() != wanted) session.WriteLine(message::InvalidDrive);
}

}  // namespace zu::interpreter
