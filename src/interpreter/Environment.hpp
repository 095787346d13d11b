#pragma once
// The interpreter's environment: NAME=value strings, kept in a block of fixed
// size in its data area, which its children inherit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/GuestBus.hpp"

namespace zu::interpreter {

class Environment {
public:
    explicit Environment(std::uint16_t capacity) : capacity_(capacity) {}

    // Takes the strings of the block at segment (0: none) and the program
    // path that DOS keeps behind them.
    void Load(const GuestBus& bus, std::uint16_t segment);
    // Writes the block at segment, in the form DOS gives a program.
    void Store(GuestBus& bus, std::uint16_t segment) const;

    // Names are compared without regard to case.
    std::optional<std::string> Find(std::string_view name) const;
    // An empty value removes the name; false when the block would overflow
    // (nothing changes then).
    bool Set(std::string_view name, std::string_view value);
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::size_t BlockBytes() const;
    std::vector<std::string>::iterator Position(std::string_view name);

    std::uint16_t capacity_;
    std::vector<std::string> entries_;  // "NAME=value"
    std::string programPath_;
};

}  // namespace zu::interpreter
