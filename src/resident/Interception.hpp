#pragma once
// zu between every caller of INT 21h and DOS: function 0Ah goes to the
// line-input driver, everything else straight on.
#include <cstdint>
#include <memory>

#include "resident/ZuState.hpp"

namespace zu {

// The driver's two ways out of a request.
enum class RequestExit { CompleteRequest, PassRequestThrough };

// The caller's nine registers as the handler saved them on the caller's
// stack, lowest address first, then what the INT instruction pushed.
namespace caller_frame {
inline constexpr std::uint16_t AX = 0, BX = 2, CX = 4, DX = 6, SI = 8, DS = 10, DI = 12, ES = 14, BP = 16;
inline constexpr std::uint16_t SavedBytes = 18;
inline constexpr std::uint16_t ReturnOffset = 18, ReturnSegment = 20, Flags = 22;
}  // namespace caller_frame

// A word of the request's CallerFrame.
std::uint16_t CallerFrameWord(const ZuState& zu, std::uint16_t offset);
void SetCallerFrameWord(ZuState& zu, std::uint16_t offset, std::uint16_t value);

// The driver the handler calls; registered by start-up.
using LineInputDriverFunction = RequestExit (*)(ZuState&);

class Interception {
public:
    // Hooks INT 21h (functions 35h and 25h) and records the program's stack;
    // INT 23h lets a break go by while zu itself runs.
    void InstallInterception(ZuState& zu);
    // From here on line-input requests reach the driver.
    void RegisterDriver(LineInputDriverFunction driver);
    // Puts the previous vector back, whatever the vector holds now.
    void RemoveInterception(ZuState& zu);
    ~Interception();

private:
    // Shared with the routine placed in the machine, which outlives us: once
    // zu is gone it only passes requests on.
    struct HandlerSlot {
        ZuState* zu = nullptr;
        GuestBus* bus = nullptr;
        FarPtr previous;
        FarPtr passBreak;  // INT 23h while a request is served: the program goes on
        LineInputDriverFunction driver = nullptr;
    };
    static void Handle(HandlerSlot& slot, Registers& r);
    std::shared_ptr<HandlerSlot> slot_;
};

}  // namespace zu
