#pragma once
// Conventional memory as DOS hands it out: a chain of memory control blocks
// in PC memory, each a 16-byte header ('M', or 'Z' for the last; the owner's
// PSP, 0 when free; the size in paragraphs; a name) before its block.
#include <cstdint>
#include <string_view>

#include "machine/Memory.hpp"

namespace zu::machine {

inline constexpr std::uint16_t FreeOwner = 0;
inline constexpr std::uint16_t DosOwner = 0x0008;  // blocks DOS took for a caller that is no program

struct MemoryResult {
    std::uint16_t error = 0;    // 0, or the DOS error code
    std::uint16_t segment = 0;  // the block (after its header)
    std::uint16_t largest = 0;  // on failure: the most that could be had
};

class DosMemory {
public:
    // Lays out one free block from start (its header) up to below end.
    DosMemory(Memory& memory, std::uint16_t start, std::uint16_t end);

    MemoryResult Allocate(std::uint16_t paragraphs, std::uint16_t owner);
    std::uint16_t Free(std::uint16_t segment);
    MemoryResult Resize(std::uint16_t segment, std::uint16_t paragraphs);
    std::uint16_t SetOwner(std::uint16_t segment, std::uint16_t owner, std::string_view name = {});
    void FreeOwnedBy(std::uint16_t owner);

    std::uint16_t LargestFree() const;
    // Size in paragraphs of the block at segment; 0 when there is none.
    std::uint16_t SizeOf(std::uint16_t segment) const;

private:
    struct Block {
        std::uint16_t header = 0;
        bool last = false;
        std::uint16_t owner = 0;
        std::uint16_t size = 0;
        std::uint16_t Next() const { return static_cast<std::uint16_t>(header + 1 + size); }
    };
    bool Read(std::uint16_t header, Block& block) const;
    void Write(const Block& block);
    // The block whose data starts at segment; error 9 if none, 7 if the chain is broken.
    std::uint16_t Find(std::uint16_t segment, Block& block) const;
    // Cuts block to paragraphs, the rest becoming a free block after it.
    void Split(Block& block, std::uint16_t paragraphs);
    void MergeFree();
    // Walks the chain; false when it is broken.
    template <typename Visit>
    bool Walk(Visit visit) const;

    Memory& memory_;
    std::uint16_t start_;
    std::uint16_t end_;
};

}  // namespace zu::machine
