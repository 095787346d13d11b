#pragma once
// DOS path text to a drive and a list of names from that drive's root, by
// DOS's rules alone: no host is consulted, so whatever bytes come in, the
// names that come out are plain 8.3 names (never ".", "..", a separator or a
// colon), and joining them under a drive's folder cannot leave it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/DosNames.hpp"

namespace zu::machine {

inline constexpr std::size_t MaxPathText = 127;      // longest path a service takes
inline constexpr std::size_t MaxDirectoryText = 63;  // a directory as DOS keeps it, without "X:\"
inline constexpr std::size_t DriveCount = 26;

struct DosPathContext {
    char currentDrive = 'C';
    // Per drive (index 0 = A): "DIR\SUB", without drive or leading backslash.
    std::array<std::string, DriveCount> currentDirectory;
};

enum class NameUse {
    File,     // the last name is a plain name
    Pattern,  // the last name may hold the wildcards "*" and "?"
};

struct DosPath {
    std::uint16_t error = 0;  // 0, or the DOS error code
    char drive = 'C';
    std::vector<std::string> parts;  // names from the root, "." and ".." applied
    bool namesDirectory = false;     // ends in a separator, ".", ".." or a bare drive

    bool HasName() const { return !namesDirectory && !parts.empty(); }
    // "X:\DIR\NAME", upper-cased as DOS shows it.
    std::string Text() const;
    // The parts that name directories (all but a final file name).
    std::size_t DirectoryDepth() const { return HasName() ? parts.size() - 1 : parts.size(); }
};

DosPath ParseDosPath(std::string_view text, const DosPathContext& context, NameUse use = NameUse::File);

// A name a path may hold: none of the characters DOS reserves, at most one
// dot, not empty. Without wildcards the host's longer names are taken as they
// are (the folders behind the drives hold them); a pattern with "*" or "?"
// keeps DOS's 1 to 8 characters and an extension of up to 3.
bool IsValidDosName(std::string_view name, bool wildcards = false);
// A name that fits a directory entry: 8.3, as find-first reports names.
bool IsShortDosName(std::string_view name, bool wildcards = false);
// A character a DOS name may hold: none of those DOS reserves, no control character.
bool IsDosNameCharacter(char c);
using pc::SameDosName;
// The devices DOS opens in place of a file so named, in every directory,
// whatever its extension ("NUL.TXT" is NUL) and with or without a colon
// ("PRN:"). The printers (PRN, LPT1 to LPT3) and serial lines (AUX, COM1 to
// COM4) have nothing attached.
enum class DosDevice { None, Console, Null, Unattached };
DosDevice DeviceNamed(std::string_view name);
// Parts joined with backslashes, as a current directory is kept.
std::string JoinDirectory(const std::vector<std::string>& parts, std::size_t count);

}  // namespace zu::machine
