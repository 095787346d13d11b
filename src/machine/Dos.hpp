#pragma once
// The DOS kernel (INT 21h). Services are dispatched through a table of one
// function per service number; each area of DOS fills in its own entries.
#include <array>
#include <cstdint>
#include <functional>

#include "machine/DosClock.hpp"
#include "machine/DosConsole.hpp"
#include "machine/DosFileSystem.hpp"
#include "machine/DosProcess.hpp"
#include "machine/DosProgramServices.hpp"
#include "machine/DosServices.hpp"
#include "machine/DosSwitches.hpp"
#include "pc/Registers.hpp"

namespace zu::machine {

class Machine;
struct MachineOptions;

class Dos {
public:
    Dos(Machine& machine, const MachineOptions& options);

    // INT 21h.
    void Handle(Registers& r);
    // INT 20h: ends the current program.
    void Terminate(Registers& r);

    DosConsole& Console() { return console_; }
    DosFileSystem& Files() { return files_; }
    DosProcess& Process() { return process_; }
    const DosSwitches& Switches() const { return switches_; }

private:
    void RegisterMiscServices();
    // After "^C": INT 23h with the registers of the call it broke into.
    void RaiseBreak();

    Machine& machine_;
    Registers* caller_ = nullptr;  // the registers of the call being served
    DosServiceTable services_{};
    DosConsole console_;
    DosFileSystem files_;
    DosProcess process_;
    DosClock clock_;
    DosSwitches switches_;
    DosProgramServices programServices_{machine_, services_};
};

}  // namespace zu::machine
