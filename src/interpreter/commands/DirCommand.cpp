// DIR, with /W (wide), /P (a page at a time), /B (names alone), /L (small
// letters), /S (the folders below too), /O (in order) and /A (by attributes).
#include <algorithm>
#include <utility>

#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
constexpr unsigned PageLines = 23;
constexpr std::size_t WideColumn = 16;
// "        4 file(s)         18 bytes", the free bytes ending below the others;
// the longest line stays below 40 columns.
constexpr std::size_t CountWidth = 9;
constexpr std::size_t BytesWidth = 11;
constexpr std::size_t FreeWidth = CountWidth + 8 + BytesWidth;

struct DirOptions {
    bool wide = false;
    bool pages = false;
    bool bare = false;            // /B: names alone
    bool lower = false;           // /L
    bool subdirectories = false;  // /S
    std::string order;            // /O: letters of NESDG, each may follow a "-"
    bool anyAttributes = false;   // /A: hidden and system files too
    std::string attributes;       // /A:HR: letters of DHSRA, each may follow a "-"
};

// Writes lines and waits for a key after each screenful when asked to.
struct Pager {
    InterpreterState& session;
    bool enabled;
    unsigned lines = 0;
    std::string folder;  // the directory being listed, named again after each pause

    void Line(std::string_view text) {
        session.WriteLine(text);
        if (enabled && ++lines >= PageLines) {
            session.WaitForKey();
            session.WriteLine("");
            session.WriteLine("(continuing " + folder + ")");
            lines = 2;
        }
    }
};

std::string DateOf(std::uint16_t date) {
    return TwoDigits((date >> 5) & 0x0F) + "-" + TwoDigits(date & 0x1F) + "-" + TwoDigits((1980 + (date >> 9)) % 100);
}

std::string TimeOf(std::uint16_t time) {
    unsigned hour = time >> 11;
    unsigned twelve = hour % 12 == 0 ? 12 : hour % 12;
    return Decimal(twelve) + ":" + TwoDigits((time >> 5) & 0x3F) + (hour < 12 ? "a" : "p");
}

// "COMMAND  COM     47845 04-09-91   5:00a"
std::string EntryLine(const FoundFile& f) {
    std::string_view name = f.name;
    std::size_t dot = name == "." || name == ".." ? std::string_view::npos : name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    std::string line = PadRight(base, 8) + " " + PadRight(extension, 3);
    line += f.IsDirectory() ? std::string(" <DIR>    ") : PadLeft(Decimal(f.size), 10);
    return line + " " + DateOf(f.date) + "  " + PadLeft(TimeOf(f.time), 6);
}

void WideListing(Pager& pager, const std::vector<FoundFile>& files, std::size_t columns) {
    std::string row;
    std::size_t inRow = 0;
    for (const auto& f : files) {
        std::string name = f.IsDirectory() ? "[" + f.name + "]" : f.name;
        if (++inRow == columns) {  // the last column is not padded, so that no row fills the screen's width
            pager.Line(row + name);
            row.clear();
            inRow = 0;
        } else {
            row += PadRight(name, WideColumn);
        }
    }
    if (inRow > 0) pager.Line(Trim(row));
}

// The letters after "/O" or "/A", with or without a colon; false when one is not of allowed.
bool ReadLetters(std::string_view text, std::string_view allowed, std::string& letters) {
    if (!text.empty() && text.front() == ':') text.remove_prefix(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool negated = text[i] == '-' && i + 1 < text.size();
        char letter = negated ? text[i + 1] : text[i];
        if (allowed.find(letter) == std::string_view::npos) return false;
        if (negated) ++i;
    }
    letters = text;
    return true;
}

bool ReadSwitch(std::string_view s, DirOptions& options) {
    bool off = !s.empty() && s.front() == '-';  // "/-W" undoes "/W"
    if (off) s.remove_prefix(1);
    bool* flag = s == "W"   ? &options.wide
                 : s == "P" ? &options.pages
                 : s == "B" ? &options.bare
                 : s == "L" ? &options.lower
                 : s == "S" ? &options.subdirectories
                            : nullptr;
    if (flag != nullptr) {
        *flag = !off;
        return true;
    }
    if (off || s.empty()) return false;
    if (s.front() == 'O') {
        if (!ReadLetters(s.substr(1), "NESDG", options.order)) return false;
        if (options.order.empty()) options.order = "GN";  // directories first, then by name
        return true;
    }
    if (s.front() == 'A') {
        options.anyAttributes = true;
        return ReadLetters(s.substr(1), "DHSRA", options.attributes);
    }
    return false;
}

constexpr std::string_view SwitchLetters = "WPBLSOA";

// The message for switches or parameters DIR cannot take; nothing when all are good.
std::optional<std::string> ReadOptions(const Parameters& p, DirOptions& options) {
    for (const auto& s : p.switches) {
        std::string_view letter = std::string_view(s).substr(!s.empty() && s.front() == '-' ? 1 : 0, 1);
        if (letter.empty() || SwitchLetters.find(letter) == std::string_view::npos) return InvalidSwitch("/" + s);
        if (!ReadSwitch(s, options)) return std::string(message::InvalidParameter);
    }
    if (p.values.size() > 1) return std::string(message::InvalidParameter);
    return std::nullopt;
}

// What to list: a directory stands for its files, a name without an
// extension ("LETTER", "A*") for all its extensions.
std::string ListPattern(DosCalls& dos, std::string_view typed) {
    std::string pattern = SearchPattern(dos, typed);
    if (NamePart(pattern).find('.') == std::string_view::npos) pattern += ".*";
    return pattern;
}
std::string CountLine(std::uint32_t files, std::uint32_t bytes) {
    return PadLeft(Decimal(files), CountWidth) + " file(s)" + PadLeft(Decimal(bytes), BytesWidth) + " bytes";
}

std::uint8_t AttributeBit(char letter) {
    switch (letter) {
    case 'D': return attribute::Directory;
    case 'H': return attribute::Hidden;
    case 'S': return attribute::System;
    case 'R': return attribute::ReadOnly;
    default: return attribute::Archive;
    }
}

// /A:HR-D: every letter's attribute set, every "-" letter's clear.
bool HasAttributes(const FoundFile& f, std::string_view letters) {
    for (std::size_t i = 0; i < letters.size(); ++i) {
        bool negated = letters[i] == '-';
        if (negated) ++i;
        if (((f.attributes & AttributeBit(letters[i])) != 0) == negated) return false;
    }
    return true;
}

struct NameParts {
    std::string_view base, extension;
};

NameParts PartsOf(const FoundFile& f) {
    std::string_view name = f.name;
    if (name == "." || name == "..") return {name, {}};
    std::size_t dot = name.find('.');
    return {name.substr(0, dot), dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1)};
}

// How a and b compare by one letter of /O: below, equal or above 0.
int CompareBy(char letter, const FoundFile& a, const FoundFile& b) {
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (letter) {
    case 'N': return order(PartsOf(a).base, PartsOf(b).base);
    case 'E': return order(PartsOf(a).extension, PartsOf(b).extension);
    case 'S': return order(a.size, b.size);
    case 'D': return order(std::uint32_t{a.date} << 16 | a.time, std::uint32_t{b.date} << 16 | b.time);
    default: return order(b.IsDirectory(), a.IsDirectory());  // G: directories first
    }
}

void SortFiles(std::vector<FoundFile>& files, std::string_view order) {
    std::stable_sort(files.begin(), files.end(), [order](const FoundFile& a, const FoundFile& b) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            bool reversed = order[i] == '-';
            if (reversed) ++i;
            int c = CompareBy(order[i], a, b);
            if (c != 0) return reversed ? c > 0 : c < 0;
        }
        return false;
    });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// One folder's entries, and with /S those of the folders below it.
struct Listing {
    struct Totals {
        std::uint32_t files = 0;
        std::uint32_t bytes = 0;
        unsigned folders = 0;  // folders that had entries to list
    };

    DosCalls& dos;
    Pager& pager;
    const DirOptions& options;
    std::string name;  // what to list in each folder: "*.*", "*.TXT"
    std::size_t columns;
    Totals total;
    bool top = true;

    const Totals& Total() const { return total; }

    std::vector<FoundFile> Selected(const std::string& folder) {
        std::uint8_t search =
            attribute::Directory | (options.anyAttributes ? attribute::Hidden | attribute::System : 0);
        std::vector<FoundFile> files = dos.FindAll(JoinPath(folder, name), search);
        std::erase_if(files, [this](const FoundFile& f) {
            bool dots = f.name == "." || f.name == "..";
            return !HasAttributes(f, options.attributes) || (dots && options.bare);
        });
        SortFiles(files, options.order);
        if (options.lower)
            for (auto& f : files) f.name = Lower(f.name);
        return files;
    }

    void Entries(const std::string& folder, const std::vector<FoundFile>& files) {
        if (options.bare) {
            for (const auto& f : files)
                pager.Line(options.subdirectories ? JoinPath(options.lower ? Lower(folder) : folder, f.name) : f.name);
        } else if (options.wide) {
            WideListing(pager, files, columns);
        } else {
            for (const auto& f : files) pager.Line(EntryLine(f));
        }
    }

    void Folder(const std::string& folder) {
        std::vector<FoundFile> files = Selected(folder);
        bool first = std::exchange(top, false);
        pager.folder = folder;
        if (!options.bare && (!files.empty() || (first && !options.subdirectories))) {
            if (!first) pager.Line("");
            pager.Line(std::string(message::DirectoryOf) + folder);
            pager.Line("");
        }
        if (!files.empty()) {
            std::uint32_t bytes = 0;
            for (const auto& f : files) bytes += f.size;
            Entries(folder, files);
            if (!options.bare) pager.Line(CountLine(static_cast<std::uint32_t>(files.size()), bytes));
            total.files += static_cast<std::uint32_t>(files.size());
            total.bytes += bytes;
            ++total.folders;
        }
        if (options.subdirectories) Below(folder);
    }

    void Below(const std::string& folder) {
        for (const auto& f :
             dos.FindAll(JoinPath(folder, "*.*"), attribute::Directory | attribute::Hidden | attribute::System))
            if (f.IsDirectory() && f.name != "." && f.name != "..") Folder(JoinPath(folder, f.name));
    }

    void Footer(char drive) {
        if (options.subdirectories) {
            pager.Line("");
            pager.Line("Total files listed:");
            pager.Line(CountLine(total.files, total.bytes));
        }
        auto free = dos.FreeBytes(static_cast<std::uint8_t>(drive - 'A' + 1));
        pager.Line(PadLeft(Decimal(free.value_or(0)), FreeWidth) + " bytes free");
    }
};
}  // namespace

void Dir(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    DirOptions options;
    if (auto refused = ReadOptions(p, options)) {
        session.WriteLine(*refused);
        return;
    }
    DosCalls& dos = session.dos;
    std::string pattern = ListPattern(dos, p.values.empty() ? std::string_view{} : std::string_view(p.values.front()));
    std::string_view directory = DirectoryPart(pattern);
    auto where = FullPath(dos, directory.empty() ? std::string_view(".") : directory);
    if (!where) {
        session.WriteLine(message::InvalidDrive);
        return;
    }
    Pager pager{session, options.pages, 0, {}};
    Listing listing{
        dos, pager, options, std::string(NamePart(pattern)), std::max<std::size_t>(1, dos.ScreenColumns() / WideColumn),
        {},  true};
    if (!options.bare) {
        pager.Line("");
        pager.Line(std::string(message::VolumeInDrive) + (*where)[0] + std::string(message::NoLabel));
    }
    listing.Folder(*where);
    // Names alone or not, an empty listing says so.
    if (listing.Total().folders == 0) {
        pager.Line(message::FileNotFound);
        return;
    }
    if (!options.bare) listing.Footer((*where)[0]);
}

}  // namespace zu::interpreter
