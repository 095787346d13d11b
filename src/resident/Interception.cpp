#include "resident/Interception.hpp"

namespace zu {

namespace {
using pc::DosInterrupt;
using pc::dos_function::BufferedInput;

FarPtr FrameWordAddress(const ZuState& zu, std::uint16_t offset) { return zu.request.CallerFrameAddress.Plus(offset); }

// The order in which the handler saves the registers, last one lowest.
void SaveRegisters(GuestBus& bus, FarPtr frame, const Registers& r) {
    using namespace caller_frame;
    bus.Write16(frame.Plus(AX), r.ax);
    bus.Write16(frame.Plus(BX), r.bx);
    bus.Write16(frame.Plus(CX), r.cx);
    bus.Write16(frame.Plus(DX), r.dx);
    bus.Write16(frame.Plus(SI), r.si);
    bus.Write16(frame.Plus(DS), r.ds);
    bus.Write16(frame.Plus(DI), r.di);
    bus.Write16(frame.Plus(ES), r.es);
    bus.Write16(frame.Plus(BP), r.bp);
}

void RestoreRegisters(const GuestBus& bus, FarPtr frame, Registers& r) {
    using namespace caller_frame;
    r.ax = bus.Read16(frame.Plus(AX));
    r.bx = bus.Read16(frame.Plus(BX));
    r.cx = bus.Read16(frame.Plus(CX));
    r.dx = bus.Read16(frame.Plus(DX));
    r.si = bus.Read16(frame.Plus(SI));
    r.ds = bus.Read16(frame.Plus(DS));
    r.di = bus.Read16(frame.Plus(DI));
    r.es = bus.Read16(frame.Plus(ES));
    r.bp = bus.Read16(frame.Plus(BP));
}

// Serving runs on the program's own stack; whatever ends the request (or
// unwinds through it) puts the launch's stack and the guard flag back. A
// Ctrl-C that DOS finds meanwhile (BREAK ON) goes by, so that it cannot
// break off zu's own work, a dictionary save among it.
class ServingScope {
public:
    ServingScope(ZuState& zu, FarPtr passBreak)
        : zu_(zu),
          segment_(zu.platform.StackSegment()),
          pointer_(zu.platform.StackPointer()),
          break_(platform::GetInterruptVector(zu.platform, pc::BreakInterrupt)) {
        platform::SetInterruptVector(zu.platform, pc::BreakInterrupt, passBreak);
        zu.request.RequestActive = 1;
        zu.platform.SetStack(zu.interception.stackSegment, zu.interception.stackPointer);
    }
    ~ServingScope() {
        zu_.platform.SetStack(segment_, pointer_);
        zu_.request.RequestActive = 0;
        platform::SetInterruptVector(zu_.platform, pc::BreakInterrupt, break_);
    }
    ServingScope(const ServingScope&) = delete;
    ServingScope& operator=(const ServingScope&) = delete;

private:
    ZuState& zu_;
    std::uint16_t segment_;
    std::uint16_t pointer_;
    FarPtr break_;
};
}  // namespace

std::uint16_t CallerFrameWord(const ZuState& zu, std::uint16_t offset) {
    return zu.platform.Bus().Read16(FrameWordAddress(zu, offset));
}

void SetCallerFrameWord(ZuState& zu, std::uint16_t offset, std::uint16_t value) {
    zu.platform.Bus().Write16(FrameWordAddress(zu, offset), value);
}

void Interception::InstallInterception(ZuState& zu) {
    InterceptionRecord& record = zu.interception;
    record.stackSegment = zu.platform.StackSegment();
    record.stackPointer = zu.platform.StackPointer();
    zu.request.RequestActive = 0;
    record.PreviousVector = platform::GetInterruptVector(zu.platform, DosInterrupt);

    slot_ = std::make_shared<HandlerSlot>();
    slot_->zu = &zu;
    slot_->bus = &zu.platform.Bus();
    slot_->previous = record.PreviousVector;
    // zu itself goes on after a break, before the interpreter runs and after
    // it ends; DOS puts the vector back when zu ends.
    slot_->passBreak = zu.platform.Bus().RegisterRoutine([](Registers& r) { r.set_cf(false); });
    platform::SetInterruptVector(zu.platform, pc::BreakInterrupt, slot_->passBreak);
    std::shared_ptr<HandlerSlot> slot = slot_;
    FarPtr handler = zu.platform.Bus().RegisterRoutine([slot](Registers& r) { Handle(*slot, r); });
    platform::SetInterruptVector(zu.platform, DosInterrupt, handler);
}

void Interception::RegisterDriver(LineInputDriverFunction driver) {
    if (slot_) slot_->driver = driver;
}

void Interception::RemoveInterception(ZuState& zu) {
    platform::SetInterruptVector(zu.platform, DosInterrupt, zu.interception.PreviousVector);
}

Interception::~Interception() {
    if (slot_) slot_->zu = nullptr;
}

void Interception::Handle(HandlerSlot& slot, Registers& r) {
    GuestBus& bus = *slot.bus;
    if (slot.zu == nullptr || r.ah() != BufferedInput) {
        bus.CallFar(slot.previous, r);
        return;
    }
    ZuState& zu = *slot.zu;
    r.sp = static_cast<std::uint16_t>(r.sp - caller_frame::SavedBytes);
    FarPtr frame{r.ss, r.sp};
    SaveRegisters(bus, frame, r);

    if (zu.request.RequestActive != 0) {
        RestoreRegisters(bus, frame, r);
        r.sp = static_cast<std::uint16_t>(r.sp + caller_frame::SavedBytes);
        bus.CallFar(slot.previous, r);
        return;
    }

    RequestExit exit = RequestExit::PassRequestThrough;
    {
        zu.request.CallerFrameAddress = frame;
        ServingScope serving(zu, slot.passBreak);
        if (slot.driver != nullptr) exit = slot.driver(zu);
    }

    r.ss = frame.segment;
    r.sp = frame.offset;
    RestoreRegisters(bus, frame, r);
    std::uint16_t callerFlags = bus.Read16(frame.Plus(caller_frame::Flags));
    r.sp = static_cast<std::uint16_t>(r.sp + caller_frame::SavedBytes);
    if (exit == RequestExit::CompleteRequest) {
        r.flags = callerFlags;
        return;
    }
    bus.CallFar(slot.previous, r);
}

}  // namespace zu
