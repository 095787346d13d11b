/*
 * Runs the interpreter on a test machine and watches its calls through hooks on INT 21h and INT
 * 16h. The constructor adds the programs and sets the hooks; Run then queues the keys and starts
 * COMMAND.COM, while the hooks fill requests, keyPolls and the kept output for the tests to read.
 * Nothing clears these between runs, so a second Run in one test adds to them. The file helpers
 * work on the host folder behind C:, and the row helpers on the screen as it stands when they are
 * called.
 */
#include "InterpreterFixture.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zu::test {

namespace {
constexpr std::uint8_t KeyboardVector = 0x16;
constexpr std::uint8_t DosVector = 0x21;

// An entry takes four bytes, the offset before the segment: for 21h the offset is at 84h and the
// segment at 86h.
FarPtr ReadVector(const machine::Memory& memory, std::uint8_t number) {
    return {memory.Read16(number * 4u + 2), memory.Read16(number * 4u)};
}

bool SameName(std::string a, std::string b) {
    auto upper = [](std::string t) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    return upper(std::move(a)) == upper(std::move(b));
}

void WriteVector(machine::Memory& memory, std::uint8_t number, FarPtr at) {
    memory.Write16(number * 4u, at.offset);
    memory.Write16(number * 4u + 2, at.segment);
}
}  // namespace

InterpreterTest::InterpreterTest(std::uint8_t videoMode) : tm(videoMode) {
    tm.machine().AddProgram(interpreter::InterpreterProgramInfo());
    for (auto& tool : interpreter::BuiltInTools()) tm.machine().AddBuiltInProgram(std::move(tool));
    HookInterrupts();
}

void InterpreterTest::HookInterrupts() {
    machine::Machine& m = tm.machine();
    // The old vectors are read before the hooks are set and captured by value. Read afterwards,
    // they would point at the hooks, which would then call themselves.
    FarPtr dos = ReadVector(m.Mem(), DosVector);
    FarPtr keyboard = ReadVector(m.Mem(), KeyboardVector);
    FarPtr dosHook = m.RegisterRoutine([this, dos](Registers& r) {
        machine::Memory& memory = tm.machine().Mem();
        FarPtr data{r.ds, r.dx};
        // Recorded before DOS takes any key, so the row holds the prompt without the typed text,
        // and a request for which no key comes is still counted. There is a row two above only
        // from row 3 on.
        if (r.ah() == 0x0A) {
            int row = tm.CursorRow();
            requests.push_back(
                {row, tm.CursorColumn(), memory.Read8(data), tm.Row(row), row > 2 ? tm.Row(row - 2) : std::string()});
            // An answered request never reaches DOS; otherwise it would wait for keys as well.
            if (serveRequest && serveRequest(r)) return;
        }
        if (r.ah() == 0x0B) ++keyPolls;
        if (r.ah() == 0x02) output_->push_back(static_cast<char>(r.dl()));
        if (r.ah() == 0x09) {
            std::string text = memory.ReadString(data, 0xFFFF);
            // The text ends before the first '$': "ab$cd" gives "ab".
            output_->append(text.substr(0, text.find('$')));
        }
        // Only the handle number counts, so writes to handle 1 are kept even when it has been
        // redirected.
        if (r.ah() == 0x40 && r.bx == 1) {
            for (std::uint16_t i = 0; i < r.cx; ++i) output_->push_back(static_cast<char>(memory.Read8(data.Plus(i))));
            if (onOutput) onOutput(r);
        }
        tm.machine().CallFar(dos, r);
    });
    FarPtr keyboardHook = m.RegisterRoutine([this, keyboard](Registers& r) {
        // Functions 01h and 11h look for a key without waiting. Reads that wait are not counted,
        // which lets a test tell polling from waiting.
        if (r.ah() == 0x01 || r.ah() == 0x11) ++keyPolls;
        tm.machine().CallFar(keyboard, r);
    });
    WriteVector(m.Mem(), DosVector, dosHook);
    WriteVector(m.Mem(), KeyboardVector, keyboardHook);
}

machine::RunResult InterpreterTest::Run(std::string_view keys) {
    tm.Type(keys);
    return tm.machine().Run("COMMAND.COM", "");
}

// Goes down one part at a time and takes the host's spelling where a name matches: "sub/inner.txt"
// finds SUB/INNER.TXT. A part without a match is kept as given, so the path of a missing file can
// still be tested with Exists. The error code makes a folder that cannot be opened count as empty.
std::filesystem::path InterpreterTest::HostPath(std::string_view name) const {
    std::filesystem::path at = tm.root();
    for (const auto& part : std::filesystem::path(std::string(name))) {
        std::filesystem::path next = at / part;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(at, ec))
            if (SameName(entry.path().filename().string(), part.string())) next = entry.path();
        at = next;
    }
    return at;
}

// Uses the name exactly as given, and the folder must already exist, since opening a stream
// creates none. Binary mode keeps line ends and Ctrl-Z unchanged.
void InterpreterTest::Put(std::string_view name, std::string_view content) {
    std::ofstream out(tm.root() / std::string(name), std::ios::binary);
    out << content;
}

// A missing file gives an empty string, just as an empty file does; Exists tells them apart.
std::string InterpreterTest::Contents(std::string_view name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool InterpreterTest::Exists(std::string_view name) const { return std::filesystem::exists(HostPath(name)); }

void InterpreterTest::MakeFolder(std::string_view name) {
    std::filesystem::create_directories(tm.root() / std::string(name));
}

std::string InterpreterTest::PromptRow() const { return requests.empty() ? std::string() : requests.back().prompt; }

std::vector<std::string> InterpreterTest::Rows() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(tm.Row(r));
    return rows;
}

bool InterpreterTest::ScreenHas(std::string_view row) const {
    auto rows = Rows();
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

std::string InterpreterTest::RowAfter(std::string_view row) const {
    auto rows = Rows();
    auto at = std::find(rows.begin(), rows.end(), row);
    return at == rows.end() || at + 1 == rows.end() ? std::string("<none>") : *(at + 1);
}

std::vector<std::string> InterpreterTest::RowsAfter(std::string_view row) const {
    auto rows = Rows();
    auto at = std::find(rows.begin(), rows.end(), row);
    if (at == rows.end()) return {"<none>"};
    auto end = std::find(at + 1, rows.end(), std::string());
    return {at + 1, end};
}

}  // namespace zu::test
