#pragma once
// The drives: letters mapped to host folders, the read-only drive Z: with its
// built-in COMMAND.COM, the current drive and each drive's current directory,
// and the step from a DOS path to the host entry it names.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/DosPath.hpp"
#include "machine/HostNames.hpp"

namespace zu::machine {

struct DriveMapping;

inline constexpr char BuiltInDrive = 'Z';
inline constexpr std::string_view InterpreterFileName = "COMMAND.COM";
// What reading Z:\COMMAND.COM gives: INT 20h, so that it would end at once if
// it were ever run as code, and a note for whoever looks inside.
// Both are small .COM programs that say so (function 09h) when a copy runs.
inline constexpr std::string_view BuiltInInterpreterImage =
    "\xBA\x09\x01\xB4\x09\xCD\x21\xCD\x20zu: the command interpreter is built into the machine.\r\n$\x1A";
// What reading any other built-in program on Z: gives.
inline constexpr std::string_view BuiltInProgramImage =
    "\xBA\x09\x01\xB4\x09\xCD\x21\xCD\x20zu: this program is built into the machine.\r\n$\x1A";
// Its date and time in DOS form: 11 June 1991, 5:00.
inline constexpr std::uint16_t BuiltInFileTime = 5 << 11;
inline constexpr std::uint16_t BuiltInFileDate = (11 << 9) | (6 << 5) | 11;

struct HostLocation {
    std::uint16_t error = 0;     // 0, or the DOS error code
    std::filesystem::path host;  // the host entry (empty on Z:)
    bool exists = false;
    bool isDirectory = false;
    bool builtIn = false;  // Z:\COMMAND.COM or another built-in program
};

// Follows the parts from a host folder (given in canonical form), each part
// naming an entry by its DOS name (ShortNameTable::HostName). A name that exists
// must stay inside the folder, symbolic links resolved; the last part may be
// missing (then it is returned as given, for creating).
HostLocation LocateOnHost(const std::filesystem::path& canonicalRoot, const std::vector<std::string>& parts);
HostLocation LocateOnHost(const std::filesystem::path& canonicalRoot, const std::vector<std::string>& parts,
                          ShortNameTable& names);
// The whole step from path text to host entry on a drive whose folder is
// canonicalRoot, as the file services take it.
HostLocation ResolveOnHost(std::string_view text, const DosPathContext& context,
                           const std::filesystem::path& canonicalRoot, NameUse use = NameUse::File);
// Whether an existing host path, links resolved, lies inside the folder.
bool StaysInside(const std::filesystem::path& canonicalRoot, const std::filesystem::path& hostPath);

class DosDrives {
public:
    explicit DosDrives(const std::vector<DriveMapping>& mappings);

    bool Exists(char drive) const;
    bool IsBuiltIn(char drive) const { return drive == BuiltInDrive; }
    char CurrentDrive() const { return context_.currentDrive; }
    bool SelectDrive(char drive);
    const std::string& CurrentDirectory(char drive) const;
    void SetCurrentDirectory(char drive, std::string directory);
    const std::filesystem::path& Root(char drive) const;

    // The path parsed against the current drive and directories; unknown
    // drives fail as a path that is not found.
    DosPath Parse(std::string_view text, NameUse use = NameUse::File) const;
    HostLocation Locate(const DosPath& path) const;
    // The DOS names from the drive's root to an existing host entry on it,
    // each spelled as it leads back there (ShortNameTable::DosSpelling).
    std::vector<std::string> DosParts(char drive, const std::filesystem::path& host, bool longNames) const;
    // The DOS names of host entries; DOS's own changes to a folder go here.
    ShortNameTable& Names() const { return names_; }

    // The program files on Z:, COMMAND.COM first.
    void AddBuiltInFile(std::string_view name);
    const std::vector<std::string>& BuiltInFiles() const { return builtInFiles_; }
    static std::string_view ImageOf(std::string_view builtInName);

private:
    static std::size_t Index(char drive) { return static_cast<std::size_t>(drive - 'A'); }
    HostLocation LocateBuiltIn(const DosPath& path) const;

    std::array<std::filesystem::path, DriveCount> roots_;  // empty: no such drive
    DosPathContext context_;
    // Remembers the names it gave for the run; looking a name up may give one.
    mutable ShortNameTable names_;
    std::vector<std::string> builtInFiles_{std::string(InterpreterFileName)};
};

}  // namespace zu::machine
