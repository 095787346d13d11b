// FIND [/V] [/C] [/N] [/I] "text" [file...]: the lines that hold the text.
#include <optional>

#include "interpreter/CommandText.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/tools/Tools.hpp"

namespace zu::interpreter {

namespace {
// Searches files or standard input for lines with a given text and answers with an exit code.
// RunFind has ReadOptions turn the command tail into FindOptions, then sends each file name
// through SearchNamed and SearchFile, or standard input straight to Search. Search does the
// matching for both ways and returns how many lines passed. These counts are added up, and the sum
// decides between Found and NotFound; Failed is kept for a malformed tail.
constexpr std::string_view FormatError = "FIND: Parameter format not correct";
constexpr std::string_view SwitchError = "FIND: Invalid switch";
constexpr std::string_view FileHeader = "---------- ";
constexpr std::uint8_t Found = 0;
constexpr std::uint8_t NotFound = 1;
constexpr std::uint8_t Failed = 2;

struct FindOptions {
    bool inverse = false;  // /V
    bool count = false;    // /C
    bool numbers = false;  // /N
    bool anyCase = false;  // /I
    std::string text;
    std::vector<std::string> files;
};

// The quoted text at the start of tail, "" standing for one quote; tail moves past it.
std::optional<std::string> TakeQuoted(std::string_view& tail) {
    std::string text;
    // Starts at 1 to step over the opening quote. The tail "a ""b""" /N, for example, gives a "b"
    // and leaves the rest from the blank on.
    for (std::size_t i = 1; i < tail.size(); ++i) {
        if (tail[i] != '"') {
            text.push_back(tail[i]);
        } else if (i + 1 < tail.size() && tail[i + 1] == '"') {
            text.push_back('"');
            ++i;
        } else {
            tail.remove_prefix(i + 1);
            return text;
        }
    }
    // No closing quote: tail has not been moved, and the caller treats the text as missing.
    return std::nullopt;
}

// Takes the letter in either case; false means that no such switch exists.
bool SetSwitch(FindOptions& options, char letter) {
    switch (UpperDosChar(letter)) {
    case 'V': options.inverse = true; return true;
    case 'C': options.count = true; return true;
    case 'N': options.numbers = true; return true;
    case 'I': options.anyCase = true; return true;
    default: return false;
    }
}

// Nothing, with the message written, when the tail is malformed.
std::optional<FindOptions> ReadOptions(DosCalls& dos, std::string_view tail) {
    FindOptions options;
    bool quoted = false;
    for (tail = TrimLeft(tail); !tail.empty(); tail = TrimLeft(tail)) {
        std::size_t end = 0;
        while (end < tail.size() && !IsBlank(tail[end])) ++end;
        std::string_view word = tail.substr(0, end);
        if (word.front() == '"' && !quoted) {
            auto text = TakeQuoted(tail);
            // Leaves with quoted still false, so the format message below is written.
            if (!text) break;
            options.text = *text;
            quoted = true;
            continue;
        }
        // Switches count only ahead of the quoted text; after it, each word is a file name, even
        // one with a slash.
        if (word.front() == '/' && !quoted) {
            // One letter to a slash: "/VC" is refused as a whole.
            if (word.size() != 2 || !SetSwitch(options, word[1])) {
                dos.Write(StandardOutput, std::string(SwitchError) + "\r\n");
                return std::nullopt;
            }
        } else if (quoted) {
            options.files.emplace_back(word);
        } else {
            // A bare word ahead of the quoted text is an error of form; it too ends at the test
            // for quoted.
            break;
        }
        tail.remove_prefix(end);
    }
    if (!quoted) {
        dos.Write(StandardOutput, std::string(FormatError) + "\r\n");
        return std::nullopt;
    }
    return options;
}

bool Holds(const FindOptions& options, const std::string& line) {
    bool holds = options.anyCase ? Upper(line).find(Upper(options.text)) != std::string::npos
                                 : line.find(options.text) != std::string::npos;
    // The inequality turns the answer round under /V: a line that holds the text gives true !=
    // true, which is false.
    return holds != options.inverse;
}

// The lines that pass, or their count; how many passed.
unsigned Search(const FindOptions& options, std::string_view text, std::string& out) {
    unsigned passed = 0, number = 0;
    for (const auto& line : SplitLines(text)) {
        // Counts each line, passed or not, so /N shows the place in the file: searching A, B, AB
        // for "A" gives "[1]A" and "[3]AB".
        ++number;
        if (!Holds(options, line)) continue;
        ++passed;
        // With /C nothing is gathered, and the caller uses the returned count alone.
        if (!options.count) out += (options.numbers ? "[" + Decimal(number) + "]" : std::string()) + line + "\r\n";
    }
    return passed;
}

// "---------- NAME" before the lines of each file, its count behind it with /C.
unsigned SearchFile(DosCalls& dos, const FindOptions& options, const std::string& name) {
    DosResult opened = dos.Open(name, access::Read);
    if (!opened.ok) {
        // A file that cannot be opened adds 0 and the search goes on; it does not make the exit
        // code Failed.
        dos.Write(StandardOutput, "File not found - " + Upper(name) + "\r\n");
        return 0;
    }
    std::string text = ReadText(dos, opened.value);
    dos.Close(opened.value);
    std::string lines;
    unsigned passed = Search(options, text, lines);
    std::string header = "\r\n" + std::string(FileHeader) + Upper(name);
    // With /C the count follows the name on the header line; otherwise the header ends its own
    // line and the passed lines follow.
    dos.Write(StandardOutput, options.count ? header + ": " + Decimal(passed) + "\r\n" : header + "\r\n" + lines);
    return passed;
}
// A name with wildcards stands for the files it matches.
unsigned SearchNamed(DosCalls& dos, const FindOptions& options, const std::string& name) {
    if (!HasWildcards(name)) return SearchFile(dos, options, name);
    std::vector<FoundFile> files = dos.FindFiles(name);
    // A pattern without matches goes on as a plain name, so that a failed open reports the pattern
    // itself.
    if (files.empty()) return SearchFile(dos, options, name);
    unsigned passed = 0;
    for (const auto& f : files) passed += SearchFile(dos, options, JoinPath(DirectoryPart(name), f.name));
    return passed;
}
}  // namespace

std::uint8_t RunFind(DosCalls& dos) {
    auto options = ReadOptions(dos, CommandTail(dos));
    if (!options) return Failed;
    unsigned passed = 0;
    // Standard input has no name to show: its lines or its bare count are written without a
    // header.
    if (options->files.empty()) {
        std::string lines;
        passed = Search(*options, ReadText(dos, StandardInput), lines);
        dos.Write(StandardOutput, options->count ? Decimal(passed) + "\r\n" : lines);
    }
    for (const auto& file : options->files) passed += SearchNamed(dos, *options, file);
    // With /V the sum is of lines without the text, so Found then means that at least one such
    // line was seen.
    return passed > 0 ? Found : NotFound;
}

}  // namespace zu::interpreter
