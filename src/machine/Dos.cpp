/*
 * Serves INT 21h through a table of functions indexed by AH, which the constructor has each area
 * of DOS fill in. Handle looks for a typed break where one is due, runs the entry, and passes the
 * outcome to programServices_. While a call is served, caller_ points at its registers, and
 * RaiseBreak hands a copy of them to INT 23h.
 */
#include "machine/Dos.hpp"

#include "machine/Machine.hpp"

namespace zu::machine {

namespace dos_service = pc::dos_function;

namespace {
// With BREAK ON DOS looks for a break in every call but these: the console's
// own look themselves (06h and 07h never), and those that must not end a program.
bool ChecksBreakWhenOn(std::uint8_t function) {
    using namespace dos_service;
    constexpr std::uint8_t Exempt[] = {SetVector, BreakFlag, GetVector, Exit, ReturnCode, GetPsp, GetPspDocumented};
    // The console functions come first in the numbering, so one comparison leaves them all out.
    if (function <= FlushAndInput) return false;
    for (std::uint8_t f : Exempt)
        if (f == function) return false;
    return true;
}
}  // namespace

Dos::Dos(Machine& machine, const MachineOptions& options)
    : machine_(machine),
      console_(machine.Mem(), machine.Screen(), machine.Keys()),
      files_(machine, console_, options),
      process_(machine, files_) {
    console_.Register(services_);
    files_.Register(services_);
    process_.Register(services_);
    clock_.Register(services_);
    switches_.Register(services_);
    programServices_.Register();
    RegisterMiscServices();
    console_.SetBreakAction([this] { RaiseBreak(); });
}

void Dos::Handle(Registers& r) {
    // Calls nest: an INT 23h handler may itself use INT 21h. The destructor puts the outer call's
    // registers back into caller_ on every way out, an exception included.
    struct Serving {
        Registers*& caller;
        Registers* outer;
        ~Serving() { caller = outer; }
    } serving{caller_, caller_};
    caller_ = &r;
    if (switches_.BreakChecking() && ChecksBreakWhenOn(r.ah())) console_.CheckBreak();
    DosService& service = services_[r.ah()];
    if (service) {
        service(r);
    } else {
        Fail(r, dos_error::InvalidFunction);
    }
    programServices_.NoteResult(r);
}

void Dos::Terminate(Registers&) { process_.Terminate(0); }

// The handler works on a copy, so the interrupted call keeps its own registers. Carry is cleared
// first, so only a handler that returns with it set ends the program.
void Dos::RaiseBreak() {
    Registers r = caller_ != nullptr ? *caller_ : Registers{};
    r.set_cf(false);
    machine_.Interrupt(pc::BreakInterrupt, r);
    if (r.cf()) process_.EndByBreak();
}

void Dos::RegisterMiscServices() {
    using namespace dos_service;
    Memory& memory = machine_.Mem();
    services_[SetVector] = [&memory](Registers& r) {
        memory.Write16(r.al() * 4u, r.dx);
        memory.Write16(r.al() * 4u + 2, r.ds);
    };
    services_[GetVector] = [&memory](Registers& r) {
        r.bx = memory.Read16(r.al() * 4u);
        r.es = memory.Read16(r.al() * 4u + 2);
    };
    services_[GetVersion] = [](Registers& r) {
        r.ax = 0x0005;  // DOS 5.0
        r.bx = 0xFF00;
        r.cx = 0;
    };
}

}  // namespace zu::machine
