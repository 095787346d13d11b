#pragma once
// DOS error codes, as AX holds them with CF set.
#include <cstdint>

namespace zu::pc::dos_error {
inline constexpr std::uint16_t InvalidFunction = 1;
inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyOpenFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t InvalidHandle = 6;
inline constexpr std::uint16_t MemoryBlocksDestroyed = 7;
inline constexpr std::uint16_t InsufficientMemory = 8;
inline constexpr std::uint16_t InvalidMemoryBlock = 9;
inline constexpr std::uint16_t BadEnvironment = 10;
inline constexpr std::uint16_t BadFormat = 11;
inline constexpr std::uint16_t InvalidAccessCode = 12;
inline constexpr std::uint16_t InvalidDrive = 15;
inline constexpr std::uint16_t CurrentDirectory = 16;
inline constexpr std::uint16_t NotSameDevice = 17;
inline constexpr std::uint16_t NoMoreFiles = 18;
inline constexpr std::uint16_t WriteProtected = 19;
inline constexpr std::uint16_t FileExists = 80;
// A critical error (a device that does not answer) that was failed.
inline constexpr std::uint16_t FailedCriticalError = 83;
}  // namespace zu::pc::dos_error
