#pragma once
// zu as a guest program of the machine.
#include "pc/GuestBus.hpp"

namespace zu {

// Name "ZU.COM"; entry runs start-up, the launch and the end.
GuestProgramInfo ZuProgramInfo();

}  // namespace zu
