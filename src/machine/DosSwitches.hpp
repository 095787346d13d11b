#pragma once
// DOS's two switches: Ctrl-Break checking during all calls (function 33h,
// BREAK) and verify after writes (functions 2Eh and 54h, VERIFY). DOS keeps
// them and reports them; files on the host need no verifying.
#include "machine/DosServices.hpp"

namespace zu::machine {

class DosSwitches {
public:
    void Register(DosServiceTable& services);
    bool BreakChecking() const { return breakChecking_; }

private:
    void BreakFlag(Registers& r);

    bool breakChecking_ = false;
    bool verify_ = false;
};

}  // namespace zu::machine
