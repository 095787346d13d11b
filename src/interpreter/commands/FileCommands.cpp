// DEL, REN and TYPE.
#include "interpreter/CommandText.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

void Delete(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (p.values.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    std::string pattern = SearchPattern(session.dos, p.values.front());
    if (NamesAllFiles(pattern)) {
        session.WriteLine(message::AllFilesDeleted);
        if (!session.AskYesNo(message::AreYouSure)) return;
    }
    std::vector<FoundFile> files = session.dos.FindFiles(pattern);
    if (files.empty()) {
        session.WriteLine(message::FileNotFound);
        return;
    }
    std::string_view directory = DirectoryPart(pattern);
    for (const auto& f : files) {
        DosResult deleted = session.dos.Delete(JoinPath(directory, f.name));
        if (!deleted.ok) session.WriteLine(message::ForDosError(deleted.value));
    }
}

void Rename(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (p.values.size() < 2) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    const std::string& from = p.values[0];
    const std::string& to = p.values[1];
    if (!DirectoryPart(to).empty()) {
        session.WriteLine(message::InvalidParameter);
        return;
    }
    std::vector<FoundFile> files = session.dos.FindFiles(from);
    std::string_view directory = DirectoryPart(from);
    bool failed = files.empty();
    for (const auto& f : files) {
        std::string target = JoinPath(directory, ApplyTemplate(f.name, to));
        failed = !session.dos.Rename(JoinPath(directory, f.name), target).ok || failed;
    }
    if (failed) session.WriteLine(message::DuplicateOrNotFound);
}

void Type(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (p.values.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    DosCalls& dos = session.dos;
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
        if (text < read.value) break;
    }
    dos.Close(opened.value);
}

}  // namespace zu::interpreter
