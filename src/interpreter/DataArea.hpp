#pragma once
// Where the interpreter keeps the buffers that its DOS calls point at: offsets
// into its own data area in machine memory.
#include <cstdint>

namespace zu::interpreter::area {

inline constexpr std::uint16_t CommandBuffer = 0x0000;  // function 0Ah: maximum, count, text, CR
inline constexpr std::uint8_t CommandMaximum = 128;
inline constexpr std::uint16_t Dta = 0x0100;    // find-first/next results
inline constexpr std::uint16_t PathA = 0x0180;  // ASCIIZ paths
inline constexpr std::uint16_t PathB = 0x0200;
inline constexpr std::uint16_t PathBytes = 128;
inline constexpr std::uint16_t ExecBlock = 0x0280;  // load-and-execute parameter block
inline constexpr std::uint16_t ExecTail = 0x0290;   // a child's command tail
inline constexpr std::uint16_t FirstFcb = 0x0310;   // blank FCBs handed to a child
inline constexpr std::uint16_t SecondFcb = 0x0330;
inline constexpr std::uint16_t FcbBytes = 32;
inline constexpr std::uint16_t DirectoryBuffer = 0x0350;  // function 47h
inline constexpr std::uint16_t DirectoryBytes = 64;
// An interpreter's data area says so here (BreakHandling.cpp), and whether
// it is answering a Ctrl-C.
inline constexpr std::uint16_t InterpreterMark = 0x03F0;
inline constexpr std::uint16_t InterpreterMarkBytes = 8;
inline constexpr std::uint16_t BreakHeld = 0x03F8;
inline constexpr std::uint16_t Output = 0x0400;  // text on its way to handle 1
inline constexpr std::uint16_t OutputBytes = 0x0200;
inline constexpr std::uint16_t Transfer = 0x0600;  // file contents: COPY, TYPE, batch lines
inline constexpr std::uint16_t TransferBytes = 0x2000;
inline constexpr std::uint16_t Environment = 0x2600;  // the interpreter's environment block
inline constexpr std::uint16_t EnvironmentBytes = 0x0800;
inline constexpr std::uint16_t Size = 0x2E00;
inline constexpr std::uint16_t StackBytes = 0x0800;

static_assert(CommandBuffer + 2 + CommandMaximum <= Dta);
static_assert(PathA + PathBytes <= PathB && PathB + PathBytes <= ExecBlock);
static_assert(ExecTail + 128 <= FirstFcb && SecondFcb + FcbBytes <= DirectoryBuffer);
static_assert(DirectoryBuffer + DirectoryBytes <= InterpreterMark &&
              InterpreterMark + InterpreterMarkBytes <= BreakHeld);
static_assert(BreakHeld < Output && Output + OutputBytes <= Transfer);
static_assert(Transfer + TransferBytes <= Environment);
static_assert(Environment % 16 == 0, "an environment block starts on a paragraph");
static_assert(Environment + EnvironmentBytes == Size);

}  // namespace zu::interpreter::area
