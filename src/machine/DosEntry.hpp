#pragma once
// A directory entry as DOS describes it: attributes, packed date and time,
// size, an 8.3 name; and DOS's way of matching names against wildcards.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "pc/DosFiles.hpp"

namespace zu::machine {

namespace dos_attribute = pc::dos_attribute;

// Time: hours << 11 | minutes << 5 | seconds / 2; date: (year - 1980) << 9 | month << 5 | day.
struct DosStamp {
    std::uint16_t time = 0;
    std::uint16_t date = (1 << 5) | 1;  // 1 January 1980
};
DosStamp StampOf(std::time_t hostTime);
std::time_t HostTimeOf(DosStamp stamp);

struct DirectoryEntry {
    std::string name;  // as DOS shows it: upper case, "NAME.EXT"
    std::uint8_t attributes = 0;
    std::uint32_t size = 0;
    DosStamp stamp;
};

// A name in the 11-character form of a directory entry: 8 for the name and 3
// for the extension, blank-padded; "*" becomes "?" up to the end of its field.
using FcbName = std::array<char, 11>;
FcbName ToFcbName(std::string_view name);
// "?" in the pattern matches any character, the padding blanks too.
bool Matches(const FcbName& pattern, const FcbName& name);
// Hidden, system files and directories are found only when asked for; plain
// files always (read-only and archive do not matter).
bool AttributesAllow(std::uint8_t searchAttributes, std::uint8_t entryAttributes);

}  // namespace zu::machine
