// Keys, characters (wide ones and marks among them), pastes, resizes and
// hand-overs into the shell mode's line editor, its bytes replayed into two
// terminals: libvterm's own screen and zu's screen model. After every step
// the line is valid UTF-8 within its limit, and both screens show the prompt
// and the line as a terminal places it, the cursor on the edit cursor (the
// screen scrolled as little as keeps the cursor in sight).
//
// The first bytes choose the screen (rows, columns), the prompt's length and
// the limit of the line; then each step takes a byte for what it does and
// what it needs after that. Screens are 3 columns wide or more: on 2, a wide
// character fills a row from column 0, and libvterm keeps the wrap it leaves
// pending through a carriage return that does not move the cursor.
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzKit.hpp"
#include "screen/ScreenModel.hpp"
#include "shell/line/LineEditor.hpp"
#include "shell/line/LineScreen.hpp"
#include "shell/line/ShellHistory.hpp"
#include "shell/line/CharacterCells.hpp"
#include "text/Utf8.hpp"

namespace {

using zu::EditCommand;
using zu::fuzz::ByteStream;
using zu::fuzz::Require;
using zu::shell::LineEditor;

constexpr EditCommand Commands[] = {
    EditCommand::None,           EditCommand::TypeCharacter,
    EditCommand::MoveLeft,       EditCommand::MoveRight,
    EditCommand::WordLeft,       EditCommand::WordRight,
    EditCommand::MoveHome,       EditCommand::MoveEnd,
    EditCommand::DeleteAtCursor, EditCommand::DeleteBeforeCursor,
    EditCommand::DeleteWord,     EditCommand::DeleteToEnd,
    EditCommand::ClearLine,      EditCommand::ToggleInsert,
    EditCommand::RecallOlder,    EditCommand::RecallNewer,
    EditCommand::RecallMacro,    EditCommand::Submit,
    EditCommand::SwitchToPlain,
};
static_assert(std::size(Commands) == static_cast<std::size_t>(EditCommand::SwitchToPlain) + 1, "every command is used");

// Characters a terminal and the C library agree on the width of.
constexpr char32_t Alphabet[] = {
    U'a',  U'b', U' ',  U' ',  U'/',  U'-',  U'é',  U'ß', U'Ж', U'中', U'文', U'字',
    U'한', U'ｱ', U'あ', 0x301, 0x308, 0x323, U'\t', 0x1B, 0x7F, U'\n', 0x85,  U'€',
};

class Session {
public:
    explicit Session(ByteStream& in)
        : rows_(in.Next() % 12 + 2),
          columns_(in.Next() % 40 + 3),
          screen_(rows_, columns_),
          model_(rows_, columns_),
          view_(model_),
          editor_(history_, macros_) {
        prompt_.assign(std::min<std::size_t>(in.Next() % 6, static_cast<std::size_t>(columns_ - 1)), '>');
        std::uint8_t limit = in.Next();
        maxBytes_ = limit < 128 ? limit % 40 : LineEditor::DefaultMaxBytes;
        for (const char* line : {"ls -l", "echo 中文字", "git commit -m 'é'", "x"}) history_.Add(line);
        macros_.Set(1, "make test");
        macros_.Set(2, "ａｂｃ e\xCC\x81");
        Prompt(rows_ - 1);
    }

    void Step(ByteStream& in) {
        std::uint8_t what = in.Next();
        switch (what % 8) {
        case 0: Type(in); break;
        case 1: Paste(in); break;
        case 2: Resize(in); break;
        case 3: Control(in.Next()); break;
        default: Command(Commands[in.Next() % std::size(Commands)], in); break;
        }
        Check();
    }

private:
    void Feed(std::string_view bytes) {
        screen_.Feed(bytes);
        model_.Feed(bytes);
    }
    void Flush() {
        std::string out;
        editor_.TakeOutput(out);
        Feed(out);
    }
    // A new prompt on a fresh row, as the shell draws it; the screen is
    // cleared first when `row` is 0.
    void Prompt(int row) {
        Feed(row == 0 ? "\x1b[H\x1b[2J" + prompt_ : "\r\n" + prompt_);
        zu::test::LinePlace at = screen_.Cursor();
        start_ = at;
        editor_.Start({at.row, at.column}, rows_, columns_, maxBytes_);
        editor_.SetPrompt(prompt_);
        Flush();
    }
    char32_t Character(ByteStream& in) { return Alphabet[in.Next() % std::size(Alphabet)]; }
    void Type(ByteStream& in) {
        editor_.Apply(EditCommand::TypeCharacter, Character(in), 0);
        Flush();
    }
    void Paste(ByteStream& in) {
        std::string text;
        for (std::uint8_t n = in.Next() % 64; n > 0; --n) {
            zu::AppendUtf8(text, Character(in));
        }
        if (in.Next() % 4 == 0) text += static_cast<char>(in.Next());  // any byte, even a broken sequence
        editor_.Paste(text);
        Flush();
    }
    void Resize(ByteStream& in) {
        rows_ = in.Next() % 12 + 2;
        columns_ = in.Next() % 40 + 3;
        screen_.Resize(rows_, columns_);
        model_.Resize(rows_, columns_);
        editor_.Resize(rows_, columns_);
        if (prompt_.size() >= static_cast<std::size_t>(columns_))
            prompt_.resize(static_cast<std::size_t>(columns_ - 1));
        editor_.SetPrompt(prompt_);
        Feed("\x1b[H\x1b[2J" + prompt_);
        start_ = {0, static_cast<int>(prompt_.size())};
        std::string out;
        editor_.RedrawAt({0, start_.column}, out);
        Feed(out);
    }
    void Control(std::uint8_t byte) {
        LineEditor::Outcome outcome = editor_.ApplyControl(byte % 32);
        Flush();
        if (outcome == LineEditor::Outcome::EndOfFile)
            Require(editor_.Text().empty(), "Ctrl-D ends only an empty line");
        if (outcome == LineEditor::Outcome::Interrupted || outcome == LineEditor::Outcome::EndOfFile) {
            CheckShown();
            Prompt(ClampedRow());
        }
    }
    void Command(EditCommand command, ByteStream& in) {
        std::uint8_t macro = command == EditCommand::RecallMacro ? in.Next() % 12 : 0;
        LineEditor::Outcome outcome = editor_.Apply(command, 0, macro);
        Flush();
        if (outcome == LineEditor::Outcome::Submitted) HandOver();
        if (outcome == LineEditor::Outcome::SwitchToPlain) Require(editor_.Text().empty(), "the line is cleared");
    }
    // What the host does on Enter: the line erased, the kernel's echo drawing it.
    void HandOver() {
        std::string line(editor_.Text());
        std::string out;
        editor_.EraseDrawn(out);
        Feed(out);
        zu::test::LinePlace at = screen_.Cursor();
        start_ = {editor_.StartPosition().row, editor_.StartPosition().column};
        Require(at.row == start_.row && at.column == start_.column, "the cursor is back at the start");
        Require(zu::test::LineShownProblem(screen_, prompt_, start_, "", 0).empty(), "the line is erased");
        history_.Add(line);
        Prompt(ClampedRow());
    }
    int ClampedRow() const { return std::max(1, screen_.Cursor().row); }

    void Check() {
        std::string_view text = editor_.Text();
        Require(text.size() <= maxBytes_, "the line keeps its limit");
        for (std::size_t at = 0; at < text.size();)
            Require(zu::shell::DecodeUtf8(text, at) != zu::shell::NoCharacter, "the line is UTF-8");
        Require(editor_.CursorCharacter() <= editor_.Characters(), "the cursor is on the line");
        CheckShown();
    }
    void CheckShown() {
        zu::test::LineLayout layout = zu::test::LayOut(editor_.Text(), editor_.CursorCharacter(), start_, columns_);
        if (layout.cursor.row >= rows_) start_.row -= layout.cursor.row - (rows_ - 1);
        if (layout.cursor.row < 0) start_.row -= layout.cursor.row;
        Require(editor_.StartPosition().row == start_.row, "the start follows the scrolls");
        for (const zu::test::LineView* view :
             {static_cast<const zu::test::LineView*>(&screen_), static_cast<const zu::test::LineView*>(&view_)}) {
            std::string problem =
                zu::test::LineShownProblem(*view, prompt_, start_, editor_.Text(), editor_.CursorCharacter());
            if (!problem.empty()) {
                std::fprintf(stderr, "%s\nline \"%.*s\"\n", problem.c_str(), static_cast<int>(editor_.Text().size()),
                             editor_.Text().data());
                zu::fuzz::Fail(view == &screen_ ? "libvterm's screen shows the line"
                                                : "the screen model shows the line");
            }
        }
    }

    int rows_;
    int columns_;
    zu::test::LineScreen screen_;
    zu::screen::ScreenModel model_;
    zu::test::ModelLineView view_;
    zu::shell::ShellHistory history_;
    zu::shell::MacroTexts macros_;
    LineEditor editor_;
    std::string prompt_;
    std::size_t maxBytes_ = LineEditor::DefaultMaxBytes;
    zu::test::LinePlace start_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool locale = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    Require(locale, "a UTF-8 locale");
    ByteStream in(data, size);
    Session session(in);
    for (int steps = 0; !in.Empty() && steps < 2000; ++steps) session.Step(in);
    return 0;
}
