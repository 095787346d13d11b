#pragma once
// The 1 MiB real-mode address space.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "pc/Registers.hpp"

namespace zu::machine {

class Memory {
public:
    static constexpr std::uint32_t Size = 1u << 20;

    // Zeroed by calloc rather than by a value-initialising new: pages fresh
    // from the system are zero already, so the parts of the megabyte that the
    // guest never touches cost neither start-up time nor resident memory.
    Memory() : bytes_(static_cast<std::uint8_t*>(std::calloc(Size, 1))) {
        if (!bytes_) throw std::bad_alloc();
    }

    std::uint8_t Read8(std::uint32_t linear) const { return bytes_[linear & (Size - 1)]; }
    void Write8(std::uint32_t linear, std::uint8_t v) { bytes_[linear & (Size - 1)] = v; }
    std::uint16_t Read16(std::uint32_t linear) const {
        return static_cast<std::uint16_t>(Read8(linear) | (Read8(linear + 1) << 8));
    }
    void Write16(std::uint32_t linear, std::uint16_t v) {
        Write8(linear, static_cast<std::uint8_t>(v));
        Write8(linear + 1, static_cast<std::uint8_t>(v >> 8));
    }
    // Four bytes, low byte first.
    std::uint32_t Read32(std::uint32_t linear) const {
        linear &= Size - 1;
        if (linear > Size - 4) return Read16(linear) | std::uint32_t{Read16(linear + 2)} << 16;
        const std::uint8_t* b = bytes_.get() + linear;
        return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t{b[3]} << 24);
    }
    // A far pointer as the CPU keeps it (an interrupt vector): offset, then
    // segment. Every INT reads one, so it takes one load.
    FarPtr ReadFarPtr(std::uint32_t linear) const {
        const std::uint32_t v = Read32(linear);
        return FarPtr{static_cast<std::uint16_t>(v >> 16), static_cast<std::uint16_t>(v)};
    }
    // The bytes from linear on, when all `count` of them lie below the top of
    // the address space; null when they would wrap round.
    std::uint8_t* Run(std::uint32_t linear, std::uint32_t count) {
        return linear < Size && count <= Size - linear ? bytes_.get() + linear : nullptr;
    }
    // The byte at linear, which the caller knows lies inside the megabyte.
    std::uint8_t* Bytes(std::uint32_t linear) { return bytes_.get() + linear; }
    std::uint8_t Read8(FarPtr p) const { return Read8(p.Linear()); }
    void Write8(FarPtr p, std::uint8_t v) { Write8(p.Linear(), v); }
    std::uint16_t Read16(FarPtr p) const { return Read16(p.Linear()); }
    void Write16(FarPtr p, std::uint16_t v) { Write16(p.Linear(), v); }

    // ASCIIZ string at p, at most max bytes.
    std::string ReadString(FarPtr p, std::size_t max = 255) const {
        std::string s;
        for (std::uint32_t a = p.Linear(); s.size() < max; ++a) {
            std::uint8_t c = Read8(a);
            if (c == 0) break;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }
    void WriteBytes(std::uint32_t linear, std::string_view b) {
        for (std::size_t i = 0; i < b.size(); ++i)
            Write8(static_cast<std::uint32_t>(linear + i), static_cast<std::uint8_t>(b[i]));
    }

private:
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<std::uint8_t[], FreeBytes> bytes_;
};

}  // namespace zu::machine
