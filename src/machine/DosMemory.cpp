#include "machine/DosMemory.hpp"

#include "machine/DosServices.hpp"

namespace zu::machine {

namespace {
constexpr std::uint8_t MiddleBlock = 'M';
constexpr std::uint8_t LastBlock = 'Z';
constexpr std::uint16_t OwnerOffset = 1;
constexpr std::uint16_t SizeOffset = 3;
constexpr std::uint16_t NameOffset = 8;
constexpr std::uint16_t NameBytes = 8;

std::uint32_t At(std::uint16_t segment, std::uint16_t offset = 0) { return FarPtr{segment, offset}.Linear(); }
}  // namespace

DosMemory::DosMemory(Memory& memory, std::uint16_t start, std::uint16_t end)
    : memory_(memory), start_(start), end_(end) {
    for (std::uint16_t i = 0; i < 16; ++i) memory_.Write8(At(start_, i), 0);
    Write({start_, true, FreeOwner, static_cast<std::uint16_t>(end_ - start_ - 1)});
}

bool DosMemory::Read(std::uint16_t header, Block& block) const {
    std::uint8_t type = memory_.Read8(At(header));
    if (type != MiddleBlock && type != LastBlock) return false;
    block.header = header;
    block.last = type == LastBlock;
    block.owner = memory_.Read16(At(header, OwnerOffset));
    block.size = memory_.Read16(At(header, SizeOffset));
    std::uint32_t next = std::uint32_t{header} + 1 + block.size;
    return block.last ? next == end_ : next < end_;
}

void DosMemory::Write(const Block& block) {
    memory_.Write8(At(block.header), block.last ? LastBlock : MiddleBlock);
    memory_.Write16(At(block.header, OwnerOffset), block.owner);
    memory_.Write16(At(block.header, SizeOffset), block.size);
}

template <typename Visit>
bool DosMemory::Walk(Visit visit) const {
    Block b;
    for (std::uint16_t header = start_;; header = b.Next()) {
        if (!Read(header, b)) return false;
        if (!visit(b) || b.last) return true;
    }
}

std::uint16_t DosMemory::Find(std::uint16_t segment, Block& block) const {
    bool found = false;
    bool intact = Walk([&](const Block& b) {
        if (b.header + 1u == segment) {
            block = b;
            found = true;
        }
        return !found;
    });
    if (found) return 0;
    return intact ? dos_error::InvalidMemoryBlock : dos_error::MemoryBlocksDestroyed;
}

void DosMemory::Split(Block& block, std::uint16_t paragraphs) {
    if (block.size <= paragraphs) return;
    Block rest{static_cast<std::uint16_t>(block.header + 1 + paragraphs), block.last, FreeOwner,
               static_cast<std::uint16_t>(block.size - paragraphs - 1)};
    for (std::uint16_t i = NameOffset; i < NameOffset + NameBytes; ++i) memory_.Write8(At(rest.header, i), 0);
    Write(rest);
    block.size = paragraphs;
    block.last = false;
    Write(block);
}

void DosMemory::MergeFree() {
    Block b;
    for (std::uint16_t header = start_; Read(header, b);) {
        Block next;
        if (b.owner == FreeOwner && !b.last && Read(b.Next(), next) && next.owner == FreeOwner) {
            b.size = static_cast<std::uint16_t>(b.size + 1 + next.size);
            b.last = next.last;
            Write(b);
            continue;  // the grown block may meet another free one
        }
        if (b.last) return;
        header = b.Next();
    }
}

MemoryResult DosMemory::Allocate(std::uint16_t paragraphs, std::uint16_t owner) {
    MergeFree();
    Block chosen;
    bool found = false;
    bool intact = Walk([&](const Block& b) {
        found = b.owner == FreeOwner && b.size >= paragraphs;
        if (found) chosen = b;
        return !found;
    });
    if (!intact) return {dos_error::MemoryBlocksDestroyed, 0, 0};
    if (!found) return {dos_error::InsufficientMemory, 0, LargestFree()};
    Split(chosen, paragraphs);
    chosen.owner = owner;
    Write(chosen);
    for (std::uint16_t i = NameOffset; i < NameOffset + NameBytes; ++i) memory_.Write8(At(chosen.header, i), 0);
    return {0, static_cast<std::uint16_t>(chosen.header + 1), 0};
}

std::uint16_t DosMemory::Free(std::uint16_t segment) {
    Block b;
    if (std::uint16_t error = Find(segment, b)) return error;
    b.owner = FreeOwner;
    Write(b);
    MergeFree();
    return 0;
}

MemoryResult DosMemory::Resize(std::uint16_t segment, std::uint16_t paragraphs) {
    Block b;
    if (std::uint16_t error = Find(segment, b)) return {error, 0, 0};
    // What the block could reach: itself and the free blocks right after it.
    std::uint32_t reach = b.size;
    Block next = b;
    while (!next.last && Read(next.Next(), next) && next.owner == FreeOwner) reach += 1u + next.size;
    if (reach > 0xFFFF) reach = 0xFFFF;
    if (paragraphs > reach) return {dos_error::InsufficientMemory, 0, static_cast<std::uint16_t>(reach)};
    while (b.size < paragraphs && !b.last && Read(b.Next(), next) && next.owner == FreeOwner) {
        b.size = static_cast<std::uint16_t>(b.size + 1 + next.size);
        b.last = next.last;
    }
    Write(b);
    Split(b, paragraphs);
    MergeFree();
    return {0, segment, 0};
}

std::uint16_t DosMemory::SetOwner(std::uint16_t segment, std::uint16_t owner, std::string_view name) {
    Block b;
    if (std::uint16_t error = Find(segment, b)) return error;
    b.owner = owner;
    Write(b);
    for (std::uint16_t i = 0; i < NameBytes; ++i)
        memory_.Write8(At(b.header, static_cast<std::uint16_t>(NameOffset + i)),
                       i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
    return 0;
}

void DosMemory::FreeOwnedBy(std::uint16_t owner) {
    if (owner == FreeOwner) return;
    Block b;
    for (std::uint16_t header = start_; Read(header, b); header = b.Next()) {
        if (b.owner == owner) {
            b.owner = FreeOwner;
            Write(b);
        }
        if (b.last) break;
    }
    MergeFree();
}

std::uint16_t DosMemory::LargestFree() const {
    std::uint32_t largest = 0, run = 0;
    bool inRun = false;
    // Neighbouring free blocks count as one: allocation merges them first.
    Walk([&](const Block& b) {
        bool free = b.owner == FreeOwner;
        run = free ? (inRun ? run + 1u + b.size : b.size) : 0;
        inRun = free;
        if (run > largest) largest = run;
        return true;
    });
    return static_cast<std::uint16_t>(largest > 0xFFFF ? 0xFFFF : largest);
}

std::uint16_t DosMemory::SizeOf(std::uint16_t segment) const {
    Block b;
    return Find(segment, b) == 0 ? b.size : 0;
}

}  // namespace zu::machine
