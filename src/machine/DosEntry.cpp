/*
 * Translates directory entries between host and DOS forms: time stamps both ways, names into the
 * fixed fields of an FCB, and the tests a directory search applies. Patterns and names go through
 * the same ToFcbName, which lets Matches compare them position by position.
 */
#include "machine/DosEntry.hpp"

#include "machine/HostNames.hpp"

namespace zu::machine {

namespace {
constexpr int FirstYear = 1980;
constexpr int LastYear = FirstYear + 127;
constexpr std::size_t BaseLength = 8;

// Fills field [k, end) of f from the text, "*" standing for the rest of the field.
void FillField(FcbName& f, std::size_t k, std::size_t end, std::string_view text) {
    for (char c : text) {
        if (c == '*') {
            while (k < end) f[k++] = '?';
        } else if (k < end) {
            f[k++] = UpperCp437(c);  // as names are compared: é matches É
        }
    }
}
}  // namespace

DosStamp StampOf(std::time_t hostTime) {
    std::tm t{};
    if (localtime_r(&hostTime, &t) == nullptr || t.tm_year + 1900 < FirstYear) return {};
    // The year has seven bits, so later times are held at the last stamp there is, 31 December
    // 2107, 23:59:58.
    if (t.tm_year + 1900 > LastYear)
        return {static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29),
                static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31)};
    DosStamp s;
    // Seconds are stored in twos: 13:45:31 becomes 6DAFh and reads back as 13:45:30.
    s.time = static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    s.date = static_cast<std::uint16_t>(((t.tm_year + 1900 - FirstYear) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    return s;
}

std::time_t HostTimeOf(DosStamp stamp) {
    std::tm t{};
    t.tm_year = (stamp.date >> 9) + FirstYear - 1900;
    t.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
    t.tm_mday = stamp.date & 0x1F;
    t.tm_hour = stamp.time >> 11;
    t.tm_min = (stamp.time >> 5) & 0x3F;
    t.tm_sec = (stamp.time & 0x1F) * 2;
    t.tm_isdst = -1;
    // mktime also rolls over fields out of range: a date of 0 has month 0 and day 0, and comes out
    // as 30 November 1979.
    return std::mktime(&t);
}

FcbName ToFcbName(std::string_view name) {
    FcbName f;
    f.fill(' ');
    // Handled apart, because the split at the dot would leave these two names with an empty base.
    if (name == "." || name == "..") {
        FillField(f, 0, BaseLength, name);
        return f;
    }
    // "*.C" becomes eight "?", then "C" and two blanks.
    std::size_t dot = name.find('.');
    FillField(f, 0, BaseLength, name.substr(0, dot));
    if (dot != std::string_view::npos) FillField(f, BaseLength, f.size(), name.substr(dot + 1));
    return f;
}

bool Matches(const FcbName& pattern, const FcbName& name) {
    // "?" also matches the blanks that pad a name, so "*" finds short names too.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool AttributesAllow(std::uint8_t searchAttributes, std::uint8_t entryAttributes) {
    constexpr std::uint8_t askedFor = dos_attribute::Hidden | dos_attribute::System | dos_attribute::Directory;
    // A search for the label alone finds nothing else.
    if (searchAttributes == dos_attribute::VolumeLabel || (entryAttributes & dos_attribute::VolumeLabel))
        return (entryAttributes & searchAttributes & dos_attribute::VolumeLabel) != 0;
    // Hidden, system and directory entries appear only if asked for: a search with 10h finds a
    // folder of 10h but not a hidden one of 12h. Other bits, such as read-only, keep nothing out.
    return (entryAttributes & askedFor & ~searchAttributes) == 0;
}

}  // namespace zu::machine
