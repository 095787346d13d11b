#include "machine/DosFileSystem.hpp"

namespace zu::machine {

DosFileSystem::DosFileSystem(Machine& machine, DosConsole& console, const MachineOptions&)
    : machine_(machine), console_(console) {}

void DosFileSystem::Register(DosServiceTable&) {}

}  // namespace zu::machine
