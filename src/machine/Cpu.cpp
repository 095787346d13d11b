/*
 * Runs real-mode guest code on the Unicorn core in slices, each ended by an INT, a timer tick or a
 * fault. Between slices RunUntilReturn serves what stopped it: an INT goes to a guest handler or
 * to a native routine of the host, and a pending tick is delivered if the guest allows interrupts.
 * A second thread paces the ticks and touches only the flags, the mutex and uc_emu_stop. Native
 * routines may call back into guest code, so Call nests and keeps the core's state for each level
 * below.
 */
#include "machine/Cpu.hpp"

#include <unicorn/unicorn.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace zu::machine {

namespace {
// Real-mode addresses go no higher than 0x10FFEF, so this end address never stops a slice.
constexpr std::uint64_t NeverReached = 0xFFFFFFFF;
constexpr std::uint16_t TrapFlag = 0x0100;
constexpr std::uint16_t ProtectionEnable = 0x0001;  // CR0.PE
constexpr std::uint8_t TimerInterrupt = 0x08;
constexpr auto TickInterval = std::chrono::microseconds(54925);  // 65536 / 1.193182 MHz
constexpr std::uint16_t InterruptFrameBytes = 6;

// Must be in the same order as the fields in RegisterFields; the static_assert there compares only
// the lengths. CS and IP are left out, so that writing a Registers back does not move execution.
constexpr int RegisterIds[] = {UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX,
                               UC_X86_REG_SI, UC_X86_REG_DI, UC_X86_REG_BP, UC_X86_REG_DS,
                               UC_X86_REG_ES, UC_X86_REG_SS, UC_X86_REG_SP, UC_X86_REG_FLAGS};
constexpr std::size_t RegisterCount = std::size(RegisterIds);

std::uint16_t* RegisterFields(Registers& r, std::size_t i) {
    std::uint16_t* fields[] = {&r.ax, &r.bx, &r.cx, &r.dx, &r.si, &r.di, &r.bp,
                               &r.ds, &r.es, &r.ss, &r.sp, &r.flags};
    static_assert(std::size(fields) == RegisterCount);
    return fields[i];
}

void Check(uc_err error, const char* what) {
    if (error != UC_ERR_OK) throw std::runtime_error(std::string(what) + ": " + uc_strerror(error));
}
}  // namespace

Cpu::Cpu(Memory& memory, CpuHost& host) : memory_(memory), host_(host) {
    Check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "x86 core");
    // The core works on Memory's own bytes, not a copy, so guest and native code see each other's
    // writes at once. The memory must outlive the core.
    Check(uc_mem_map_ptr(uc_, 0, Memory::Size, UC_PROT_ALL, memory_.Bytes(0)), "x86 core memory");
    uc_hook hook;
    // A begin of 1 above an end of 0 is Unicorn's way to hook every address.
    Check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Cpu::OnInterrupt), this, 1, 0),
          "x86 core");
    Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Cpu::OnPortIn), this, 1, 0, UC_X86_INS_IN),
          "x86 core");
    Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Cpu::OnPortOut), this, 1, 0, UC_X86_INS_OUT),
          "x86 core");
    // Started last, because the thread calls uc_emu_stop on the core opened above.
    ticker_ = std::thread([this] { CountTicks(); });
}

// Sleeps while no guest code runs (a program waiting for a key in the BIOS
// costs no wake-ups); ticks that fall in such a wait are not made up.
void Cpu::CountTicks() {
    std::unique_lock lock(tickMutex_);
    while (!ending_) {
        tickWake_.wait(lock, [this] { return ending_ || running_.load(); });
        if (tickWake_.wait_for(lock, TickInterval, [this] { return ending_; })) break;
        // The guest stopped during the interval, so this tick is dropped.
        if (!running_.load()) continue;
        // Set before the stop, so that the run loop finds it when the slice ends. It is a flag and
        // not a count: ticks that come while one is pending merge into it.
        tickPending_ = true;
        uc_emu_stop(uc_);
    }
}

Cpu::~Cpu() {
    {
        std::lock_guard lock(tickMutex_);
        // Set under the mutex, or the thread could test it, miss the notify and go on sleeping.
        // The join must come before uc_close, as the thread may still be using the core.
        ending_ = true;
    }
    tickWake_.notify_all();
    if (ticker_.joinable()) ticker_.join();
    for (uc_context* context : saved_) uc_context_free(context);
    uc_close(uc_);
}

// Only notes the number and stops the core. The INT is served after uc_emu_start has returned,
// when registers can be changed and guest code run again.
void Cpu::OnInterrupt(uc_struct* uc, std::uint32_t number, void* self) {
    auto* cpu = static_cast<Cpu*>(self);
    cpu->stop_ = Stop::Interrupt;
    cpu->stopInterrupt_ = number;
    uc_emu_stop(uc);
}

std::uint32_t Cpu::OnPortIn(uc_struct*, std::uint32_t port, int size, void* self) {
    auto* cpu = static_cast<Cpu*>(self);
    std::uint32_t value = cpu->host_.PortIn(static_cast<std::uint16_t>(port));
    // A word is two byte accesses, low byte at port and high byte at the next, so the host deals
    // in bytes only.
    if (size > 1) value |= std::uint32_t{cpu->host_.PortIn(static_cast<std::uint16_t>(port + 1))} << 8;
    return value;
}

void Cpu::OnPortOut(uc_struct*, std::uint32_t port, int size, std::uint32_t value, void* self) {
    auto* cpu = static_cast<Cpu*>(self);
    cpu->host_.PortOut(static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(value));
    if (size > 1) cpu->host_.PortOut(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
}

// Runs guest code from start until it comes to CpuReturnAddress, with r as registers in and out.
// The caller must have arranged for the code to return there.
void Cpu::Call(FarPtr start, Registers& r) {
    // The level below is in the middle of serving an INT: keep all of its
    // state (CS:IP, FS, GS, the high halves), not only what r holds.
    const unsigned below = depth_;
    if (below > 0) {
        // Depth grows by one at a time, so one new context is always enough. Contexts are kept for
        // later calls at the same depth and freed in the destructor.
        if (saved_.size() < below) {
            uc_context* context = nullptr;
            Check(uc_context_alloc(uc_, &context), "x86 core");
            saved_.push_back(context);
        }
        uc_context_save(uc_, saved_[below - 1]);
    }
    // A destructor, so that the level below is also restored when a fault throws. On a normal
    // return it runs after r has been filled, so the caller gets the called code's registers while
    // the core goes back to its earlier state.
    struct LevelGuard {
        Cpu& cpu;
        unsigned below;
        ~LevelGuard() {
            cpu.depth_ = below;
            if (below > 0) uc_context_restore(cpu.uc_, cpu.saved_[below - 1]);
        }
    } guard{*this, below};
    depth_ = below + 1;
    WriteRegisters(r);
    SetCodeAddress(start);
    RunUntilReturn();
    r = ReadRegisters();
}

bool Cpu::RunSlice() {
    // Cleared first, so that a slice ended by a tick is told apart from one ended by an INT.
    stop_ = Stop::None;
    {
        std::lock_guard lock(tickMutex_);
        // Set under the mutex, so that the ticker cannot test it, miss the notify and sleep
        // through the slice.
        running_ = true;
    }
    tickWake_.notify_all();
    const uc_err error = uc_emu_start(uc_, CodeAddress().Linear(), NeverReached, 0, 0);
    running_ = false;
    if (error != UC_ERR_OK) Faulted(error);
    return stop_ == Stop::Interrupt;
}

void Cpu::TakePendingTick() {
    // With interrupts off the tick stays pending and is tried again after a later stop.
    if (!tickPending_.load() || !(Read(UC_X86_REG_FLAGS) & InterruptFlag)) return;
    tickPending_ = false;
    ServeInterrupt(TimerInterrupt);
}

void Cpu::RunUntilReturn() {
    for (;;) {
        if (!RunSlice()) {
            TakePendingTick();
            continue;
        }
        // Real mode only: a program that switched on protection is ended at its next INT.
        if (Read(UC_X86_REG_CR0) & ProtectionEnable) host_.Fault("protected mode, which this PC does not run");
        if (!ServeInterrupt(static_cast<std::uint8_t>(stopInterrupt_))) return;
        TakePendingTick();
    }
}

// Returns false only when the guest has reached the return address of the current Call. The trap's
// INT counts as native only at an address the host knows; elsewhere it goes through the vector
// table like any other number.
bool Cpu::ServeInterrupt(std::uint8_t number) {
    if (number == NativeTrap[1]) {
        const FarPtr next = CodeAddress();
        // IP is already past the trap, so its own address is found by stepping back over its
        // bytes.
        const FarPtr at{next.segment, static_cast<std::uint16_t>(next.offset - sizeof NativeTrap)};
        if (at == CpuReturnAddress) return false;
        if (host_.IsNativeRoutine(at.Linear())) {
            ServeNative(at);
            return true;
        }
    }
    // The vector table starts at address 0 with four bytes an entry: INT 21h is at 0x84.
    const FarPtr vector = memory_.ReadFarPtr(number * 4u);
    if (!host_.IsNativeRoutine(vector.Linear())) {
        DeliverToGuest(number, vector);
        return true;
    }
    // The vector still points to a native routine, so it is called directly: no frame is pushed,
    // and CS:IP already stands after the INT.
    Registers r = ReadRegisters();
    host_.NativeInterrupt(number, r);
    WriteRegisters(r);
    // When resume_ is set, execution goes there instead. The exchange empties it, so that it holds
    // for one return only.
    if (resume_) SetCodeAddress(*std::exchange(resume_, std::nullopt));
    return true;
}

// As the CPU itself takes an interrupt: flags, CS and IP pushed, IF and TF cleared.
void Cpu::DeliverToGuest(std::uint8_t, FarPtr vector) {
    Registers r = ReadRegisters();
    const FarPtr from = CodeAddress();
    const std::uint16_t words[] = {from.offset, from.segment, r.flags};
    // The stack pointer wraps within 16 bits. From SP 0100 the frame starts at 00FA: IP there, CS
    // at 00FC, flags at 00FE. The flags stored still have the old IF and TF, which the handler's
    // IRET brings back.
    r.sp = static_cast<std::uint16_t>(r.sp - InterruptFrameBytes);
    for (std::uint16_t i = 0; i < 3; ++i)
        memory_.Write16(FarPtr{r.ss, static_cast<std::uint16_t>(r.sp + 2 * i)}, words[i]);
    r.flags = static_cast<std::uint16_t>(r.flags & ~(InterruptFlag | TrapFlag));
    WriteRegisters(r);
    SetCodeAddress(vector);
}

// Reached when guest code itself runs into a native trap, for instance a handler that passes the
// call on to the old vector. An interrupt frame is then on the stack, and ReturnFromNative takes
// it off unless resume_ gives another place.
void Cpu::ServeNative(FarPtr at) {
    Registers r = ReadRegisters();
    host_.NativeCall(at, r);
    if (!resume_) return ReturnFromNative(r);
    WriteRegisters(r);
    SetCodeAddress(*std::exchange(resume_, std::nullopt));
}

// The IRET of a native routine: the return address from the frame, the flags
// as the routine left them (DOS hands results back in CF and ZF).
void Cpu::ReturnFromNative(Registers& r) {
    const FarPtr back{memory_.Read16(FarPtr{r.ss, static_cast<std::uint16_t>(r.sp + 2)}),
                      memory_.Read16(FarPtr{r.ss, r.sp})};
    // Drops all six bytes, including the stored flags that are not used.
    r.sp = static_cast<std::uint16_t>(r.sp + InterruptFrameBytes);
    WriteRegisters(r);
    SetCodeAddress(back);
}

void Cpu::Faulted(int error) {
    const FarPtr at = CodeAddress();
    char where[16];
    std::snprintf(where, sizeof where, "%04X:%04X", at.segment, at.offset);
    std::string what = error == UC_ERR_INSN_INVALID ? "an instruction this PC lacks" : uc_strerror(static_cast<uc_err>(error));
    host_.Fault(what + " at " + where);
    // Reached only if Fault returns; the guest must not run on from a faulted state.
    throw std::logic_error("the machine went on after a fault");
}

Registers Cpu::ReadRegisters() {
    // Each slot is 64 bits wide and zeroed, with room for whatever width the core writes; only the
    // low 16 bits are kept.
    std::uint64_t values[RegisterCount] = {};
    void* pointers[RegisterCount];
    for (std::size_t i = 0; i < RegisterCount; ++i) pointers[i] = &values[i];
    uc_reg_read_batch(uc_, const_cast<int*>(RegisterIds), pointers, static_cast<int>(RegisterCount));
    Registers r;
    for (std::size_t i = 0; i < RegisterCount; ++i) *RegisterFields(r, i) = static_cast<std::uint16_t>(values[i]);
    return r;
}

void Cpu::WriteRegisters(const Registers& r) {
    // RegisterFields hands out pointers to non-const fields, hence the copy.
    Registers copy = r;
    std::uint64_t values[RegisterCount];
    void* pointers[RegisterCount];
    for (std::size_t i = 0; i < RegisterCount; ++i) {
        values[i] = *RegisterFields(copy, i);
        pointers[i] = &values[i];
    }
    uc_reg_write_batch(uc_, const_cast<int*>(RegisterIds), pointers, static_cast<int>(RegisterCount));
}

FarPtr Cpu::CodeAddress() { return {Read(UC_X86_REG_CS), Read(UC_X86_REG_IP)}; }

void Cpu::SetCodeAddress(FarPtr at) {
    Write(UC_X86_REG_CS, at.segment);
    Write(UC_X86_REG_IP, at.offset);
}

std::uint16_t Cpu::Read(int id) {
    std::uint64_t value = 0;
    uc_reg_read(uc_, id, &value);
    return static_cast<std::uint16_t>(value);
}

void Cpu::Write(int id, std::uint16_t value) {
    std::uint64_t wide = value;
    uc_reg_write(uc_, id, &wide);
}

}  // namespace zu::machine
