// Any keys into a machine where zu serves the line-input requests.
//
// Most inputs run zu's driver alone, with a caller making requests of many
// maxima from many places on the screen. Before each key the driver waits
// for, the edit line keeps its invariants (1 <= cursor <= length + 1, length
// <= maxLength - 1 and <= 128), the screen shows the text from where the line
// began (following any scroll) with the cursor on the cell of character
// `cursor` and the shape of the mode, and what stood before the line is
// untouched. Every request ends once Enter comes, with a well-formed buffer
// and the caller's stack as it was. A line that holds control characters
// (from a dictionary file) moves the cursor as it is written, so the screen
// is not compared for the rest of that request.
//
// The other inputs run the whole program, zu and COMMAND.COM, on a scratch
// drive until the keys run out: meta-commands, corrections, dictionary saves
// and the interpreter's own commands, none of which may crash, run away, hand
// the interpreter an overlong line, or touch anything outside the drive.
//
// Either may start from a dictionary file made of the input's first bytes.
//
// The input's first byte chooses: the video mode (bits 0 and 1), the whole
// program (bits 5 to 7 all set) and its command tail (bits 2 and 3), and a
// dictionary file (bits 4 and 5 both set), which is made of the bytes up to
// the next 0. Each request of the driver takes three bytes before its keys:
// the maximum and whether the failure message shows, the row, the column.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzKit.hpp"
#include "dictionary/DictionaryFile.hpp"
#include "editor/CommandHistory.hpp"
#include "editor/MacroTable.hpp"
#include "resident/Interception.hpp"
#include "resident/LineInputDriver.hpp"
#include "resident/ZuProgram.hpp"
#include "interpreter/Interpreter.hpp"
#include "machine/KeyScript.hpp"
#include "machine/Machine.hpp"
#include "meta/DictionaryReports.hpp"
#include "text/TextHelpers.hpp"

namespace {

namespace fs = std::filesystem;
using namespace zu;
using machine::Key;
using zu::fuzz::ByteStream;
using zu::fuzz::Fail;
using zu::fuzz::Require;
using zu::fuzz::ScratchFolder;

constexpr std::uint8_t DosInterrupt = 0x21;
constexpr std::uint8_t BufferedInput = 0x0A;
constexpr std::uint8_t InputNoEcho = 0x07;
constexpr std::uint8_t Enter = 13;
// Keys one input may hand over, which bounds its time.
constexpr std::size_t MaxDriverKeys = 512;
constexpr std::size_t MaxProgramKeys = 256;
constexpr std::string_view FailureMessage = "Bad command or file name";

// ZU_FUZZ_TRACE=1 prints each request and key, to read a failing input.
bool Tracing() {
    static const bool on = std::getenv("ZU_FUZZ_TRACE") != nullptr;
    return on;
}

// The folder that is C:, and a sibling that nothing may touch.
struct Folders {
    ScratchFolder scratch{"keys"};
    fs::path drive = scratch.Path() / "drive";
    fs::path canary = scratch.Path() / "canary";
    Folders() {
        fs::create_directories(canary);
        fs::create_directories(drive);
    }
    bool CanaryUntouched() const {
        std::error_code ec;
        return fs::is_empty(canary, ec) && !ec && std::distance(fs::directory_iterator(scratch.Path()), {}) == 2;
    }
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

machine::MachineOptions OptionsFor(std::uint8_t videoMode) {
    machine::MachineOptions o;
    o.drives.push_back({'C', TheFolders().drive});
    o.environment = machine::MachineOptions::DefaultEnvironment();
    o.videoMode = videoMode;
    return o;
}

void PlaceDictionary(const std::string& text, std::string_view name) {
    std::ofstream(TheFolders().drive / name, std::ios::binary) << text;
}

// Keys of the editor, and some it does not know, for the bytes 0x60 to 0x9F.
constexpr std::array<Key, 64> EditorKeys{{
    {8, 14},  {13, 28}, {20, 20}, {25, 21}, {28, 43}, {8, 14}, {13, 28}, {0, 71},  {0, 72},  {0, 73},  {0, 75},
    {0, 77},  {0, 79},  {0, 80},  {0, 81},  {0, 82},  {0, 83}, {0, 115}, {0, 116}, {0, 117}, {0, 59},  {0, 60},
    {0, 61},  {0, 62},  {0, 63},  {0, 64},  {0, 65},  {0, 66}, {0, 67},  {0, 68},  {0, 72},  {0, 80},  {0, 72},
    {0, 80},  {0, 75},  {0, 77},  {0, 75},  {0, 77},  {0, 71}, {0, 79},  {0, 83},  {0, 82},  {0, 115}, {0, 116},
    {0, 117}, {20, 20}, {25, 21}, {8, 14},  {0, 74},  {0, 76}, {0, 78},  {0, 84},  {0, 94},  {0, 104}, {0, 113},
    {0, 119}, {0, 133}, {0, 134}, {27, 1},  {9, 15},  {3, 46}, {24, 45}, {0, 0},   {10, 28},
}};

// One key from the input: mostly printable characters and the editor's keys;
// 0xFE takes the next byte as a character, 0xFF the next two as a raw key.
Key DecodeKey(ByteStream& in) {
    std::uint8_t b = in.Next();
    if (b < 0x60) return machine::CharacterKey(static_cast<std::uint8_t>(0x20 + b));
    if (b < 0xA0) return EditorKeys[b - 0x60];
    if (b == 0xEF) return {0xFF, 0};
    if (b < 0xF0) return {static_cast<std::uint8_t>(0x80 + (b - 0xA0)), 0};
    if (b < 0xFE) return machine::CharacterKey(static_cast<std::uint8_t>(2 * (b - 0xF0) + 1));
    if (b == 0xFE) return machine::CharacterKey(in.Next());
    Key k;
    k.character = in.Next();
    k.scanCode = in.Next();
    return k;
}

// Hands over the input's keys and, once they are spent, what ends any
// request: Enter, and a word and Enter for a dialog that wants an answer.
class KeySource {
public:
    static constexpr int Closing = 8;

    KeySource(ByteStream& in, std::size_t most) : in_(in), most_(most) {}
    bool Spent() const { return in_.Empty() || handed_ >= most_; }
    Key NextKey() {
        if (!Spent()) {
            ++handed_;
            return DecodeKey(in_);
        }
        Require(closing_ < Closing, "a request ends once Enter comes");
        return (closing_++ % 2 == 0) ? Key{Enter, 28} : machine::CharacterKey('X');
    }
    void RequestEnded() { closing_ = 0; }
    std::uint8_t ConfigByte() { return in_.Next(); }

private:
    ByteStream& in_;
    std::size_t most_;
    std::size_t handed_ = 0;
    int closing_ = 0;
};

// ---- zu's driver alone, with the invariants checked between keys ----

constexpr std::array<std::uint8_t, 16> Maxima{128, 128, 128, 128, 128, 1, 2, 10, 255, 0, 129, 130, 127, 3, 64, 200};

struct RequestSetup {
    std::uint8_t maximum = 128;
    std::uint8_t row = 0;  // where the line begins, from 0
    std::uint8_t column = 0;
    bool failureShown = false;
};

class DriverRun {
public:
    static constexpr FarPtr Buffer{0x8000, 0x0010};
    static constexpr std::uint16_t CallerStackSegment = 0x8200;
    static constexpr std::uint16_t CallerStackPointer = 0x0400;

    DriverRun(ByteStream& in, std::uint8_t videoMode)
        : keys_(in, MaxDriverKeys),
          machine_(OptionsFor(videoMode)),
          face_(*this),
          zu_(ProgramContext{machine_, 0x9000, 0x9010, platform::Platform::DataBytes, 0x9800, 0x7FF0}) {
        machine_.SetFace(&face_);
        interception_.InstallInterception(zu_);
        ResetHistory(zu_.dictionary.history);
        SetDefaultMacros(zu_.dictionary.macros);
        zu_.dictionary.DictionaryName = "Default.ZU";
        zu_.dictionary.HomeDirectory = "C:\\";
        zu_.driver.EditorEnabled = true;
        interception_.RegisterDriver(&LineInputDriver);
        WatchKeyReads();
    }

    void Run(const std::optional<std::string>& dictionary) {
        try {
            if (dictionary) {
                PlaceDictionary(*dictionary, "Default.ZU");
                LoadAndReport(zu_.console, zu_.files, zu_.dictionary);
            }
            while (!keys_.Spent()) Request();
        } catch (const RuntimeError& error) {
            Require(error.code == 106, "a dictionary ends the program only with code 106");
        }
    }

private:
    class Face final : public machine::Face {
    public:
        explicit Face(DriverRun& run) : run_(run) {}
        bool WaitForKey(machine::KeyQueue& keys) override { return run_.HandOver(keys, true); }
        bool PollKey(machine::KeyQueue& keys, unsigned) override { return run_.HandOver(keys, false); }

    private:
        DriverRun& run_;
    };

    // In front of zu's handler: marks the key reads of the driver (function
    // 07h; the dialogs read through the keyboard BIOS instead).
    void WatchKeyReads() {
        FarPtr previous{machine_.Mem().Read16(DosInterrupt * 4u + 2), machine_.Mem().Read16(DosInterrupt * 4u)};
        FarPtr watcher = machine_.RegisterRoutine([this, previous](Registers& r) {
            bool keyRead = r.ah() == InputNoEcho;
            struct Mark {
                int& depth;
                bool on;
                ~Mark() { depth -= on; }
            } mark{driverKeyReads_, keyRead};
            driverKeyReads_ += keyRead;
            machine_.CallFar(previous, r);
        });
        machine_.Mem().Write16(DosInterrupt * 4u, watcher.offset);
        machine_.Mem().Write16(DosInterrupt * 4u + 2, watcher.segment);
    }

    bool EditorWaits() const {
        return driverKeyReads_ > 0 && zu_.request.RequestActive != 0 && zu_.driver.EditorEnabled;
    }

    bool HandOver(machine::KeyQueue& queue, bool waiting) {
        bool editor = waiting && EditorWaits();
        if (editor) CheckLine();
        if (editor && screenKept_) CheckScreen();
        Key k = keys_.NextKey();
        if (Tracing())
            std::fprintf(stderr, "key %3u:%-3u %s text=\"%.*s\" cursor=%u insert=%d\n", k.character, k.scanCode,
                         editor ? "editor" : "other ", static_cast<int>(zu_.edit.text.Length()),
                         reinterpret_cast<const char*>(zu_.edit.text.View().data()), zu_.edit.cursor,
                         zu_.edit.insertMode);
        if (editor) {
            lastEditorKey_ = k;
            lastEditorText_ = zu_.edit.text;
            editorServed_ = true;
        }
        queue.Push(k);
        return true;
    }

    RequestSetup ReadSetup() {
        RequestSetup s;
        std::uint8_t a = keys_.ConfigByte();
        std::uint8_t b = keys_.ConfigByte();
        std::uint8_t c = keys_.ConfigByte();
        s.maximum = Maxima[a & 0x0F];
        s.failureShown = (a & 0x30) == 0x30;
        std::uint8_t columns = machine_.Screen().Columns();
        // A 40-column line of 128 characters and the 79 blanks that clear
        // its last row take seven rows; scrolling them would move the line
        // under the cursor zu saved, as it would on a PC.
        std::uint8_t rows = columns == 40 ? 18 : machine::Video::Rows;
        s.row = static_cast<std::uint8_t>((b & 0x1F) % rows);
        s.column = static_cast<std::uint8_t>(c % columns);
        return s;
    }

    static machine::Cell Signature(std::uint8_t row, int i) {
        return {static_cast<std::uint8_t>(i == 0 ? 0xB3 : (i == 1 ? 'A' + row : '0' + i)), 0x07};
    }
    static constexpr int SignatureCells = 4;

    // Rows above the line carry a signature each, so that a scroll shows;
    // the prompt before the line is a run of its own characters.
    void PrepareScreen(const RequestSetup& s) {
        machine::Video& v = machine_.Screen();
        v.ClearScreen();
        for (std::uint8_t row = 0; row < s.row; ++row)
            for (int i = 0; i < SignatureCells; ++i) v.SetCell(row, static_cast<std::uint8_t>(i), Signature(row, i));
        for (std::uint8_t c = 0; c < s.column; ++c)
            v.SetCell(s.row, c, {static_cast<std::uint8_t>('a' + c % 26), 0x07});
        if (s.failureShown && s.row >= 2) {
            for (std::size_t i = 0; i < FailureMessage.size(); ++i)
                v.SetCell(static_cast<std::uint8_t>(s.row - 2), static_cast<std::uint8_t>(i),
                          {static_cast<std::uint8_t>(FailureMessage[i]), 0x07});
        }
        v.SetCursor(s.row, s.column);
    }

    void Request() {
        setup_ = ReadSetup();
        if (Tracing())
            std::fprintf(stderr, "request maximum=%u row=%u column=%u failure=%d\n", setup_.maximum, setup_.row,
                         setup_.column, setup_.failureShown);
        PrepareScreen(setup_);
        editorServed_ = false;
        screenKept_ = true;
        machine_.Mem().Write8(Buffer, setup_.maximum);
        Registers r;
        r.set_ah(BufferedInput);
        r.ds = Buffer.segment;
        r.dx = Buffer.offset;
        r.ss = CallerStackSegment;
        r.sp = CallerStackPointer;
        machine_.Interrupt(DosInterrupt, r);
        keys_.RequestEnded();
        Require(r.ss == CallerStackSegment && r.sp == CallerStackPointer, "the caller's stack is as it was");
        Require(r.ds == Buffer.segment && r.dx == Buffer.offset, "the caller's registers are as they were");
        Require(zu_.request.RequestActive == 0, "no request stays active");
        CheckAnswer();
    }

    std::string Answer() const {
        std::uint8_t count = machine_.Mem().Read8(Buffer.Plus(1));
        std::string text;
        for (int i = 0; i < count; ++i)
            text.push_back(static_cast<char>(machine_.Mem().Read8(Buffer.Plus(static_cast<std::uint16_t>(2 + i)))));
        return text;
    }

    void CheckAnswer() {
        if (setup_.maximum == 0) return;
        std::string text = Answer();
        Require(text.size() <= setup_.maximum - 1u, "the line fits the caller's buffer");
        Require(machine_.Mem().Read8(Buffer.Plus(static_cast<std::uint16_t>(2 + text.size()))) == Enter,
                "the line ends with a carriage return");
        if (!editorServed_ || lastEditorKey_.character != Enter || !zu_.driver.EditorEnabled) return;
        const CommandHistory& h = zu_.dictionary.history;
        std::uint8_t newest = h.head == 1 ? CommandHistory::Slots : static_cast<std::uint8_t>(h.head - 1);
        Require(h.Slot(newest) == lastEditorText_, "the line as typed is the newest in the history");
        if (zu_.dictionary.aliases.count != 0) return;
        // The line trimmed; in the command word the name the interpreter reads
        // is upper-cased, and what follows the word goes on as typed.
        Line typed = TrimSpaces(lastEditorText_);
        Line word = SplitCommandWord(typed);
        Line expected = typed;
        if (UpperCase(word).View().substr(0, 2) == "ZU") expected.Clear();
        expected.Truncate(setup_.maximum - 1u);
        Require(UpperCase(Line(text)) == UpperCase(expected), "the interpreter gets the line trimmed");
        std::size_t tail = std::min<std::size_t>(word.Length(), text.size());
        Require(text.substr(tail) == expected.View().substr(tail), "what follows the command word goes on as typed");
    }

    // How far the screen has scrolled since the request began: the signature
    // of the row above the line shows where that row is now.
    int Scrolled() const {
        if (setup_.row == 0) return 0;
        const machine::Video& v = machine_.Screen();
        std::uint8_t above = static_cast<std::uint8_t>(setup_.row - 1);
        for (int shift = 0; shift <= above; ++shift) {
            bool found = true;
            for (int i = 0; i < SignatureCells && found; ++i)
                found = v.CellAt(static_cast<std::uint8_t>(above - shift), static_cast<std::uint8_t>(i)) ==
                        Signature(above, i);
            if (found) return shift;
        }
        Fail("the rows above the line stay as they were");
    }

    void CheckLine() {
        const EditLine& e = zu_.edit;
        std::size_t length = e.text.Length();
        Require(e.cursor >= 1 && e.cursor <= length + 1, "1 <= cursor <= length + 1");
        Require(length <= 128 && static_cast<int>(length) <= std::max(0, e.maxLength - 1), "length <= maxLength - 1");
        Require(e.maxLength == setup_.maximum, "maxLength is the caller's");
        for (std::size_t i = 1; i <= length; ++i)
            if (e.text.At(i) < 0x20) screenKept_ = false;
    }

    void CheckScreen() const {
        const EditLine& e = zu_.edit;
        std::size_t length = e.text.Length();
        const machine::Video& v = machine_.Screen();
        int columns = v.Columns();
        int start = (setup_.row - Scrolled()) * columns + setup_.column;
        for (int c = 0; c < setup_.column; ++c)
            Require(v.CellAt(static_cast<std::uint8_t>(start / columns), static_cast<std::uint8_t>(c)).character ==
                        'a' + c % 26,
                    "the prompt before the line is untouched");
        for (std::size_t i = 1; i <= length; ++i) {
            int cell = start + static_cast<int>(i) - 1;
            std::uint8_t shown = e.text.At(i) == 0xFF ? ' ' : e.text.At(i);
            Require(cell < machine::Video::Rows * columns, "the line stays on the screen");
            Require(v.CellAt(static_cast<std::uint8_t>(cell / columns), static_cast<std::uint8_t>(cell % columns))
                            .character == shown,
                    "the screen shows the text from the line's start");
        }
        int cursor = start + e.cursor - 1;
        Require(v.CursorRow() * columns + v.CursorColumn() == cursor, "the screen cursor stands on character cursor");
        Require(v.Look() == (e.insertMode ? machine::CursorLook::Line : machine::CursorLook::Block),
                "the cursor shows the mode");
    }

    KeySource keys_;
    machine::Machine machine_;
    Face face_;
    ZuState zu_;
    Interception interception_;
    int driverKeyReads_ = 0;
    RequestSetup setup_;
    bool editorServed_ = false;
    bool screenKept_ = true;
    Key lastEditorKey_;
    Line lastEditorText_;
};

// ---- the whole program ----

constexpr std::array<std::string_view, 4> CommandTails{"", "", " MY.ZU", " \\NO\\SUCH.ZU"};
// DOS calls one input may make; far more than its keys can ask for.
constexpr unsigned long DosCallBudget = 200000;
constexpr std::size_t LongestInterpreterLine = 127;

class ProgramRun {
public:
    ProgramRun(ByteStream& in, std::uint8_t videoMode)
        : keys_(in, MaxProgramKeys), machine_(OptionsFor(videoMode)), face_(keys_) {
        machine_.AddProgram(ZuProgramInfo());
        machine_.AddProgram(interpreter::InterpreterProgramInfo());
        machine_.SetFace(&face_);
        machine_.SetInputObserver([](std::string_view line) {
            Require(line.size() <= LongestInterpreterLine, "the interpreter gets no longer line than it asked for");
        });
        CountDosCalls();
    }

    void Run(std::string_view tail, const std::optional<std::string>& dictionary) {
        if (dictionary) PlaceDictionary(*dictionary, tail.empty() ? std::string_view("Default.ZU") : tail.substr(1));
        machine::RunResult result = machine_.Run("ZU.COM", tail);
        if (result.ended)
            Require(result.exitCode == 0 || result.exitCode == 106,
                    "zu ends with 0, or 106 for a malformed dictionary");
    }

private:
    class Face final : public machine::Face {
    public:
        explicit Face(KeySource& keys) : keys_(keys) {}
        bool WaitForKey(machine::KeyQueue& queue) override { return HandOver(queue); }
        bool PollKey(machine::KeyQueue& queue, unsigned) override { return HandOver(queue); }

    private:
        bool HandOver(machine::KeyQueue& queue) {
            if (keys_.Spent()) return false;
            queue.Push(keys_.NextKey());
            return true;
        }
        KeySource& keys_;
    };

    // Every DOS call passes here, after zu's handler once zu runs.
    void CountDosCalls() {
        FarPtr previous{machine_.Mem().Read16(DosInterrupt * 4u + 2), machine_.Mem().Read16(DosInterrupt * 4u)};
        FarPtr counter = machine_.RegisterRoutine([this, previous](Registers& r) {
            Require(++dosCalls_ <= DosCallBudget, "the program keeps answering: its DOS calls stay bounded");
            machine_.CallFar(previous, r);
        });
        machine_.Mem().Write16(DosInterrupt * 4u, counter.offset);
        machine_.Mem().Write16(DosInterrupt * 4u + 2, counter.segment);
    }

    KeySource keys_;
    machine::Machine machine_;
    Face face_;
    unsigned long dosCalls_ = 0;
};

constexpr std::array<std::uint8_t, 4> VideoModes{3, 3, 7, 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ByteStream in(data + 1, size - 1);
    std::uint8_t control = data[0];
    std::uint8_t mode = VideoModes[control & 3];
    ScratchFolder::Empty(TheFolders().drive);
    std::optional<std::string> dictionary;
    if ((control & 0x30) == 0x30) dictionary = in.Field();
    if ((control & 0xE0) == 0xE0) {
        ProgramRun(in, mode).Run(CommandTails[(control >> 2) & 3], dictionary);
    } else {
        DriverRun(in, mode).Run(dictionary);
    }
    Require(TheFolders().CanaryUntouched(), "nothing outside the drive changes");
    return 0;
}
