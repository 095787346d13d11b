// CLS, ECHO, EXIT, PAUSE, REM and VER.
#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Prompt.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
// ANSI.SYS also homes the cursor on this sequence, so no separate move is needed.
constexpr std::string_view ClearAndHome = "\x1B[2J";
}

void ClearScreen(InterpreterState& session, const Invocation&) {
    session.Write(ClearAndHome);
    session.screenCleared = true;
}

void ShowVersion(InterpreterState& session, const Invocation& call) {
    // The empty list allows no switch, so a refused one ends here, before the version is written.
    if (RefuseUnknownSwitch(session.dos, ParseParameters(call.tail), "")) return;
    session.WriteLine("");
    session.WriteLine(VersionText(session.dos.Version()));
}

// The dot is tested before ON and OFF, so "ECHO.ON" writes "ON" and leaves the echo state alone.
void Echo(InterpreterState& session, const Invocation& call) {
    std::string_view tail = call.tail;
    if (!tail.empty() && tail.front() == '.') {  // ECHO. gives an empty line, ECHO.text the text
        session.WriteLine(tail.substr(1));
        return;
    }
    std::string_view text = Trim(tail);
    if (text.empty()) {
        session.WriteLine(session.echoOn ? message::EchoOn : message::EchoOff);
    } else if (SameDosName(text, "ON")) {
        session.echoOn = true;
    } else if (SameDosName(text, "OFF")) {
        session.echoOn = false;
    } else {
        // A non-empty text means tail has at least one character, so substr(1) stays in range.
        // Spaces after the first survive, since tail is untrimmed.
        session.WriteLine(tail.substr(1));  // the character that ended the word is not echoed
    }
}

// Just raises the flag; control returns to the caller as usual.
void Exit(InterpreterState& session, const Invocation&) { session.exitRequested = true; }

void Pause(InterpreterState& session, const Invocation&) { session.WaitForKey(); }

void Remark(InterpreterState&, const Invocation&) {}

}  // namespace zu::interpreter
