#include "machine/DosEnvironment.hpp"

namespace zu::machine {

std::optional<std::string> ReadEnvironmentStrings(const Memory& memory, std::uint16_t segment) {
    std::string strings;
    std::uint32_t base = FarPtr{segment, 0}.Linear();
    bool atStringStart = true;
    for (std::uint32_t i = 0; i < MaxEnvironmentBytes; ++i) {
        char c = static_cast<char>(memory.Read8(base + i));
        if (c == 0 && atStringStart) return strings;
        strings.push_back(c);
        atStringStart = c == 0;
    }
    return std::nullopt;
}

std::string EnvironmentStrings(const std::vector<std::pair<std::string, std::string>>& variables) {
    std::string strings;
    for (const auto& [name, value] : variables) {
        strings += name;
        strings += '=';
        strings += value;
        strings += '\0';
    }
    return strings;
}

std::string EnvironmentBlock(std::string_view strings, std::string_view programPath) {
    std::string block(strings);
    block += '\0';
    block += '\x01';
    block += '\0';
    block += programPath;
    block += '\0';
    return block;
}

}  // namespace zu::machine
