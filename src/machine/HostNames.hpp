#pragma once
// Host names and DOS names. The host spells names in UTF-8 and allows what
// DOS does not (long names, several dots, spaces, case twins); DOS sees each
// host entry under an 8.3 name in code page 437: the host's own where it is
// one, else a generated alias ("CMAKEL~1.TXT"), the same for the same folder
// whenever it is read.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::machine {

// Code page 437's upper case: a to z, and the accented letters that have a
// capital of their own (é to É, ü to Ü, ...).
char UpperCp437(char c);
std::string UpperCp437(std::string_view text);
bool SameCp437Name(std::string_view a, std::string_view b);

// A host name in code page 437; none when it is no valid UTF-8 or holds a
// character the code page lacks.
std::optional<std::string> HostNameToCp437(std::string_view hostName);
// Code page 437 bytes as the host spells them.
std::string Cp437ToHostName(std::string_view dosName);
// A name cut to 8.3 as DOS cuts what it is given: the first 8 characters of
// the name and the first 3 of its extension.
std::string CutToShortName(std::string_view name);
// The DOS name a host entry has when its own is no 8.3 name: the first six
// characters DOS accepts, upper-cased, "~" and the number, and the first
// three of the last extension. Fewer name characters when the number is long.
std::string ShortAlias(std::string_view hostName, unsigned number);

struct NamedEntry {
    std::string host;  // as the host spells it
    std::string dos;   // upper case, code page 437: "CMAKEL~1.TXT"
};

// The DOS names of the entries of host folders. A folder is read again when
// it changed, and its names follow from the names it holds then.
class ShortNameTable {
public:
    // The entries DOS can see, sorted by host name.
    const std::vector<NamedEntry>& Entries(const std::filesystem::path& folder);
    // The host name of the entry that a DOS path's part names in folder:
    // its DOS name; a longer part names a host entry spelled so (in any case)
    // or else the entry of its 8.3 cut. None when no entry has it.
    std::optional<std::string> HostName(const std::filesystem::path& folder, std::string_view part);
    // The name of an existing host entry as DOS spells it in a path: the
    // host's own where it is a name DOS takes (an 8.3 one unless longNames)
    // that leads back to the entry, else its DOS name.
    std::string DosSpelling(const std::filesystem::path& folder, const std::string& hostName, bool longNames);
    // What the host calls a new entry DOS makes under that name.
    static std::string NewHostName(std::string_view part);
    // DOS changed the folder: read it again at the next look.
    void Changed(const std::filesystem::path& folder);

private:
    struct Folder {
        std::vector<NamedEntry> entries;
        std::int64_t stamp = -1;  // the folder's change time when read, in ns
    };
    Folder& Refresh(const std::filesystem::path& folder);
    static void Name(Folder& f, std::vector<std::string> hostNames);

    std::map<std::string, Folder> folders_;
};

}  // namespace zu::machine
