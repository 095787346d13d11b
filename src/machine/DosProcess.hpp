#pragma once
// Memory blocks, program segment prefixes, environment blocks, and
// load-and-execute of the machine's built-in guest programs.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "machine/DosServices.hpp"
#include "platform/GuestBus.hpp"

namespace zu::machine {

class Machine;
class DosFileSystem;

class DosProcess {
public:
    DosProcess(Machine& machine, DosFileSystem& files);
    void Register(DosServiceTable& services);

    // Starts the first program with the machine's environment; its exit code.
    std::uint8_t RunFirstProgram(const GuestProgramInfo& program, std::string_view commandTail);
    // INT 20h, and INT 21h 4Ch: ends the program that runs now.
    [[noreturn]] void Terminate(std::uint8_t exitCode);

private:
    Machine& machine_;
    DosFileSystem& files_;
};

}  // namespace zu::machine
