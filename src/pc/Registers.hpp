#pragma once
// The register file a guest program sees at an interrupt, with 8-bit halves.
#include <cstdint>

namespace zu {

struct FarPtr {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;

    constexpr std::uint32_t Linear() const { return (std::uint32_t{segment} * 16 + offset) & 0xFFFFF; }
    constexpr FarPtr Plus(std::uint16_t bytes) const { return {segment, static_cast<std::uint16_t>(offset + bytes)}; }
    constexpr bool IsNull() const { return segment == 0 && offset == 0; }
    constexpr bool operator==(const FarPtr&) const = default;
};

inline constexpr std::uint16_t CarryFlag = 0x0001;
inline constexpr std::uint16_t ZeroFlag = 0x0040;
inline constexpr std::uint16_t InterruptFlag = 0x0200;

struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    std::uint16_t si = 0, di = 0, bp = 0;
    std::uint16_t ds = 0, es = 0, ss = 0, sp = 0;
    std::uint16_t flags = 0x0002 | InterruptFlag;

    static constexpr std::uint8_t Low(std::uint16_t r) { return static_cast<std::uint8_t>(r & 0xFF); }
    static constexpr std::uint8_t High(std::uint16_t r) { return static_cast<std::uint8_t>(r >> 8); }
    static constexpr void SetLow(std::uint16_t& r, std::uint8_t v) { r = static_cast<std::uint16_t>((r & 0xFF00) | v); }
    static constexpr void SetHigh(std::uint16_t& r, std::uint8_t v) {
        r = static_cast<std::uint16_t>((r & 0x00FF) | (v << 8));
    }

    constexpr std::uint8_t al() const { return Low(ax); }
    constexpr std::uint8_t ah() const { return High(ax); }
    constexpr std::uint8_t bl() const { return Low(bx); }
    constexpr std::uint8_t bh() const { return High(bx); }
    constexpr std::uint8_t cl() const { return Low(cx); }
    constexpr std::uint8_t ch() const { return High(cx); }
    constexpr std::uint8_t dl() const { return Low(dx); }
    constexpr std::uint8_t dh() const { return High(dx); }
    constexpr void set_al(std::uint8_t v) { SetLow(ax, v); }
    constexpr void set_ah(std::uint8_t v) { SetHigh(ax, v); }
    constexpr void set_bl(std::uint8_t v) { SetLow(bx, v); }
    constexpr void set_bh(std::uint8_t v) { SetHigh(bx, v); }
    constexpr void set_cl(std::uint8_t v) { SetLow(cx, v); }
    constexpr void set_ch(std::uint8_t v) { SetHigh(cx, v); }
    constexpr void set_dl(std::uint8_t v) { SetLow(dx, v); }
    constexpr void set_dh(std::uint8_t v) { SetHigh(dx, v); }

    constexpr bool cf() const { return (flags & CarryFlag) != 0; }
    constexpr bool zf() const { return (flags & ZeroFlag) != 0; }
    constexpr void set_cf(bool on) {
        flags = static_cast<std::uint16_t>(on ? (flags | CarryFlag) : (flags & ~CarryFlag));
    }
    constexpr void set_zf(bool on) {
        flags = static_cast<std::uint16_t>(on ? (flags | ZeroFlag) : (flags & ~ZeroFlag));
    }

    constexpr bool operator==(const Registers&) const = default;
};

}  // namespace zu
