/*
 * Serves the DOS console functions over the keyboard and the screen. Characters read by these
 * functions come through NextCharacter, which spreads an extended key over two reads and keeps the
 * second half in pendingScanCode_. Output goes byte by byte through Write, a state machine that
 * remembers a half-received escape sequence between calls; a finished one goes to RunEscape, plain
 * bytes to WriteToScreen, and both use the colour in attribute_. A break, found by CheckBreak or
 * during a checked read, ends in Break, whose action may end the program.
 */
#include "machine/DosConsole.hpp"

#include "machine/Face.hpp"

#include <utility>

namespace zu::machine {

namespace dos_service = pc::dos_function;

namespace {
using namespace console_control;
constexpr int TabStop = 8;
// ANSI colour numbers 0-7 (red, green, ...) to the PC's (blue first).
constexpr std::array<std::uint8_t, 8> AnsiToPcColour{0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

void DosConsole::Register(DosServiceTable& services) {
    namespace ds = dos_service;
    services[ds::ReadWithEcho] = [this](Registers& r) {
        std::uint8_t c = ReadCharacterChecked();
        if (c != 0) Write(c);
        r.set_al(c);
    };
    services[ds::WriteCharacter] = [this](Registers& r) {
        CheckBreak();
        Write(r.dl());
        r.set_al(r.dl());
    };
    services[ds::DirectConsoleIo] = [this](Registers& r) {
        // DL = FFh asks for input, so this function cannot print character FFh. The input side
        // does not wait: ReadCharacter runs only once something is waiting, and ZF set with AL = 0
        // reports that nothing was. ZF clear with AL = 0 is the first half of an extended key.
        if (r.dl() != 0xFF) {
            Write(r.dl());
            r.set_al(r.dl());
            return;
        }
        bool waiting = CharacterWaiting();
        r.set_zf(!waiting);
        r.set_al(waiting ? ReadCharacter() : 0);
    };
    services[ds::DirectInputNoEcho] = [this](Registers& r) { r.set_al(ReadCharacter()); };
    services[ds::InputNoEcho] = [this](Registers& r) { r.set_al(ReadCharacterChecked()); };
    services[ds::WriteString] = [this](Registers& r) {
        FarPtr p{r.ds, r.dx};
        // The bound ends a string that has no '$' after 65536 bytes, one full turn of the 16-bit
        // offset. The break check inside the loop lets a long text be cut short between
        // characters.
        for (std::uint32_t i = 0; i < 0x10000; ++i) {
            std::uint8_t c = memory_.Read8(p.Plus(static_cast<std::uint16_t>(i)));
            if (c == '$') break;
            CheckBreak();
            Write(c);
        }
        r.set_al('$');
    };
    services[ds::BufferedInput] = [this](Registers& r) { BufferedInput({r.ds, r.dx}); };
    services[ds::InputStatus] = [this](Registers& r) {
        CheckBreak();
        r.set_al(CharacterWaiting() ? 0xFF : 0x00);
    };
    services[ds::FlushAndInput] = [this, &services](Registers& r) {
        if (pendingScanCode_ == 0) keyboard_.Queue().Clear();
        std::uint8_t function = r.al();
        // Only these input functions may follow; with another number in AL the call ends here. AH
        // is set to the number first, so the service sees the registers as if it had been called
        // directly.
        if (function == ds::ReadWithEcho || function == ds::DirectConsoleIo || function == ds::DirectInputNoEcho ||
            function == ds::InputNoEcho || function == ds::BufferedInput) {
            r.set_ah(function);
            services[function](r);
        }
    };
}

std::uint8_t DosConsole::ReadCharacter() { return NextCharacter(false); }

// A scan code still owed counts as waiting, so a program that asks between the two halves of an
// extended key is told to read on.
bool DosConsole::CharacterWaiting() { return pendingScanCode_ != 0 || keyboard_.Poll().has_value(); }

Key DosConsole::ReadKey() {
    // A scan code left by a character read comes back as a whole key with character 0, before
    // anything newer from the keyboard.
    if (pendingScanCode_ != 0) {
        Key k{0, pendingScanCode_};
        pendingScanCode_ = 0;
        return k;
    }
    return keyboard_.Wait();
}

std::uint8_t DosConsole::ReadCharacterChecked() { return NextCharacter(true); }

// An extended key reads as two characters, 0 and then its scan code. A break
// read where DOS looks for one is no character: DOS shows "^C" and, should
// INT 23h let the program go on, reads again.
std::uint8_t DosConsole::NextCharacter(bool looksForBreak) {
    // The owed half goes out before the break test, so a scan code is never taken for a break. Up
    // arrow, scan code 48h, reads as 0 and then 48h.
    if (pendingScanCode_ != 0) return std::exchange(pendingScanCode_, std::uint8_t{0});
    Key k = keyboard_.Wait();
    while (looksForBreak && IsBreakKey(k)) {
        Break();
        k = keyboard_.Wait();
    }
    if (k.character == 0) pendingScanCode_ = k.scanCode;
    return k.character;
}

void DosConsole::CheckBreak() {
    KeyQueue& keys = keyboard_.Queue();
    if (face_ != nullptr) face_->CheckForBreak(keys);
    bool typed = false;
    // The whole queue is searched, not just its front, so a break is found behind keys the program
    // has not read yet.
    for (std::size_t i = 0; i < keys.Size() && !typed; ++i) typed = IsBreakKey(keys.At(i));
    if (!typed) return;
    // Emptied before Break, because the break action can run guest code that calls DOS again; a
    // break key still queued would be found there a second time.
    keys.Clear();
    pendingScanCode_ = 0;
    Break();
}

void DosConsole::Break() {
    for (std::uint8_t c : {std::uint8_t{'^'}, std::uint8_t{'C'}, CarriageReturn, LineFeed}) Write(c);
    if (breakAction_) breakAction_();
}

void DosConsole::Write(std::uint8_t c) {
    switch (escape_) {
    case EscapeState::None:
        if (c == Escape) {
            escape_ = EscapeState::Escape;
            return;
        }
        WriteToScreen(c);
        return;
    case EscapeState::Escape:
        if (c == '[') {
            escape_ = EscapeState::Bracket;
            parameterCount_ = 0;
            parameterStarted_ = false;
            parameters_.fill(0);
            return;
        }
        // ESC followed by anything but '[' is no sequence, so both bytes are shown. The second
        // goes straight to the screen, so a second ESC does not open a new sequence.
        escape_ = EscapeState::None;
        WriteToScreen(Escape);
        WriteToScreen(c);
        return;
    case EscapeState::Bracket:
        if (c >= '0' && c <= '9') {
            if (parameterCount_ < static_cast<int>(parameters_.size())) {
                if (!parameterStarted_) ++parameterCount_;
                int& v = parameters_[static_cast<std::size_t>(parameterCount_ - 1)];
                // The first digit opens a parameter and later ones extend it: "12" gives 1, then 1
                // * 10 + 2 = 12. Digits are dropped once the value reaches 1000, so it stays at
                // 9999 or below and cannot overflow.
                if (v < 1000) v = v * 10 + (c - '0');
            }
            parameterStarted_ = true;
            return;
        }
        if (c == ';') {
            // A ';' with no digits before it still takes a place, with value 0. In ESC[;5H the 5
            // is therefore the second parameter, and the cursor goes to row 0, column 4.
            if (!parameterStarted_ && parameterCount_ < static_cast<int>(parameters_.size())) ++parameterCount_;
            parameterStarted_ = false;
            return;
        }
        if (c == '?' || c == '=') return;  // private modes: ignored
        // Any other byte ends the sequence, known or not, and is not printed.
        escape_ = EscapeState::None;
        RunEscape(c);
        return;
    }
}

int DosConsole::Parameter(int index, int fallback) const {
    // A parameter of 0 counts as left out, so ESC[0A moves up one row like ESC[A. The J and K
    // commands read parameters_ directly, since 0 is a mode of its own there.
    if (index >= parameterCount_) return fallback;
    int v = parameters_[static_cast<std::size_t>(index)];
    return v == 0 ? fallback : v;
}

// ANSI.SYS has no upper-case m, f, s or u; taking them as the lower-case
// ones keeps a prompt's colours when a line editor upper-cased the line.
std::uint8_t DosConsole::FoldedFinal(std::uint8_t final) {
    return final == 'M' || final == 'F' || final == 'S' || final == 'U' ? static_cast<std::uint8_t>(final + 32) : final;
}

void DosConsole::RunEscape(std::uint8_t final) {
    const int rows = Video::Rows;
    const int columns = video_.Columns();
    int row = video_.CursorRow();
    int column = video_.CursorColumn();
    auto clamp = [](int v, int low, int high) { return v < low ? low : (v > high ? high : v); };
    // Rows and columns count from 0 here. Clamping happens before the narrowing to a byte, so a
    // far or negative target stops at the screen's edge: on 80 columns ESC[999C ends in column 79.
    auto move = [&](int r, int c) {
        video_.SetCursor(static_cast<std::uint8_t>(clamp(r, 0, rows - 1)),
                         static_cast<std::uint8_t>(clamp(c, 0, columns - 1)));
    };
    // Both ends are included, and the cells take the current colour. The cursor stays where it is.
    auto blank = [&](int r, int from, int to) {
        for (int c = from; c <= to; ++c)
            video_.SetCell(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c), {' ', attribute_});
    };
    switch (FoldedFinal(final)) {
    case 'A': move(row - Parameter(0, 1), column); break;
    case 'B': move(row + Parameter(0, 1), column); break;
    case 'C': move(row, column + Parameter(0, 1)); break;
    case 'D': move(row, column - Parameter(0, 1)); break;
    case 'H':
    case 'f': move(Parameter(0, 1) - 1, Parameter(1, 1) - 1); break;
    case 'J': {
        // Mode 0 blanks from the cursor to the end of the screen, 1 from the start up to and
        // including the cursor, 2 everything and moves the cursor home. Other modes do nothing,
        // whereas K below takes any other mode as the whole line.
        int mode = parameterCount_ > 0 ? parameters_[0] : 0;
        if (mode == 2) {
            video_.ClearScreen(attribute_);
            move(0, 0);
        } else if (mode == 0) {
            blank(row, column, columns - 1);
            for (int r = row + 1; r < rows; ++r) blank(r, 0, columns - 1);
        } else if (mode == 1) {
            for (int r = 0; r < row; ++r) blank(r, 0, columns - 1);
            blank(row, 0, column);
        }
        break;
    }
    case 'K': {
        int mode = parameterCount_ > 0 ? parameters_[0] : 0;
        if (mode == 0) blank(row, column, columns - 1);
        else if (mode == 1) blank(row, 0, column);
        else blank(row, 0, columns - 1);
        break;
    }
    case 'm': SelectGraphicRendition(); break;
    case 's':
        savedRow_ = static_cast<std::uint8_t>(row);
        savedColumn_ = static_cast<std::uint8_t>(column);
        break;
    // With nothing saved yet this goes to the top left corner.
    case 'u': move(savedRow_, savedColumn_); break;
    default: break;
    }
}

void DosConsole::SelectGraphicRendition() {
    if (parameterCount_ == 0) {
        attribute_ = Video::DefaultAttribute;
        return;
    }
    // Parameters apply in order, each to the result of the one before: from 07h, ESC[1;31m gives
    // 0Fh and then 0Ch, bright red.
    for (int i = 0; i < parameterCount_; ++i) {
        int p = parameters_[static_cast<std::size_t>(i)];
        // Bits 0-2 of the attribute are the foreground, bit 3 bright, bits 4-6 the background, bit
        // 7 blink. 4 sets a blue foreground; 7 swaps the two colours but leaves bright and blink
        // in place (1Eh becomes 69h); 8 copies the background over the foreground and drops bright
        // (1Eh becomes 11h). Unknown numbers are skipped.
        if (p == 0) attribute_ = Video::DefaultAttribute;
        else if (p == 1) attribute_ |= 0x08;
        else if (p == 4) attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF8) | 0x01);
        else if (p == 5) attribute_ |= 0x80;
        else if (p == 7)
            attribute_ = static_cast<std::uint8_t>(((attribute_ & 0x07) << 4) | ((attribute_ & 0x70) >> 4) |
                                                   (attribute_ & 0x88));
        else if (p == 8) attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | ((attribute_ >> 4) & 0x07));
        else if (p >= 30 && p <= 37)
            attribute_ =
                static_cast<std::uint8_t>((attribute_ & 0xF8) | AnsiToPcColour[static_cast<std::size_t>(p - 30)]);
        else if (p >= 40 && p <= 47)
            attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) |
                                                   (AnsiToPcColour[static_cast<std::size_t>(p - 40)] << 4));
    }
}

void DosConsole::WriteToScreen(std::uint8_t c) {
    // The blank comes before the test, so a tab moves at least one column: from column 3 to 8, and
    // from 8 to 16.
    if (c == Tab) {
        // CON expands a tab to the next stop, wrapping as any blank would.
        do WriteToScreen(' ');
        while (video_.CursorColumn() % TabStop != 0);
        return;
    }
    // Printable cells take the console's colour; everything else follows the
    // teletype rules unchanged.
    if (c != Bell && c != Backspace && c != LineFeed && c != CarriageReturn) {
        // Done before Teletype, which moves the cursor on from this cell.
        video_.SetCell(video_.CursorRow(), video_.CursorColumn(), {' ', attribute_});
    }
    video_.Teletype(c);
    if (face_ != nullptr) face_->ScreenWritten();
}

}  // namespace zu::machine
