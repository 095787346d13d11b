#include "interpreter/BreakHandling.hpp"

#include <string>

#include "interpreter/Batch.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/Messages.hpp"
#include "pc/DosNames.hpp"
#include "pc/Interrupts.hpp"
#include "pc/ProgramSegment.hpp"
#include "text/ControlCharacters.hpp"

namespace zu::interpreter {

namespace {
constexpr std::string_view Mark = "COMMAND\x01";
static_assert(Mark.size() == area::InterpreterMarkBytes);
using control::CtrlC;

FarPtr DataOf(std::uint16_t psp, std::uint16_t offset) {
    return {static_cast<std::uint16_t>(psp + pc::psp::Paragraphs), offset};
}

bool IsInterpreter(const GuestBus& bus, std::uint16_t psp) {
    for (std::uint16_t i = 0; i < Mark.size(); ++i)
        if (bus.Read8(DataOf(psp, static_cast<std::uint16_t>(area::InterpreterMark + i))) !=
            static_cast<std::uint8_t>(Mark[i]))
            return false;
    return true;
}

void Hold(InterpreterState& session, bool held) {
    session.dos.Bus().Write8(session.dos.Data(area::BreakHeld), held ? 1 : 0);
}

// INT 23h: CF set asks DOS to end the program that runs.
void OnBreak(DosCalls& dos, Registers& r) {
    std::uint16_t psp = dos.CurrentPsp(r);
    GuestBus& bus = dos.Bus();
    if (!IsInterpreter(bus, psp)) {
        r.set_cf(true);
        return;
    }
    // A second break while the first is answered goes by.
    FarPtr held = DataOf(psp, area::BreakHeld);
    if (bus.Read8(held) != 0) return;
    bus.Write8(held, 1);
    throw CommandBroken{};
}

// A key from Y, N and Ctrl-C (which counts as Y), echoed.
bool AskTerminateBatch(InterpreterState& session) {
    session.Write(message::TerminateBatch);
    for (;;) {
        std::uint8_t key = session.dos.ReadKeyUnchecked();
        if (key == 0) session.dos.ReadKeyUnchecked();  // an extended key's scan code
        char upper = pc::UpperDosChar(static_cast<char>(key));
        if (upper != 'Y' && upper != 'N' && key != CtrlC) continue;
        session.WriteLine(key == CtrlC ? "^C" : std::string(1, static_cast<char>(key)));
        return upper != 'N';
    }
}
}  // namespace

void TakeBreaks(InterpreterState& session) {
    DosCalls& dos = session.dos;
    GuestBus& bus = dos.Bus();
    bus.WriteBytes(dos.Data(area::InterpreterMark), Mark);
    Hold(session, false);
    std::uint16_t parent = bus.Read16({dos.Psp(), pc::psp::ParentPsp});
    if (parent != dos.Psp() && IsInterpreter(bus, parent)) return;
    // The routine outlives no session that could reach it: DOS puts back
    // INT 23h as the program's prefix kept it when the program ends.
    dos.SetVector(pc::BreakInterrupt, bus.RegisterRoutine([&dos](Registers& r) { OnBreak(dos, r); }));
}

void DropBreaks(InterpreterState& session) {
    session.dos.Bus().WriteBytes(session.dos.Data(area::InterpreterMark),
                                 std::string(area::InterpreterMarkBytes, '\0'));
}

void BreakCommand(InterpreterState& session) {
    Hold(session, true);
    throw CommandBroken{};
}

void AnswerBreak(InterpreterState& session) {
    session.dos.CloseLeftOpen();
    if (session.InBatch() && AskTerminateBatch(session))
        while (session.InBatch()) EndBatch(session);
    session.newlineBeforePrompt = true;
    Hold(session, false);
}

}  // namespace zu::interpreter
