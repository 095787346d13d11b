#pragma once
// The DOS clock (functions 2Ah to 2Dh): the host's clock, moved by whatever
// DATE and TIME set, for as long as the machine runs. The host's clock is
// never changed.
#include <chrono>

#include "machine/DosServices.hpp"

namespace zu::machine {

class DosClock {
public:
    void Register(DosServiceTable& services);

private:
    using Clock = std::chrono::system_clock;
    Clock::time_point Now() const { return Clock::now() + offset_; }
    void GetDate(Registers& r) const;
    void SetDate(Registers& r);
    void GetTime(Registers& r) const;
    void SetTime(Registers& r);

    Clock::duration offset_{};
};

}  // namespace zu::machine
