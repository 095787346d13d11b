#include "interpreter/Pipes.hpp"

#include "interpreter/BreakHandling.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Dispatcher.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"

namespace zu::interpreter {

namespace {
constexpr unsigned NameAttempts = 64;

std::string PipeFolder(InterpreterState& session) {
    auto temp = session.environment.Find("TEMP");
    if (temp && !temp->empty() && session.dos.IsDirectory(WithoutTrailingBackslash(*temp))) return *temp;
    return std::string{static_cast<char>('A' + session.dos.CurrentDrive()), ':', '\\'};
}

std::string HexName(std::uint32_t value) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string name(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) name[static_cast<std::size_t>(i)] = digits[value & 0xF];
    return name;
}

// A new empty file of a name that no file has; empty when none can be made.
std::string CreatePipeFile(InterpreterState& session) {
    std::string folder = PipeFolder(session);
    Time now = session.dos.Now();
    std::uint32_t seed = ((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths;
    for (unsigned attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string path = JoinPath(folder, HexName(seed + attempt * 0x10001u));
        if (session.dos.Attributes(path).ok) continue;
        DosResult created = session.dos.Create(path);
        if (!created.ok) return {};
        session.dos.Close(created.value);
        return path;
    }
    return {};
}
}  // namespace

std::vector<std::string> PipelineParts(std::string_view line) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == '|' && !quoted) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

void RunPipeline(InterpreterState& session, const std::vector<std::string>& parts) {
    for (const auto& part : parts) {
        if (Trim(part).empty()) {
            session.WriteLine(message::SyntaxError);
            return;
        }
    }
    std::string input;
    for (std::size_t i = 0; i < parts.size() && !session.exitRequested; ++i) {
        std::string output;
        if (i + 1 < parts.size() && (output = CreatePipeFile(session)).empty()) {
            session.WriteLine(message::PipeFileError);
            break;
        }
        try {
            RunRedirected(session, parts[i], {input, output});
        } catch (const CommandBroken&) {
            for (const std::string& file : {input, output})
                if (!file.empty()) session.dos.Delete(file);
            throw;
        }
        if (!input.empty()) session.dos.Delete(input);
        input = output;
    }
    if (!input.empty()) session.dos.Delete(input);
}

}  // namespace zu::interpreter
