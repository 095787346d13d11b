#pragma once
// What every area of the DOS kernel shares: the service table and the way
// errors come back.
#include <array>
#include <cstdint>
#include <functional>

#include "pc/DosErrors.hpp"
#include "pc/Registers.hpp"

namespace zu::machine {

namespace dos_error = pc::dos_error;

using DosService = std::function<void(Registers&)>;
using DosServiceTable = std::array<DosService, 256>;

// Sets CF and the error code, as every failing service does.
inline void Fail(Registers& r, std::uint16_t error) {
    r.ax = error;
    r.set_cf(true);
}
inline void Succeed(Registers& r) { r.set_cf(false); }

}  // namespace zu::machine
