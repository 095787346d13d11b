// Function 0Ah: DOS's own line input, with the DOS 5 template keys over the
// line entered before (F1 to F6, Ins, Del, Esc, Left and Right) and control
// characters shown as ^X.
#include "machine/DosConsole.hpp"
#include "pc/ScanCodes.hpp"

namespace zu::machine {

namespace {
namespace scan = pc::scan;
using namespace console_control;
constexpr std::uint8_t Rubout = 127;
constexpr std::uint8_t EndOfFile = 26;     // Ctrl-Z, which F6 types
constexpr std::uint8_t ControlShown = 64;  // ^A for 1, ^Z for 26

bool ShownAsCaret(std::uint8_t c) { return c < 0x20 && c != Tab; }
}  // namespace

struct DosConsole::LineEdit {
    DosConsole& console;
    FarPtr buffer;
    std::uint8_t maximum;
    std::array<std::uint8_t, 256> widths{};  // the cells each character's echo took
    std::uint8_t count = 0;
    std::size_t templatePosition = 0;  // from 0
    bool inserting = false;

    void Store(std::uint8_t i, std::uint8_t c) {
        console.memory_.Write8(buffer.Plus(static_cast<std::uint16_t>(2 + i)), c);
    }
    std::uint8_t Stored(std::uint8_t i) const {
        return console.memory_.Read8(buffer.Plus(static_cast<std::uint16_t>(2 + i)));
    }
    std::size_t TemplateLength() const { return console.templateLength_; }

    // Stores and echoes one character; a bell instead when only the CR fits.
    bool Put(std::uint8_t c) {
        if (count + 1 >= maximum) {
            console.Write(Bell);
            return false;
        }
        Video& video = console.video_;
        int before = video.CursorColumn();
        if (ShownAsCaret(c)) {
            console.Write('^');
            console.Write(static_cast<std::uint8_t>(c + ControlShown));
        } else {
            console.Write(c);
        }
        int after = video.CursorColumn();
        widths[count] = static_cast<std::uint8_t>(after >= before ? after - before : after + video.Columns() - before);
        Store(count++, c);
        return true;
    }
    void Type(std::uint8_t c) {
        if (Put(c) && !inserting) ++templatePosition;
    }
    void CopyTemplate(std::size_t upTo) {
        while (templatePosition < upTo && templatePosition < TemplateLength() &&
               Put(console.template_[templatePosition]))
            ++templatePosition;
    }
    void EraseLast() {
        if (count == 0) return;
        --count;
        for (std::uint8_t i = 0; i < widths[count]; ++i) {
            console.Write(Backspace);
            console.Write(' ');
            console.Write(Backspace);
        }
        if (templatePosition > 0) --templatePosition;
    }
    // Where c next stands in the template after the current character; none: the end.
    std::size_t Find(std::uint8_t c) const {
        for (std::size_t i = templatePosition + 1; i < TemplateLength(); ++i)
            if (console.template_[i] == c) return i;
        return TemplateLength() + 1;
    }
    void KeepAsTemplate() {
        for (std::uint8_t i = 0; i < count; ++i) console.template_[i] = Stored(i);
        console.templateLength_ = count;
    }
    void Restart() {
        count = 0;
        templatePosition = 0;
    }
    void NewLine() {
        console.Write(CarriageReturn);
        console.Write(LineFeed);
        Restart();
    }
    // "^C" and INT 23h; should the program go on, the line starts afresh.
    void Break() {
        console.Break();
        Restart();
    }
    // F2 and F4 name a character with the key after them.
    std::optional<std::uint8_t> NextCharacter() {
        Key k = console.ReadKey();
        if (IsBreakKey(k)) {
            Break();
            return std::nullopt;
        }
        if (k.character == 0) return std::nullopt;
        return k.character;
    }
    void Extended(std::uint8_t scanCode);
};

void DosConsole::LineEdit::Extended(std::uint8_t scanCode) {
    switch (scanCode) {
    case scan::F1:
    case scan::Right: CopyTemplate(templatePosition + 1); break;
    case scan::F1 + 1:
        if (auto c = NextCharacter()) {
            std::size_t at = Find(*c);
            if (at < TemplateLength()) CopyTemplate(at);
        }
        break;
    case scan::F1 + 2: CopyTemplate(TemplateLength()); break;
    case scan::F1 + 3:
        if (auto c = NextCharacter()) {
            std::size_t at = Find(*c);
            if (at < TemplateLength()) templatePosition = at;
        }
        break;
    case scan::F1 + 4:
        console.Write('@');
        KeepAsTemplate();
        NewLine();
        break;
    case scan::F1 + 5: Type(EndOfFile); break;
    case scan::Insert: inserting = !inserting; break;
    case scan::Delete:
        if (templatePosition < TemplateLength()) ++templatePosition;
        break;
    case scan::Left: EraseLast(); break;
    default: break;  // the other extended keys mean nothing here
    }
}

void DosConsole::BufferedInput(FarPtr p) {
    std::uint8_t maximum = memory_.Read8(p);
    if (maximum == 0) return;
    LineEdit line{*this, p, maximum};
    for (;;) {
        Key k = ReadKey();
        if (IsBreakKey(k)) {
            line.Break();
            continue;
        }
        if (k.character == 0) {
            line.Extended(k.scanCode);
            continue;
        }
        switch (k.character) {
        case CarriageReturn:
            line.Store(line.count, CarriageReturn);
            Write(CarriageReturn);
            line.KeepAsTemplate();
            memory_.Write8(p.Plus(1), line.count);
            return;
        case Backspace:
        case Rubout: line.EraseLast(); break;
        case Escape:
            // DOS drops the line: a backslash, then a fresh line below.
            Write('\\');
            line.NewLine();
            break;
        default: line.Type(k.character); break;
        }
    }
}

}  // namespace zu::machine
