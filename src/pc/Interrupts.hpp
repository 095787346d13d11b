#pragma once
// The interrupts of the PC and DOS that guests and the machine share, and the
// service numbers (AH) of the video BIOS, the keyboard BIOS and DOS.
#include <cstdint>

namespace zu::pc {

inline constexpr std::uint8_t VideoInterrupt = 0x10;
inline constexpr std::uint8_t KeyboardInterrupt = 0x16;
inline constexpr std::uint8_t TerminateInterrupt = 0x20;
inline constexpr std::uint8_t DosInterrupt = 0x21;
// INT 22h to 24h hold the addresses a program's PSP keeps copies of.
inline constexpr std::uint8_t TerminateAddressInterrupt = 0x22;
// Called by DOS after "^C": return with CF clear to go on, CF set to end the program.
inline constexpr std::uint8_t BreakInterrupt = 0x23;
// Called by DOS on a critical error; answers in AL what DOS does next.
inline constexpr std::uint8_t CriticalErrorInterrupt = 0x24;

namespace critical_error {
inline constexpr std::uint8_t Ignore = 0, Retry = 1, Abort = 2, Fail = 3;
// AH as DOS sets it: a character device, writing, Fail, Retry and Ignore allowed.
inline constexpr std::uint8_t CharacterDeviceWrite = 0x80 | 0x38 | 0x01;
inline constexpr std::uint16_t WriteFault = 0x0A;  // in DI
}  // namespace critical_error

namespace video_service {
inline constexpr std::uint8_t SetMode = 0x00;
inline constexpr std::uint8_t SetCursorShape = 0x01;
inline constexpr std::uint8_t SetCursorPosition = 0x02;
inline constexpr std::uint8_t GetCursorPosition = 0x03;
inline constexpr std::uint8_t ScrollUp = 0x06;
inline constexpr std::uint8_t ScrollDown = 0x07;
inline constexpr std::uint8_t ReadCharAttr = 0x08;
inline constexpr std::uint8_t WriteCharAttr = 0x09;
inline constexpr std::uint8_t WriteChar = 0x0A;
inline constexpr std::uint8_t Teletype = 0x0E;
inline constexpr std::uint8_t GetMode = 0x0F;
}  // namespace video_service

namespace keyboard_service {
inline constexpr std::uint8_t ReadKey = 0x00;
inline constexpr std::uint8_t KeyWaiting = 0x01;
inline constexpr std::uint8_t ShiftFlags = 0x02;
inline constexpr std::uint8_t ReadExtendedKey = 0x10;
inline constexpr std::uint8_t ExtendedKeyWaiting = 0x11;
}  // namespace keyboard_service

// INT 21h functions.
namespace dos_function {
inline constexpr std::uint8_t ReadWithEcho = 0x01;
inline constexpr std::uint8_t WriteCharacter = 0x02;
inline constexpr std::uint8_t DirectConsoleIo = 0x06;
inline constexpr std::uint8_t DirectInputNoEcho = 0x07;
inline constexpr std::uint8_t InputNoEcho = 0x08;
inline constexpr std::uint8_t WriteString = 0x09;
inline constexpr std::uint8_t BufferedInput = 0x0A;
inline constexpr std::uint8_t InputStatus = 0x0B;
inline constexpr std::uint8_t FlushAndInput = 0x0C;
inline constexpr std::uint8_t DiskReset = 0x0D;
inline constexpr std::uint8_t SelectDisk = 0x0E;
inline constexpr std::uint8_t CurrentDisk = 0x19;
inline constexpr std::uint8_t SetDta = 0x1A;
inline constexpr std::uint8_t SetVector = 0x25;
inline constexpr std::uint8_t ParseFileName = 0x29;  // into an FCB; AL 01h skips leading separators
inline constexpr std::uint8_t GetDate = 0x2A;
inline constexpr std::uint8_t GetTime = 0x2C;
inline constexpr std::uint8_t GetDta = 0x2F;
inline constexpr std::uint8_t KeepProcess = 0x31;  // end and stay resident
inline constexpr std::uint8_t GetVersion = 0x30;
inline constexpr std::uint8_t BreakFlag = 0x33;  // AL 0: get into DL, 1: set from DL
inline constexpr std::uint8_t GetVector = 0x35;
inline constexpr std::uint8_t DiskFree = 0x36;
inline constexpr std::uint8_t MakeDirectory = 0x39;
inline constexpr std::uint8_t RemoveDirectory = 0x3A;
inline constexpr std::uint8_t ChangeDirectory = 0x3B;
inline constexpr std::uint8_t CreateFile = 0x3C;
inline constexpr std::uint8_t OpenFile = 0x3D;
inline constexpr std::uint8_t CloseFile = 0x3E;
inline constexpr std::uint8_t ReadFile = 0x3F;
inline constexpr std::uint8_t WriteFile = 0x40;
inline constexpr std::uint8_t DeleteFile = 0x41;
inline constexpr std::uint8_t Seek = 0x42;
inline constexpr std::uint8_t Attributes = 0x43;
inline constexpr std::uint8_t DeviceControl = 0x44;
inline constexpr std::uint8_t Duplicate = 0x45;
inline constexpr std::uint8_t ForceDuplicate = 0x46;
inline constexpr std::uint8_t CurrentDirectory = 0x47;
inline constexpr std::uint8_t Allocate = 0x48;
inline constexpr std::uint8_t Free = 0x49;
inline constexpr std::uint8_t Resize = 0x4A;
inline constexpr std::uint8_t Execute = 0x4B;
inline constexpr std::uint8_t Exit = 0x4C;
inline constexpr std::uint8_t ReturnCode = 0x4D;
// What ReturnCode gives in AH for a program ended by a break.
inline constexpr std::uint8_t EndedByBreak = 1;
inline constexpr std::uint8_t EndedByCriticalError = 2;
inline constexpr std::uint8_t EndedResident = 3;
inline constexpr std::uint8_t FindFirst = 0x4E;
inline constexpr std::uint8_t FindNext = 0x4F;
inline constexpr std::uint8_t SetPsp = 0x50;
inline constexpr std::uint8_t GetPsp = 0x51;
inline constexpr std::uint8_t Rename = 0x56;
inline constexpr std::uint8_t FileTime = 0x57;
inline constexpr std::uint8_t AllocationStrategy = 0x58;
inline constexpr std::uint8_t ExtendedError = 0x59;
inline constexpr std::uint8_t CreateTemporary = 0x5A;
inline constexpr std::uint8_t CreateNew = 0x5B;
inline constexpr std::uint8_t TrueName = 0x60;
inline constexpr std::uint8_t GetPspDocumented = 0x62;
inline constexpr std::uint8_t CommitFile = 0x68;
}  // namespace dos_function

}  // namespace zu::pc
