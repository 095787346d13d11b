// SORT [/R] [/+n] [file]: lines in order, capitals and small letters alike,
// compared from column n.
#include <algorithm>
#include <optional>

#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/tools/Tools.hpp"

namespace zu::interpreter {

namespace {
// Reads all lines of a file or of standard input, sorts them in memory and writes them out in one
// piece. RunSort checks the tail twice: UnknownSortSwitch picks out a foreign switch so that the
// message can name it, and ReadOptions then refuses bad columns and surplus files. KeyOf cuts the
// part to compare from each line and Before orders two such keys. The exit code is 0 after sorting
// and 1 for a refused tail or a file that does not open.
struct SortOptions {
    bool reverse = false;
    std::size_t column = 1;  // from 1
    std::string file;
};

std::optional<std::size_t> ColumnOf(std::string_view digits) {
    // At most five digits, so the largest column is 99999 and std::stoul can neither overflow nor
    // meet a character it cannot read.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::size_t column = std::stoul(std::string(digits));
    // Columns count from 1, so 0 is refused; KeyOf subtracts one and relies on this.
    return column == 0 ? std::nullopt : std::optional<std::size_t>(column);
}

std::optional<SortOptions> ReadOptions(std::string_view tail) {
    Parameters p = ParseParameters(tail);
    SortOptions options;
    for (const auto& s : p.switches) {
        if (s == "R") {
            options.reverse = true;
        } else if (auto column = s.starts_with('+') ? ColumnOf(std::string_view(s).substr(1)) : std::nullopt) {
            // When several columns are given, the last one holds.
            options.column = *column;
        } else {
            return std::nullopt;
        }
    }
    // One file at most; with none, file stays empty and RunSort reads standard input.
    if (p.values.size() > 1) return std::nullopt;
    if (!p.values.empty()) options.file = p.values.front();
    return options;
}

// Byte by byte as unsigned values, so that the characters from 80h sort after the letters.
bool Before(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

// From column 3, "Hello" gives "LLO". A line too short to reach the column gives an empty key,
// which comes before all others, or after them with /R.
std::string KeyOf(const std::string& line, std::size_t column) {
    return column <= line.size() ? Upper(std::string_view(line).substr(column - 1)) : std::string();
}

// /R, or /+ and a column.
std::optional<std::string> UnknownSortSwitch(const Parameters& p) {
    // Only the "+" is looked at here: "/+X" passes, and ReadOptions then refuses it as an invalid
    // parameter.
    for (const auto& s : p.switches)
        if (s != "R" && !s.starts_with('+')) return "/" + s;
    return std::nullopt;
}
}  // namespace

std::uint8_t RunSort(DosCalls& dos) {
    std::string tail = CommandTail(dos);
    if (auto unknown = UnknownSortSwitch(ParseParameters(tail))) {
        dos.Write(StandardOutput, InvalidSwitch(*unknown) + "\r\n");
        return 1;
    }
    auto options = ReadOptions(tail);
    if (!options) {
        dos.Write(StandardOutput, std::string(message::InvalidParameter) + "\r\n");
        return 1;
    }
    std::uint16_t input = StandardInput;
    if (!options->file.empty()) {
        DosResult opened = dos.Open(options->file, access::Read);
        if (!opened.ok) {
            dos.Write(StandardOutput, std::string(message::FileNotFound) + "\r\n");
            return 1;
        }
        input = opened.value;
    }
    std::vector<std::string> lines = SplitLines(ReadText(dos, input));
    // Closes only the handle opened here; standard input is left open.
    if (input != StandardInput) dos.Close(input);
    // Lines with equal keys keep the order they came in.
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        std::string ka = KeyOf(a, options->column), kb = KeyOf(b, options->column);
        // /R exchanges the operands instead of negating the result. Negated, two equal keys would
        // each come before the other, which std::stable_sort does not allow.
        return options->reverse ? Before(kb, ka) : Before(ka, kb);
    });
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    dos.Write(StandardOutput, out);
    return 0;
}

}  // namespace zu::interpreter
