#include "interpreter/Redirection.hpp"

#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"

namespace zu::interpreter {

namespace {
bool EndsFileName(char c) { return IsBlank(c) || c == '<' || c == '>' || c == '|'; }

// Reads the file name after an operator at i and erases operator and name.
bool TakeFileName(std::string& line, std::size_t start, std::size_t i, std::string& name) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::size_t end = i;
    while (end < line.size() && !EndsFileName(line[end])) ++end;
    if (end == i) return false;
    name = line.substr(i, end - i);
    line.erase(start, end - start);
    return true;
}

// Moves handle target onto a new file handle; the old one is kept in saved.
bool Redirect(DosCalls& dos, std::uint16_t handle, std::uint16_t target, std::optional<std::uint16_t>& saved) {
    DosResult copy = dos.Duplicate(target);
    bool moved = copy.ok && dos.ForceDuplicate(handle, target).ok;
    dos.Close(handle);
    if (!moved) {
        if (copy.ok) dos.Close(copy.value);
        return false;
    }
    saved = copy.value;
    return true;
}

DosResult OpenOutput(DosCalls& dos, const Redirection& r) {
    if (r.append) {
        DosResult opened = dos.Open(r.output, access::Write);
        if (opened.ok) {
            dos.SeekToEnd(opened.value);
            return opened;
        }
    }
    return dos.Create(r.output);
}
}  // namespace

bool ExtractRedirection(std::string& line, Redirection& redirection) {
    std::size_t i = 0;
    bool quoted = false;  // "a>b" is text, not a redirection
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') quoted = !quoted;
        if (quoted || (c != '<' && c != '>')) {
            ++i;
        } else if (c == '<') {
            if (!TakeFileName(line, i, i + 1, redirection.input)) return false;
        } else if (c == '>') {
            bool append = i + 1 < line.size() && line[i + 1] == '>';
            if (!TakeFileName(line, i, i + (append ? 2 : 1), redirection.output)) return false;
            redirection.append = append;
        }
    }
    return true;
}

bool ApplyRedirection(InterpreterState& session, const Redirection& redirection, SavedHandles& saved) {
    DosCalls& dos = session.dos;
    if (!redirection.input.empty()) {
        DosResult file = dos.Open(redirection.input, access::Read);
        if (!file.ok || !Redirect(dos, file.value, StandardInput, saved.input)) {
            session.WriteLine(message::FileNotFound);
            return false;
        }
    }
    if (!redirection.output.empty()) {
        DosResult file = OpenOutput(dos, redirection);
        if (!file.ok || !Redirect(dos, file.value, StandardOutput, saved.output)) {
            RestoreRedirection(session, saved);
            session.WriteLine(file.ok ? message::AccessDenied : message::ForDosError(file.value));
            return false;
        }
    }
    return true;
}

void RestoreRedirection(InterpreterState& session, SavedHandles& saved) {
    DosCalls& dos = session.dos;
    if (saved.output) {
        dos.ForceDuplicate(*saved.output, StandardOutput);
        dos.Close(*saved.output);
        saved.output.reset();
    }
    if (saved.input) {
        dos.ForceDuplicate(*saved.input, StandardInput);
        dos.Close(*saved.input);
        saved.input.reset();
    }
}

}  // namespace zu::interpreter
