#pragma once
// The x86 core under the virtual PC: real-mode code of DOS programs runs on
// Unicorn in the machine's own megabyte. Every INT goes through the vector
// table in that memory; where a vector (or a far jump of a hook chaining on)
// reaches one of the machine's native routines, the core is left and the
// routine runs in C++. Each native routine's address holds INT FEh, so code
// that jumps there stops exactly there (a hook on the code would let the
// core run on past it to the end of its block). Unicorn cannot be entered again from inside one of
// its hooks, so native code that calls guest code (a vector a program hooked)
// enters the core afresh from outside; the state of the level below is saved
// and put back around it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "machine/Memory.hpp"
#include "pc/Registers.hpp"

struct uc_struct;
struct uc_context;

namespace zu::machine {

// What the core needs of the machine around it.
class CpuHost {
public:
    virtual ~CpuHost() = default;
    virtual bool IsNativeRoutine(std::uint32_t linear) const = 0;
    // INT n whose vector names native code, served as for a native guest.
    virtual void NativeInterrupt(std::uint8_t number, Registers& r) = 0;
    // Code reached native code at `at` by a jump: it runs, then returns as IRET does.
    virtual void NativeCall(FarPtr at, Registers& r) = 0;
    virtual std::uint8_t PortIn(std::uint16_t port) = 0;
    virtual void PortOut(std::uint16_t port, std::uint8_t value) = 0;
    // The code cannot go on (an instruction the core lacks, memory outside
    // the megabyte): ends the program that runs; does not return.
    [[noreturn]] virtual void Fault(const std::string& what) = 0;
};

// Where native code returns to guest code's caller: an INT frame the machine
// pushes for native callers holds this address; reaching it ends a Call.
inline constexpr FarPtr CpuReturnAddress{0xF000, 0xFFF0};
// What stands at CpuReturnAddress and at every native routine: INT FEh.
inline constexpr std::uint8_t NativeTrap[] = {0xCD, 0xFE};
// The exit code of a program the core could not run on.
inline constexpr std::uint8_t FaultExitCode = 0xFF;

class Cpu {
public:
    Cpu(Memory& memory, CpuHost& host);
    ~Cpu();
    Cpu(const Cpu&) = delete;
    Cpu& operator=(const Cpu&) = delete;

    // Runs the code at start with the registers r until it returns to
    // CpuReturnAddress; r then holds the registers it returned with.
    void Call(FarPtr start, Registers& r);
    // Levels of Call now running, the innermost last.
    unsigned Depth() const { return depth_; }
    // Where the innermost level's code stopped (after the INT a native service serves).
    FarPtr StoppedAt() { return CodeAddress(); }
    // The native code that runs now returns to `at` instead, with the
    // registers it leaves (no frame is taken off the stack).
    void ResumeAt(FarPtr at) { resume_ = at; }

private:
    enum class Stop { None, Interrupt };

    void RunUntilReturn();
    // Runs the code until it stops; false when the core stopped on an error.
    bool RunSlice();
    // The timer's 18.2 Hz: a thread stops the core for each tick while guest
    // code runs, and the tick is taken as INT 08h where interrupts are on.
    void CountTicks();
    void TakePendingTick();
    // False when the code returned to CpuReturnAddress.
    bool ServeInterrupt(std::uint8_t number);
    void ServeNative(FarPtr at);
    void DeliverToGuest(std::uint8_t number, FarPtr vector);
    void ReturnFromNative(Registers& r);
    [[noreturn]] void Faulted(int error);

    Registers ReadRegisters();
    void WriteRegisters(const Registers& r);
    FarPtr CodeAddress();
    void SetCodeAddress(FarPtr at);
    std::uint16_t Read(int id);
    void Write(int id, std::uint16_t value);

    static void OnInterrupt(uc_struct* uc, std::uint32_t number, void* self);
    static std::uint32_t OnPortIn(uc_struct* uc, std::uint32_t port, int size, void* self);
    static void OnPortOut(uc_struct* uc, std::uint32_t port, int size, std::uint32_t value, void* self);

    Memory& memory_;
    CpuHost& host_;
    uc_struct* uc_ = nullptr;
    unsigned depth_ = 0;
    // One saved state per level below the one that runs.
    std::vector<uc_context*> saved_;
    Stop stop_ = Stop::None;
    std::atomic<bool> running_{false};
    std::atomic<bool> tickPending_{false};
    std::mutex tickMutex_;
    std::condition_variable tickWake_;
    bool ending_ = false;  // under tickMutex_
    std::thread ticker_;
    std::uint32_t stopInterrupt_ = 0;
    std::optional<FarPtr> resume_;
};

}  // namespace zu::machine
