#include "editor/ReplyReader.hpp"

namespace zu {

namespace {

constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t CtrlX = 24;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t FirstPrintable = 32;

// Blanks the cell of the last echoed character and takes that character off
// the reply. In column 1 that cell is the last one of the row above; above the
// top row it has scrolled away, and only the reply loses it.
void EraseLast(Console& console, Message& reply) {
    ScreenPos at = GetCursor(console);
    reply.Truncate(reply.Length() - 1);
    ScreenPos cell;
    if (ColumnOf(at) > 1) {
        cell = MakeScreenPos(RowOf(at), ColumnOf(at) - 1);
    } else if (RowOf(at) > 1) {
        cell = MakeScreenPos(RowOf(at) - 1, console.ScreenColumns());
    } else {
        return;
    }
    SetCursor(console, cell);
    WriteChar(console, ' ');
    SetCursor(console, cell);
}

void Echo(Console& console, Message& reply, std::uint8_t b) {
    reply.Append(b);  // a full reply keeps its 255 characters; the key still shows
    WriteChar(console, b);
}

}  // namespace

ReplyEnd ReadReply(Console& console, Message& reply) {
    reply.Clear();
    for (;;) {
        std::uint8_t b = ReadKey(console);
        if (b == Enter || b == Escape) {
            WriteText(console, "\n\r");
            return b == Enter ? ReplyEnd::Enter : ReplyEnd::Escape;
        }
        if (b == Backspace) {
            if (!reply.Empty()) EraseLast(console, reply);
        } else if (b == CtrlX) {
            while (!reply.Empty()) EraseLast(console, reply);
        } else if (b >= FirstPrintable) {
            Echo(console, reply, b);
        }
    }
}

}  // namespace zu
