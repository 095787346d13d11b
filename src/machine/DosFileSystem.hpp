#pragma once
// Drives mapped to host folders, DOS paths, handles and files, find-first/next.
#include <array>
#include <cstdint>
#include <functional>

#include "machine/DosServices.hpp"
#include "platform/Registers.hpp"

namespace zu::machine {

class Machine;
struct MachineOptions;
class DosConsole;

class DosFileSystem {
public:
    DosFileSystem(Machine& machine, DosConsole& console, const MachineOptions& options);
    void Register(DosServiceTable& services);

private:
    Machine& machine_;
    DosConsole& console_;
};

}  // namespace zu::machine
