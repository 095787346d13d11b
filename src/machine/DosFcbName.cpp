// INT 21h 29h: a file name parsed into an FCB's drive, name and extension,
// as COMMAND.COM does for the first two words of a command tail.
#include "machine/DosProgramServices.hpp"

#include "machine/HostNames.hpp"
#include "machine/Machine.hpp"

namespace zu::machine {

namespace {
// The flags in AL.
namespace parse_flag {
constexpr std::uint8_t SkipSeparators = 0x01, KeepDrive = 0x02, KeepName = 0x04, KeepExtension = 0x08;
}  // namespace parse_flag
constexpr std::uint8_t NoWildcards = 0x00, Wildcards = 0x01, InvalidDrive = 0xFF;
constexpr std::uint16_t NameBytes = 8, ExtensionBytes = 3;

bool IsSeparator(std::uint8_t c) {
    return c == ':' || c == '.' || c == ';' || c == ',' || c == '=' || c == '+' || c == ' ' || c == '\t';
}
// What ends a name: the separators, and these.
bool EndsName(std::uint8_t c) {
    return c <= ' ' || IsSeparator(c) || c == '/' || c == '"' || c == '[' || c == ']' || c == '<' || c == '>' ||
           c == '|' || c == '\\';
}
}  // namespace

// Fills one field of the FCB from the text at `at`; "*" fills the rest with "?".
// True when the field holds a wildcard.
bool DosProgramServices::ParseField(FarPtr& at, FarPtr field, std::uint16_t bytes, bool keep) {
    Memory& m = machine_.Mem();
    std::uint16_t n = 0;
    bool wild = false;
    for (std::uint8_t c = m.Read8(at); !EndsName(c); c = m.Read8(at)) {
        at = at.Plus(1);
        if (n >= bytes) continue;
        if (c == '*') {
            while (n < bytes) m.Write8(field.Plus(n++), '?');
            wild = true;
            continue;
        }
        wild = wild || c == '?';
        m.Write8(field.Plus(n++), static_cast<std::uint8_t>(UpperCp437(static_cast<char>(c))));
    }
    if (n == 0 && keep) return false;
    for (; n < bytes; ++n) m.Write8(field.Plus(n), ' ');
    return wild;
}

void DosProgramServices::ParseFcbName(Registers& r) {
    Memory& m = machine_.Mem();
    FarPtr at{r.ds, r.si};
    const FarPtr fcb{r.es, r.di};
    const std::uint8_t flags = r.al();
    if (flags & parse_flag::SkipSeparators)
        while (IsSeparator(m.Read8(at)) || m.Read8(at) == ' ') at = at.Plus(1);
    else
        while (m.Read8(at) == ' ' || m.Read8(at) == '\t') at = at.Plus(1);
    std::uint8_t result = NoWildcards;
    const std::uint8_t letter = static_cast<std::uint8_t>(UpperCp437(static_cast<char>(m.Read8(at))));
    if (letter >= 'A' && letter <= 'Z' && m.Read8(at.Plus(1)) == ':') {
        m.Write8(fcb, static_cast<std::uint8_t>(letter - 'A' + 1));
        if (!machine_.Kernel().Files().Drives().Exists(static_cast<char>(letter))) result = InvalidDrive;
        at = at.Plus(2);
    } else if (!(flags & parse_flag::KeepDrive)) {
        m.Write8(fcb, 0);
    }
    bool wild = ParseField(at, fcb.Plus(1), NameBytes, flags & parse_flag::KeepName);
    if (m.Read8(at) == '.') {
        at = at.Plus(1);
        wild = ParseField(at, fcb.Plus(1 + NameBytes), ExtensionBytes, false) || wild;
    } else if (!(flags & parse_flag::KeepExtension)) {
        for (std::uint16_t i = 0; i < ExtensionBytes; ++i) m.Write8(fcb.Plus(1 + NameBytes + i), ' ');
    }
    if (result != InvalidDrive && wild) result = Wildcards;
    r.set_al(result);
    r.si = at.offset;
}

}  // namespace zu::machine
