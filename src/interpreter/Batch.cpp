#include "interpreter/Batch.hpp"

#include "interpreter/CommandText.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/Messages.hpp"

namespace zu::interpreter {

namespace {
constexpr std::uint16_t LineChunk = 512;
constexpr std::size_t LongestLine = 255;  // the rest of a longer line is dropped
constexpr std::uint8_t EndOfFile = 0x1A;
constexpr std::size_t LabelLength = 8;  // DOS compares the first eight characters

struct LineScan {
    bool lineEnd = false;
    bool fileEnd = false;
    std::uint16_t consumed = 0;
};

// Adds the chunk's characters up to the line end to line.
LineScan ScanChunk(const DosCalls& dos, std::uint16_t count, std::string& line) {
    LineScan scan;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint8_t c = dos.Bus().Read8(dos.Data(static_cast<std::uint16_t>(area::Transfer + i)));
        if (c == EndOfFile) {
            scan.fileEnd = true;
            scan.consumed = i;
            return scan;
        }
        if (c == '\n') {
            scan.lineEnd = true;
            scan.consumed = static_cast<std::uint16_t>(i + 1);
            return scan;
        }
        if (c != '\r' && line.size() < LongestLine) line.push_back(static_cast<char>(c));
    }
    scan.consumed = count;
    scan.fileEnd = count < LineChunk;
    return scan;
}

std::string_view LabelOf(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && text.front() == ':') text.remove_prefix(1);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(0, std::min(end, LabelLength));
}
}  // namespace

void StartBatch(InterpreterState& session, std::string path, std::string_view name, std::string_view tail,
                BatchStart start) {
    BatchFile file{std::move(path), 0, {std::string(name)}, session.echoOn};
    for (auto& p : SplitParameters(tail, false)) file.parameters.push_back(std::move(p));
    if (start == BatchStart::Chain && session.InBatch()) {
        file.echoBefore = session.batches.back().echoBefore;
        session.batches.back() = std::move(file);
    } else {
        session.batches.push_back(std::move(file));
    }
}

std::optional<std::string> ReadBatchLine(InterpreterState& session, BatchFile& file) {
    DosCalls& dos = session.dos;
    DosResult opened = dos.Open(file.path, access::Read);
    if (!opened.ok) {
        session.WriteLine(message::BatchMissing);
        return std::nullopt;
    }
    std::uint16_t handle = opened.value;
    std::string line;
    LineScan scan;
    bool any = false;
    if (dos.SeekFromStart(handle, file.position).ok) {
        while (!scan.lineEnd && !scan.fileEnd) {
            DosResult read = dos.Read(handle, LineChunk);
            if (!read.ok || read.value == 0) break;
            scan = ScanChunk(dos, read.value, line);
            file.position += scan.consumed;
            any = any || scan.consumed > 0 || scan.lineEnd;
        }
    }
    dos.Close(handle);
    if (!any) return std::nullopt;
    return line;
}

std::string ExpandBatchLine(const InterpreterState& session, const BatchFile& file, std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out.push_back(line[i]);
        } else if (i + 1 < line.size() && line[i + 1] == '%') {
            out.push_back('%');
            ++i;
        } else if (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') {
            std::size_t index = static_cast<std::size_t>(line[++i] - '0');
            if (index < file.parameters.size()) out += file.parameters[index];
        } else {
            std::size_t end = line.find('%', i + 1);
            if (end == std::string_view::npos) continue;  // a lone % is dropped
            out += session.environment.Find(line.substr(i + 1, end - i - 1)).value_or("");
            i = end;
        }
    }
    return out;
}

bool FindLabel(InterpreterState& session, BatchFile& file, std::string_view label) {
    std::string_view wanted = LabelOf(label);
    file.position = 0;
    while (auto line = ReadBatchLine(session, file)) {
        std::string_view text = TrimLeft(*line);
        if (!text.empty() && text.front() == ':' && SameDosName(LabelOf(text), wanted)) return true;
    }
    return false;
}

void EndBatch(InterpreterState& session) {
    if (!session.InBatch()) return;
    session.echoOn = session.batches.back().echoBefore;
    session.batches.pop_back();
}

}  // namespace zu::interpreter
