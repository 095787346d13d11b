#pragma once
// The external commands of DOS that stand on drive Z: beside COMMAND.COM,
// as built-in guest programs: MORE, SORT, FIND, MEM, TREE and HELP.
#include <vector>

#include "interpreter/DosCalls.hpp"
#include "pc/GuestBus.hpp"

namespace zu::interpreter {

std::vector<GuestProgramInfo> BuiltInTools();

// Each reads its command tail and standard input; the exit code is what DOS's gives.
std::uint8_t RunMore(DosCalls& dos);
std::uint8_t RunSort(DosCalls& dos);
std::uint8_t RunFind(DosCalls& dos);
std::uint8_t RunMem(DosCalls& dos);
std::uint8_t RunTree(DosCalls& dos);
std::uint8_t RunHelp(DosCalls& dos);

}  // namespace zu::interpreter
