// DEL, REN and TYPE.
#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
// Deletes, renames and types files through the DOS calls of the session. DEL and REN first collect
// the matching names with FindFiles and then work through that list, joining each name to the
// directory part of the pattern, as the names found are used without one. TYPE opens a single file
// and copies it to standard output a block at a time. DOS errors in DEL and TYPE become text
// through message::ForDosError, while REN gives one message for the whole run.
constexpr std::string_view AskEach = ",    Delete (Y/N)?";

// With /P each file is asked for, by its full name, and the question for
// all files of a directory is left out.
void DeleteFound(InterpreterState& session, std::string_view directory, const std::vector<FoundFile>& files, bool ask) {
    for (const auto& f : files) {
        std::string path = JoinPath(directory, f.name);
        // The question is put only with /P, and a "no" skips this file alone. If no full name can
        // be had, the joined path is shown instead.
        if (ask && !session.AskYesNo(FullPath(session.dos, path).value_or(path) + std::string(AskEach))) continue;
        DosResult deleted = session.dos.Delete(path);
        // A failure is reported and the loop goes on to the next file.
        if (!deleted.ok) session.WriteLine(message::ForDosError(deleted.value));
    }
}
}  // namespace

void Delete(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (RefuseUnknownSwitch(session.dos, p, "P")) return;
    if (p.values.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    bool ask = !p.switches.empty();
    std::string pattern = SearchPattern(session.dos, p.values.front());
    // This question comes before the search, so it is asked even when nothing matches.
    if (!ask && NamesAllFiles(pattern)) {
        session.WriteLine(message::AllFilesDeleted);
        if (!session.AskYesNo(message::AreYouSure)) return;
    }
    // The list is complete before the first file is deleted, so the deletions cannot disturb the
    // search.
    std::vector<FoundFile> files = session.dos.FindFiles(pattern);
    if (files.empty()) {
        session.WriteLine(message::FileNotFound);
        return;
    }
    DeleteFound(session, DirectoryPart(pattern), files, ask);
}

void Rename(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (p.values.size() < 2) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    const std::string& from = p.values[0];
    const std::string& to = p.values[1];
    // The new name may not carry a directory: each file stays in the directory it was found in.
    if (!DirectoryPart(to).empty()) {
        session.WriteLine(message::InvalidParameter);
        return;
    }
    std::vector<FoundFile> files = session.dos.FindFiles(from);
    std::string_view directory = DirectoryPart(from);
    // No match at all counts as a failure and gets the same message.
    bool failed = files.empty();
    for (const auto& f : files) {
        std::string target = JoinPath(directory, ApplyTemplate(f.name, to));
        // The call to Rename stands first in the "||" so that it runs for each file even after an
        // earlier failure; with the operands exchanged, the first failure would skip the rest.
        failed = !session.dos.Rename(JoinPath(directory, f.name), target).ok || failed;
    }
    if (failed) session.WriteLine(message::DuplicateOrNotFound);
}

void Type(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (RefuseUnknownSwitch(session.dos, p, "")) return;
    if (p.values.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    DosCalls& dos = session.dos;
    // A name with wildcards is never opened; it gets error code 2 and takes the same way out as a
    // failed open.
    DosResult opened = HasWildcards(p.values.front()) ? DosResult{false, 2} : dos.Open(p.values.front(), access::Read);
    if (!opened.ok) {
        session.WriteLine(message::ForDosError(opened.value));
        return;
    }
    for (;;) {
        DosResult read = dos.Read(opened.value, area::TransferBytes);
        if (!read.ok || read.value == 0) break;
        std::uint16_t text = dos.TextBytes(read.value);
        if (text > 0) dos.WriteTransfer(StandardOutput, text);
        // Fewer text bytes than were read means the text ends inside this block: of 512 read and
        // 100 counted as text, 100 are written and the loop stops.
        if (text < read.value) break;
    }
    dos.Close(opened.value);
}

}  // namespace zu::interpreter
