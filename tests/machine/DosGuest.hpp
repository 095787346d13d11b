#pragma once
// A test guest that calls INT 21h with its own buffers in the test data area.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "kit/TestMachine.hpp"
#include "machine/DosServices.hpp"

namespace zu::test {

class DosGuest {
public:
    static constexpr std::uint16_t PathA = 0x1000;
    static constexpr std::uint16_t PathB = 0x1100;
    static constexpr std::uint16_t Buffer = 0x2000;
    static constexpr std::uint16_t Dta = 0x3000;
    static constexpr std::uint16_t Block = 0x3100;

    TestMachine m;

    machine::Machine& machine() { return m.machine(); }
    machine::Memory& memory() { return m.machine().Mem(); }
    FarPtr At(std::uint16_t offset) const { return {TestData, offset}; }

    // An ASCIIZ text at offset of the data area.
    FarPtr Put(std::uint16_t offset, std::string_view text) {
        memory().WriteBytes(At(offset).Linear(), text);
        memory().Write8(At(offset).Plus(static_cast<std::uint16_t>(text.size())), 0);
        return At(offset);
    }
    std::string Get(std::uint16_t offset, std::size_t count) {
        std::string s;
        for (std::size_t i = 0; i < count; ++i)
            s.push_back(static_cast<char>(memory().Read8(At(static_cast<std::uint16_t>(offset + i)))));
        return s;
    }
    std::string GetString(std::uint16_t offset) { return memory().ReadString(At(offset), 0x1000); }

    Registers Call(std::uint8_t ah) const { return m.platform().Call(ah); }
    Registers Int21(Registers r) {
        m.platform().Interrupt(0x21, r);
        return r;
    }

    // Calls with a path at DS:DX, AL and CX as given.
    Registers PathCall(std::uint8_t ah, std::string_view path, std::uint8_t al = 0, std::uint16_t cx = 0) {
        Registers r = Call(ah);
        r.set_al(al);
        r.cx = cx;
        r.dx = Put(PathA, path).offset;
        return Int21(r);
    }
    Registers Create(std::string_view path, std::uint16_t attributes = 0) {
        return PathCall(0x3C, path, 0, attributes);
    }
    Registers Open(std::string_view path, std::uint8_t mode = 0) { return PathCall(0x3D, path, mode); }
    Registers Close(std::uint16_t handle) {
        Registers r = Call(0x3E);
        r.bx = handle;
        return Int21(r);
    }
    Registers Write(std::uint16_t handle, std::string_view bytes) {
        memory().WriteBytes(At(Buffer).Linear(), bytes);
        Registers r = Call(0x40);
        r.bx = handle;
        r.cx = static_cast<std::uint16_t>(bytes.size());
        r.dx = Buffer;
        return Int21(r);
    }
    // The bytes read, or the error as "error N".
    std::string Read(std::uint16_t handle, std::uint16_t count) {
        Registers r = Call(0x3F);
        r.bx = handle;
        r.cx = count;
        r.dx = Buffer;
        r = Int21(r);
        if (r.cf()) return "error " + std::to_string(r.ax);
        return Get(Buffer, r.ax);
    }
    Registers Seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) {
        Registers r = Call(0x42);
        r.set_al(origin);
        r.bx = handle;
        auto raw = static_cast<std::uint32_t>(offset);
        r.cx = static_cast<std::uint16_t>(raw >> 16);
        r.dx = static_cast<std::uint16_t>(raw);
        return Int21(r);
    }
    Registers Rename(std::string_view from, std::string_view to) {
        Registers r = Call(0x56);
        r.dx = Put(PathA, from).offset;
        r.di = Put(PathB, to).offset;
        return Int21(r);
    }
    // A file's whole content written through create, write and close.
    void WriteFile(std::string_view path, std::string_view bytes) {
        Registers r = Create(path);
        ASSERT_FALSE(r.cf()) << path;
        std::uint16_t h = r.ax;
        ASSERT_EQ(Write(h, bytes).ax, bytes.size());
        ASSERT_FALSE(Close(h).cf());
    }
    std::string ReadFile(std::string_view path) {
        Registers r = Open(path);
        if (r.cf()) return "error " + std::to_string(r.ax);
        std::uint16_t h = r.ax;
        std::string all, part;
        while (!(part = Read(h, 1000)).empty()) all += part;
        Close(h);
        return all;
    }
    void SetDta(std::uint16_t offset) {
        Registers r = Call(0x1A);
        r.dx = offset;
        Int21(r);
    }
    // The names find-first and find-next give, in order, with the transfer
    // area at Dta; or the error of the first call.
    std::string FindNames(std::string_view pattern, std::uint8_t attributes = 0) {
        SetDta(Dta);
        Registers r = PathCall(0x4E, pattern, 0, attributes);
        if (r.cf()) return "error " + std::to_string(r.ax);
        std::string names;
        do {
            if (!names.empty()) names += ' ';
            names += GetString(Dta + 0x1E);
            r = Int21(Call(0x4F));
        } while (!r.cf());
        EXPECT_EQ(r.ax, machine::dos_error::NoMoreFiles);
        return names;
    }
};

// A host file's bytes, empty when there is none.
inline std::string HostContent(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// "ok" or "error N", for tables of expectations.
inline std::string Outcome(const Registers& r) { return r.cf() ? "error " + std::to_string(r.ax) : "ok"; }

}  // namespace zu::test
