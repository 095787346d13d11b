// DIR, with /W (wide) and /P (a page at a time).
#include "interpreter/CommandText.hpp"
#include "interpreter/Commands.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"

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
};

// Writes lines and waits for a key after each screenful when asked to.
struct Pager {
    Session& session;
    bool enabled;
    unsigned lines = 0;

    void Line(std::string_view text) {
        session.WriteLine(text);
        if (enabled && ++lines >= PageLines) {
            session.WaitForKey();
            lines = 0;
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

bool ReadOptions(const Parameters& p, DirOptions& options) {
    for (const auto& s : p.switches) {
        if (s == "W") {
            options.wide = true;
        } else if (s == "P") {
            options.pages = true;
        } else {
            return false;
        }
    }
    return p.values.size() <= 1;
}

// What to list: a directory stands for its files, a name without an
// extension ("LETTER", "A*") for all its extensions.
std::string ListPattern(DosCalls& dos, std::string_view typed) {
    std::string pattern = SearchPattern(dos, typed);
    if (NamePart(pattern).find('.') == std::string_view::npos) pattern += ".*";
    return pattern;
}
}  // namespace

void Dir(Session& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    DirOptions options;
    if (!ReadOptions(p, options)) {
        session.WriteLine(message::InvalidParameter);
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
    char drive = (*where)[0];
    Pager pager{session, options.pages};
    pager.Line("");
    pager.Line(std::string(message::VolumeInDrive) + drive + std::string(message::NoLabel));
    pager.Line(std::string(message::DirectoryOf) + *where);
    pager.Line("");
    std::vector<FoundFile> files = dos.FindAll(pattern, attribute::Directory);
    if (files.empty()) {
        pager.Line(message::FileNotFound);
        return;
    }
    std::uint32_t bytes = 0;
    if (options.wide) {
        WideListing(pager, files, std::max<std::size_t>(1, dos.ScreenColumns() / WideColumn));
    }
    for (const auto& f : files) {
        if (!options.wide) pager.Line(EntryLine(f));
        bytes += f.size;
    }
    std::string count = Decimal(static_cast<std::uint32_t>(files.size()));
    pager.Line(PadLeft(count, CountWidth) + " file(s)" + PadLeft(Decimal(bytes), BytesWidth) + " bytes");
    auto free = dos.FreeBytes(static_cast<std::uint8_t>(drive - 'A' + 1));
    pager.Line(PadLeft(Decimal(free.value_or(0)), FreeWidth) + " bytes free");
}

}  // namespace zu::interpreter
