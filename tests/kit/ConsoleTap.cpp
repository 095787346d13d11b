#include "kit/ConsoleTap.hpp"

#include <utility>

namespace zu::test {

namespace {
constexpr std::uint8_t DirectConsoleIo = 0x06;
constexpr std::uint8_t InputRequest = 0xFF;  // DL = FFh asks for a key instead
constexpr FarPtr DosVector{0, machine::DosInterrupt * 4};
}  // namespace

ConsoleTap::ConsoleTap(machine::Machine& machine)
    : machine_(machine), previous_{machine.Read16(DosVector.Plus(2)), machine.Read16(DosVector)} {
    FarPtr previous = previous_;
    std::shared_ptr<std::string> written = written_;
    machine::Machine* m = &machine;
    FarPtr tap = machine.RegisterRoutine([m, previous, written](Registers& r) {
        if (r.ah() == DirectConsoleIo && r.dl() != InputRequest) written->push_back(static_cast<char>(r.dl()));
        m->CallFar(previous, r);
    });
    machine.Write16(DosVector, tap.offset);
    machine.Write16(DosVector.Plus(2), tap.segment);
}

ConsoleTap::~ConsoleTap() {
    machine_.Write16(DosVector, previous_.offset);
    machine_.Write16(DosVector.Plus(2), previous_.segment);
}

std::string ConsoleTap::Take() { return std::exchange(*written_, std::string()); }

}  // namespace zu::test
