#pragma once
// The INT 21h services that programs of files call and the interpreter does
// not: disk reset (0Dh), set PSP (50h), the allocation strategy (58h), the
// extended error of the last failed call (59h), and temporary and new files
// (5Ah, 5Bh), which are made through the file services themselves; and a
// file name parsed into an FCB (29h, DosFcbName.cpp).
#include <cstdint>

#include "machine/DosServices.hpp"
#include "pc/Registers.hpp"

namespace zu::machine {

class Machine;

class DosProgramServices {
public:
    DosProgramServices(Machine& machine, DosServiceTable& services) : machine_(machine), services_(services) {}
    void Register();
    // Dos calls this after every service, for 59h.
    void NoteResult(const Registers& r) {
        if (r.cf()) lastError_ = r.ax;
    }

private:
    void SetPsp(Registers& r);
    void Strategy(Registers& r);
    void ExtendedError(Registers& r);
    void CreateNew(Registers& r);
    void CreateTemporary(Registers& r);
    bool Exists(const Registers& r);
    void ParseFcbName(Registers& r);
    bool ParseField(FarPtr& at, FarPtr field, std::uint16_t bytes, bool keep);

    Machine& machine_;
    DosServiceTable& services_;
    std::uint16_t lastError_ = 0;
    std::uint16_t strategy_ = 0;  // first fit; the arena takes first fit whatever is set
    std::uint8_t upperLink_ = 0;
    std::uint32_t temporaryCount_ = 0;
};

}  // namespace zu::machine
