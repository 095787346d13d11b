#pragma once
// zu's entry: banner, dictionary, the interpreter's launch, and the end.
#include <cstdint>

#include "resident/Interception.hpp"
#include "resident/ZuState.hpp"

namespace zu {

void ShowBanner(ZuState& zu);
void PrepareDictionary(ZuState& zu);  // may throw RuntimeError
void LaunchInterpreter(ZuState& zu, Interception& interception);
// The whole program; returns its exit code.
std::uint8_t ZuMain(const ProgramContext& context);

// zu's memory after its PSP: the data area and one stack of 4000 bytes, of
// which the lowest 384 are the launch's.
inline constexpr std::uint16_t StackBytes = 4000;
inline constexpr std::uint16_t LaunchRegionBytes = 384;

}  // namespace zu
