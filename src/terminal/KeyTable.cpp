#include "terminal/KeyTable.hpp"

#include "machine/Cp437.hpp"

namespace zu::terminal {

std::optional<Key> KeyForCharacter(char32_t character) {
    if (character < ControlKeys.size()) return ControlKeys[character];
    if (character == Delete) return BackspaceKey;
    auto byte = machine::UnicodeToCp437(character);
    if (!byte) return std::nullopt;
    std::uint8_t scanCode = *byte < pc::PrintableScanCodes.size() ? pc::PrintableScanCodes[*byte] : 0;
    return Key{*byte, scanCode};
}

}  // namespace zu::terminal
