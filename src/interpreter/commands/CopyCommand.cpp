// COPY: one file to another, files to a directory, files by a name template,
// several files joined into one, or typed lines into a file.
#include <optional>

#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/commands/Commands.hpp"
#include "pc/DosErrors.hpp"

namespace zu::interpreter {

namespace {
DosResult OpenForAppend(DosCalls& dos, std::string_view path) {
    DosResult opened = dos.Open(path, access::Write);
    if (opened.ok) dos.SeekToEnd(opened.value);
    return opened;
}

constexpr char EndOfText = 0x1A;  // Ctrl-Z

// How files are read: a text file ends at its first Ctrl-Z.
enum class CopyMode { Binary, Text };

// Copies the bytes of one open file to another; the write that failed or fell
// short, if one did.
std::optional<DosResult> CopyContents(DosCalls& dos, std::uint16_t from, std::uint16_t to, CopyMode mode) {
    for (;;) {
        DosResult read = dos.Read(from, area::TransferBytes);
        if (!read.ok || read.value == 0) return std::nullopt;
        std::uint16_t count = mode == CopyMode::Text ? dos.TextBytes(read.value) : read.value;
        DosResult written = count == 0 ? DosResult{true, 0} : dos.WriteTransfer(to, count);
        if (!written.ok || written.value < count) return written;
        if (count < read.value) return std::nullopt;
    }
}

// A short write is a full disk; a device that failed has said so itself.
void ReportFailedWrite(InterpreterState& session, DosResult written) {
    if (written.ok) {
        session.WriteLine(message::DiskFull);
    } else if (written.value != pc::dos_error::FailedCriticalError) {
        session.WriteLine(message::ForDosError(written.value));
    }
}

bool CopyFile(InterpreterState& session, std::string_view from, std::string_view to, bool append,
              CopyMode mode = CopyMode::Binary) {
    DosCalls& dos = session.dos;
    DosResult in = dos.Open(from, access::Read);
    if (!in.ok) {
        session.WriteLine(message::ForDosError(in.value));
        return false;
    }
    auto stamp = dos.GetStamp(in.value);
    DosResult out = append ? OpenForAppend(dos, to) : dos.Create(to);
    if (!out.ok) {
        dos.Close(in.value);
        session.WriteLine(message::ForDosError(out.value));
        return false;
    }
    std::optional<DosResult> failed = CopyContents(dos, in.value, out.value, mode);
    if (stamp && !append) dos.SetStamp(out.value, *stamp);
    dos.Close(out.value);
    dos.Close(in.value);
    if (failed) {
        dos.Delete(to);
        ReportFailedWrite(session, *failed);
    }
    return !failed;
}

// Joined text ends with a Ctrl-Z, as DOS writes it.
bool EndText(InterpreterState& session, std::string_view target) {
    DosCalls& dos = session.dos;
    DosResult out = OpenForAppend(dos, target);
    if (!out.ok) return false;
    bool written = dos.Write(out.value, std::string_view(&EndOfText, 1));
    dos.Close(out.value);
    return written;
}

bool SameFile(DosCalls& dos, std::string_view a, std::string_view b) {
    auto first = FullPath(dos, a);
    return first && first == FullPath(dos, b);
}

bool NamesDirectory(DosCalls& dos, std::string_view target) {
    if (target.empty() || target.back() == '\\' || target.back() == ':') return true;
    std::string_view name = NamePart(target);
    return name == "." || name == ".." || (!HasWildcards(target) && dos.IsDirectory(target));
}

// Where one source file goes.
std::string TargetFor(DosCalls& dos, std::string_view target, std::string_view name) {
    if (NamesDirectory(dos, target)) return JoinPath(target, name);
    if (HasWildcards(NamePart(target))) return JoinPath(DirectoryPart(target), ApplyTemplate(name, NamePart(target)));
    return std::string(target);
}

void ReportCopied(InterpreterState& session, unsigned count) {
    constexpr std::size_t CountWidth = 9;
    session.WriteLine(PadLeft(Decimal(count), CountWidth) + std::string(message::FilesCopied));
}

bool IsConsole(std::string_view name) { return SameDosName(name, "CON") || SameDosName(name, "CON:"); }

// Each drive the names give exists: "D:\" on a PC without a D: is no path to look for.
bool DrivesExist(DosCalls& dos, const std::vector<std::string>& names) {
    for (const auto& name : names)
        if (!FullPath(dos, name)) return false;
    return true;
}

// NUL in any directory, with or without an extension or a colon: a file that is always empty.
bool IsNullDevice(std::string_view path) {
    if (!path.empty() && path.back() == ':') path.remove_suffix(1);  // "NUL:" names it as "NUL" does
    std::string_view name = NamePart(path);
    return SameDosName(name.substr(0, name.find('.')), "NUL");
}

// COPY CON file: typed lines until one holds a Ctrl-Z.
void CopyFromConsole(InterpreterState& session, std::string_view target) {
    DosCalls& dos = session.dos;
    DosResult in = dos.Open("CON", access::Read);
    DosResult out = in.ok ? dos.Create(target) : in;
    if (!out.ok) {
        if (in.ok) dos.Close(in.value);
        session.WriteLine(message::ForDosError(out.value));
        ReportCopied(session, 0);
        return;
    }
    bool complete = true;
    for (;;) {
        DosResult read = dos.Read(in.value, area::TransferBytes);
        if (!read.ok || read.value == 0) break;
        std::uint16_t text = dos.TextBytes(read.value);
        DosResult written = text == 0 ? DosResult{true, 0} : dos.WriteTransfer(out.value, text);
        complete = written.ok && written.value == text;
        if (!complete) ReportFailedWrite(session, written);
        if (!complete || text < read.value) break;
    }
    dos.Close(out.value);
    dos.Close(in.value);
    if (!complete) dos.Delete(target);
    ReportCopied(session, complete ? 1 : 0);
}
// A joined target that is also a source would be emptied before it is read.
bool JoinsIntoASource(DosCalls& dos, std::string_view directory, const std::vector<FoundFile>& files,
                      std::string_view target) {
    for (const auto& f : files)
        if (SameFile(dos, JoinPath(directory, f.name), target)) return true;
    return false;
}

// The files that the pattern matches, to the target; how many were copied.
unsigned CopyMatches(InterpreterState& session, const std::string& pattern, const std::string& target,
                     CopyMode joinMode) {
    DosCalls& dos = session.dos;
    std::vector<FoundFile> files = dos.FindFiles(pattern);
    bool many = HasWildcards(pattern);
    bool join = many && !NamesDirectory(dos, target) && !HasWildcards(NamePart(target));
    std::string_view directory = DirectoryPart(pattern);
    if (files.empty() || (join && JoinsIntoASource(dos, directory, files, target))) {
        session.WriteLine(files.empty() ? message::FileNotFound : message::CopyOntoItself);
        return 0;
    }
    unsigned copied = 0;
    bool first = true;
    for (const auto& f : files) {
        std::string source = JoinPath(directory, f.name);
        std::string destination = TargetFor(dos, target, f.name);
        if (many) session.WriteLine(source);
        if (SameFile(dos, source, destination)) {
            session.WriteLine(message::CopyOntoItself);
            continue;
        }
        bool ok = CopyFile(session, source, destination, join && !first, join ? joinMode : CopyMode::Binary);
        if (ok && (!join || first)) ++copied;
        if (!ok && join) return copied;
        first = false;
    }
    if (join && copied > 0 && joinMode == CopyMode::Text && !EndText(session, target)) return 0;
    return copied;
}

// "A+B C" and "A + B C": the files to join, and the target if one is named.
struct Joined {
    std::vector<std::string> sources;
    std::string target;
};

bool JoinsFiles(const std::vector<std::string>& values) {
    for (const auto& v : values)
        if (v.find('+') != std::string::npos) return true;
    return false;
}

std::optional<Joined> ReadJoined(const std::vector<std::string>& values) {
    Joined joined;
    bool plus = true;  // the next name is a source
    for (const auto& value : values) {
        std::string_view rest = value;
        for (;;) {
            std::size_t end = rest.find('+');
            std::string_view piece = rest.substr(0, end);
            if (!piece.empty()) {
                if (plus) {
                    joined.sources.emplace_back(piece);
                } else if (joined.target.empty()) {
                    joined.target = piece;
                } else {
                    return std::nullopt;
                }
                plus = false;
            }
            if (end == std::string_view::npos) break;
            plus = true;
            rest.remove_prefix(end + 1);
        }
    }
    if (joined.sources.empty()) return std::nullopt;
    return joined;
}

// The sources one after another into the target; without a target, onto the first source.
unsigned CopyJoined(InterpreterState& session, Joined joined, CopyMode mode) {
    DosCalls& dos = session.dos;
    bool ontoFirst = joined.target.empty() || SameFile(dos, joined.sources.front(), joined.target);
    if (joined.target.empty()) joined.target = joined.sources.front();
    bool written = false;
    for (std::size_t i = 0; i < joined.sources.size(); ++i) {
        std::string pattern = SearchPattern(dos, joined.sources[i]);
        std::string_view directory = DirectoryPart(pattern);
        for (const auto& f : dos.FindFiles(pattern)) {
            std::string source = JoinPath(directory, f.name);
            session.WriteLine(source);
            bool isTarget = SameFile(dos, source, joined.target);
            if (isTarget && !(ontoFirst && !written)) {
                session.WriteLine(message::DestinationLost);
                continue;
            }
            if (!isTarget && !CopyFile(session, source, joined.target, written || ontoFirst, mode)) return 0;
            written = true;
        }
    }
    if (!written) session.WriteLine(message::FileNotFound);
    if (written && mode == CopyMode::Text && !EndText(session, joined.target)) return 0;
    return written ? 1 : 0;
}
}  // namespace

void Copy(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    // Files joined are text unless /B says otherwise; /V changes nothing here.
    CopyMode joinMode = CopyMode::Text;
    for (const auto& s : p.switches)
        if (s == "B") joinMode = CopyMode::Binary;
    std::optional<Joined> joined;
    if (auto unknown = UnknownSwitch(p, "ABV")) {
        session.WriteLine(InvalidSwitch(*unknown));
    } else if (JoinsFiles(p.values) && !(joined = ReadJoined(p.values))) {
        session.WriteLine(message::InvalidParameter);
    } else if (joined) {
        ReportCopied(session, CopyJoined(session, *joined, joinMode));
    } else if (p.values.empty() || (IsConsole(p.values[0]) && p.values.size() < 2)) {
        session.WriteLine(message::ParameterMissing);
    } else if (p.values.size() > 2) {
        session.WriteLine(message::InvalidParameter);
    } else if (!DrivesExist(session.dos, p.values)) {
        session.WriteLine(message::InvalidDrive);
        ReportCopied(session, 0);
    } else if (IsConsole(p.values[0])) {
        CopyFromConsole(session, p.values[1]);
    } else if (std::string target = p.values.size() > 1 ? p.values[1] : ""; IsNullDevice(p.values[0])) {
        ReportCopied(session, CopyFile(session, p.values[0], TargetFor(session.dos, target, "NUL"), false) ? 1 : 0);
    } else {
        ReportCopied(session, CopyMatches(session, SearchPattern(session.dos, p.values[0]), target, joinMode));
    }
}

}  // namespace zu::interpreter
