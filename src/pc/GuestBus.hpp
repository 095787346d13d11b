#pragma once
// What a guest program has of the PC: interrupts, far calls to routines, and
// the 1 MiB of memory. Nothing else crosses this line.
#include <cstdint>
#include <functional>
#include <string_view>

#include "pc/Registers.hpp"

namespace zu {

// A routine of native code that stands at a far address. On return, the
// registers are those that the routine's IRET hands back to its caller.
using NativeRoutine = std::function<void(Registers&)>;

class GuestBus {
public:
    virtual ~GuestBus() = default;

    // INT n: pushes flags and the return address on SS:SP, runs the routine that
    // vector n names, pops them again.
    virtual void Interrupt(std::uint8_t number, Registers& r) = 0;
    // Continues at the routine registered at target ("jump to the previous
    // vector"), with the caller's registers and stack as they are.
    virtual void CallFar(FarPtr target, Registers& r) = 0;
    // Places a routine at a new far address of its own.
    virtual FarPtr RegisterRoutine(NativeRoutine routine) = 0;

    virtual std::uint8_t Read8(FarPtr at) const = 0;
    virtual void Write8(FarPtr at, std::uint8_t value) = 0;

    std::uint16_t Read16(FarPtr at) const { return static_cast<std::uint16_t>(Read8(at) | (Read8(at.Plus(1)) << 8)); }
    void Write16(FarPtr at, std::uint16_t value) {
        Write8(at, static_cast<std::uint8_t>(value & 0xFF));
        Write8(at.Plus(1), static_cast<std::uint8_t>(value >> 8));
    }
    void WriteBytes(FarPtr at, std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            Write8(at.Plus(static_cast<std::uint16_t>(i)), static_cast<std::uint8_t>(bytes[i]));
    }
};

// What the machine hands a guest program when it starts it.
struct ProgramContext {
    GuestBus& bus;
    std::uint16_t psp;          // program segment prefix; environment segment at 2Ch, tail at 80h
    std::uint16_t dataSegment;  // start of the program's own memory after the PSP
    std::uint16_t dataBytes;    // bytes it may use there for buffers (below its stack)
    std::uint16_t stackSegment;
    std::uint16_t stackTop;  // SP at entry; the stack grows down from here
};

// Thrown through the running programs when the host must stop the machine
// at once: its terminal hung up, or it was told to terminate. A program that
// keeps data on a normal end keeps it on the way out, and lets the throw go
// on; one that could not keep it sets dataLost.
struct EndRequested {
    int signal;
    bool dataLost = false;
};

// A built-in guest program: runs to its end and returns its exit code (as
// INT 21h function 4Ch would pass it). INT 21h 4Ch from inside ends it too.
struct GuestProgramInfo {
    std::string_view name;      // e.g. "COMMAND.COM"
    std::uint16_t memoryBytes;  // what it asks for after the PSP: data and stack
    std::uint16_t stackBytes;
    std::function<std::uint8_t(ProgramContext&)> entry;
    // The command interpreter: the lines it reads itself (INT 21h 0Ah) are the
    // session's commands, which the machine tells its input observer.
    bool commandInterpreter = false;
};

}  // namespace zu
