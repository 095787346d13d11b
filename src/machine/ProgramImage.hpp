#pragma once
// A program file as DOS loads it: a .COM image, or an MZ .EXE with its header
// (sizes, initial SS:SP and CS:IP relative to the load segment, relocations).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::machine {

struct Relocation {
    std::uint16_t offset;
    std::uint16_t segment;  // relative to the load segment
};

struct ProgramImage {
    bool exe = false;
    std::string module;  // the bytes loaded at the load segment (a .COM: at PSP:0100)
    std::vector<Relocation> relocations;
    // Paragraphs wanted beyond the module (an .EXE's minimum and maximum).
    std::uint16_t minimumExtra = 0;
    std::uint16_t maximumExtra = 0xFFFF;
    std::uint16_t ss = 0, sp = 0, cs = 0, ip = 0x0100;  // an .EXE's, relative to the load segment
};

// Largest .COM image DOS loads: a segment less the PSP and a stack word.
inline constexpr std::size_t MaxComBytes = 0xFF00;

// The image of a program file's bytes, told apart by the MZ (or ZM) mark as
// DOS does, whatever the extension; none when the file is empty, cut short or too big.
std::optional<ProgramImage> ReadProgramImage(std::string_view bytes);

}  // namespace zu::machine
