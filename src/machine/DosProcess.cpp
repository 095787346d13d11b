#include "machine/DosProcess.hpp"

#include "machine/Machine.hpp"

namespace zu::machine {

DosProcess::DosProcess(Machine& machine, DosFileSystem& files) : machine_(machine), files_(files) {}

void DosProcess::Register(DosServiceTable&) {}

std::uint8_t DosProcess::RunFirstProgram(const GuestProgramInfo&, std::string_view) { return 0; }

void DosProcess::Terminate(std::uint8_t) { throw RunEnded{}; }

}  // namespace zu::machine
