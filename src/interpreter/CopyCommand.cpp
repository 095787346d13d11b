// COPY: one file to another, files to a directory, files by a name template,
// or several files joined into one.
#include "interpreter/CommandText.hpp"
#include "interpreter/Commands.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"

namespace zu::interpreter {

namespace {
DosResult OpenForAppend(DosCalls& dos, std::string_view path) {
    DosResult opened = dos.Open(path, access::Write);
    if (opened.ok) dos.SeekToEnd(opened.value);
    return opened;
}

// Copies the bytes of one open file to another; false when the disk is full.
bool CopyContents(DosCalls& dos, std::uint16_t from, std::uint16_t to) {
    for (;;) {
        DosResult read = dos.Read(from, area::TransferBytes);
        if (!read.ok || read.value == 0) return true;
        DosResult written = dos.WriteTransfer(to, read.value);
        if (!written.ok || written.value < read.value) return false;
    }
}

bool CopyFile(Session& session, std::string_view from, std::string_view to, bool append) {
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
    bool complete = CopyContents(dos, in.value, out.value);
    if (stamp && !append) dos.SetStamp(out.value, *stamp);
    dos.Close(out.value);
    dos.Close(in.value);
    if (!complete) {
        dos.Delete(to);
        session.WriteLine(message::DiskFull);
    }
    return complete;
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

void ReportCopied(Session& session, unsigned count) {
    session.WriteLine(PadLeft(Decimal(count), 9) + std::string(message::FilesCopied));
}
}  // namespace

void Copy(Session& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);  // /A /B /V change nothing here
    if (p.values.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    if (p.values.size() > 2) {
        session.WriteLine(message::InvalidParameter);
        return;
    }
    DosCalls& dos = session.dos;
    std::string pattern = SearchPattern(dos, p.values[0]);
    std::string target = p.values.size() > 1 ? p.values[1] : "";
    std::vector<FoundFile> files = dos.FindFiles(pattern);
    if (files.empty()) {
        session.WriteLine(message::FileNotFound);
        ReportCopied(session, 0);
        return;
    }
    bool many = HasWildcards(pattern);
    bool join = many && !NamesDirectory(dos, target) && !HasWildcards(NamePart(target));
    std::string_view directory = DirectoryPart(pattern);
    if (join) {
        for (const auto& f : files) {
            if (SameFile(dos, JoinPath(directory, f.name), target)) {  // it would be emptied before it is read
                session.WriteLine(message::CopyOntoItself);
                ReportCopied(session, 0);
                return;
            }
        }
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
        bool ok = CopyFile(session, source, destination, join && !first);
        if (ok && (!join || first)) ++copied;
        if (!ok && join) break;
        first = false;
    }
    ReportCopied(session, copied);
}

}  // namespace zu::interpreter
