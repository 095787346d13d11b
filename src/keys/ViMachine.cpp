/*
 * Turns each key into an edit of the caller's line or a request for the caller to carry out. In
 * command mode keys gather until they parse as a whole command, which then runs as an operator
 * over a range, a cursor motion or a single edit. A change hands the old line to the undo list
 * before touching it, and only then may insert mode join what follows to that step. The last
 * change is kept with the text typed after it, so that it can be run again through the same path.
 */
#include "keys/ViMachine.hpp"

#include <algorithm>

namespace zu::keys {

namespace {

constexpr char32_t FirstPrintable = 0x20;

ViRequest Bell() { return {ViRequest::Kind::Bell}; }
ViRequest Done() { return {}; }

char32_t ToggledCase(char32_t c) {
    char32_t upper = UpperCaseOf(c);
    return upper != c ? upper : LowerCaseOf(c);
}

// x X D C Y s S are operators with a motion.
bool AsOperator(char32_t key, ViCommand& command) {
    // The motion stands in for the command's own key and the count is kept, so 3x runs as 3dl. S
    // becomes cc, an operator doubled, which Operate takes as the whole line.
    struct Short {
        char32_t key, op, motion;
    };
    constexpr Short Shorts[] = {{'x', 'd', 'l'}, {'X', 'd', 'h'}, {'D', 'd', '$'}, {'C', 'c', '$'},
                                {'Y', 'y', '$'}, {'s', 'c', 'l'}, {'S', 'c', 'c'}};
    for (const Short& s : Shorts) {
        if (s.key != key) continue;
        command.op = s.op;
        command.key = s.motion;
        return true;
    }
    return false;
}

}  // namespace

// The register, the last change, the last find and the search direction are left alone, so they
// carry over from one line to the next.
void ViMachine::Start() {
    mode_ = ViMode::Insert;
    keys_.clear();
    recording_ = false;
}

void ViMachine::Recalled(CharacterLine& line) const {
    if (mode_ == ViMode::Command) line.cursor = 0;
}

ViRequest ViMachine::Key(Command bound, char32_t key, CharacterLine& line, UndoList& undo) {
    if (mode_ == ViMode::Command) {
        // A pending command takes the key before its binding is looked at; otherwise the x of fx
        // could be run as a command of its own.
        if (Pending() || bound == Command::ViCommandKey) return CommandKey(key, line, undo);
        return {ViRequest::Kind::NotMine};
    }
    switch (bound) {
    case Command::ViMovementMode: LeaveInsert(line, undo); return Done();
    case Command::BackwardDeleteChar: return RubOut(line);
    case Command::SelfInsert: return Type(key, line);
    default: return {ViRequest::Kind::NotMine};
    }
}

// What is rubbed out is no longer part of the text . types again.
ViRequest ViMachine::RubOut(CharacterLine& line) {
    if (line.cursor == 0) return Bell();
    // Replace mode only steps back: the characters typed over are not restored.
    if (mode_ == ViMode::Insert) CutRange(line, line.cursor - 1, line.cursor);
    else --line.cursor;
    // Rubbing out can go back past where the insert began; then no recorded text is left to drop.
    if (recording_ && !lastChange_.inserted.empty()) lastChange_.inserted.pop_back();
    return Done();
}

ViRequest ViMachine::Type(char32_t key, CharacterLine& line) {
    // At the end of the line there is no character to type over, so replace mode appends.
    if (mode_ == ViMode::Replace && line.cursor < line.text.size()) line.text.erase(line.cursor, 1);
    InsertText(line, std::u32string_view(&key, 1));
    if (recording_) lastChange_.inserted += key;
    return Done();
}

ViRequest ViMachine::CommandKey(char32_t key, CharacterLine& line, UndoList& undo) {
    if (key == Escape) {
        keys_.clear();
        return Done();
    }
    keys_ += key;
    ViCommand command;
    ViParse parse = ParseViCommand(keys_, command);
    if (parse == ViParse::Incomplete) return Done();
    // Cleared before the command runs, so that Pending() is false again whether it succeeds, fails
    // or was invalid.
    keys_.clear();
    if (parse == ViParse::Invalid) return Bell();
    if (command.key == '.') return Repeat(command, line, undo);
    if (IsViChange(command) && !replaying_) {
        // Starts with no inserted text; Type adds to it while recording_ is set.
        lastChange_ = {command, {}};
        haveChange_ = true;
    }
    ViRequest request = Execute(command, line, undo);
    // Known only after Execute, which may have switched to insert mode: cw starts recording, dw
    // does not.
    recording_ = mode_ != ViMode::Command && IsViChange(command) && !replaying_;
    return request;
}

ViRequest ViMachine::Execute(const ViCommand& command, CharacterLine& line, UndoList& undo) {
    // The expansion goes into a copy, so lastChange_ keeps the command as it was typed.
    ViCommand full = command;
    if (command.op || AsOperator(command.key, full)) return Operate(full, line, undo);
    if (IsViMotion(command.key)) return Move(command, line);
    return Edit(command, line, undo);
}

ViRequest ViMachine::Move(const ViCommand& command, CharacterLine& line) {
    auto target = ViMotionTarget(line.text, line.cursor, command.key, command.character, command.Count(), lastFind_);
    if (!target) return Bell();
    // Only f F t T that found their character are remembered. Repeats by ; and , leave the find as
    // it is, so , does not flip the direction for the next one.
    if (ViMotionTakesCharacter(command.key)) lastFind_ = {command.key, command.character};
    line.cursor = target->at;
    KeepOnLine(line);
    return Done();
}

// cw changes to the end of the word, as vi has always done.
std::optional<ViTarget> ViMachine::OperatorTarget(const ViCommand& command, const CharacterLine& line) {
    char32_t motion = command.key;
    // ViChangeWordEnd reads the character under the cursor, so it needs a cursor on the text. On a
    // blank, cw takes the plain w range.
    bool onWord = line.cursor < line.text.size() && !IsBlank(line.text[line.cursor]);
    if (command.op == 'c' && (motion == 'w' || motion == 'W') && onWord)
        return ViTarget{ViChangeWordEnd(line.text, line.cursor, command.Count(), motion == 'W'), true};
    auto target = ViMotionTarget(line.text, line.cursor, motion, command.character, command.Count(), lastFind_);
    if (target && ViMotionTakesCharacter(motion)) lastFind_ = {motion, command.character};
    return target;
}

// Works on the half-open range from..to, the whole line when the operator is doubled. An inclusive
// target adds one: d$ on "abc" from 0 has its target at 2 and cuts 0..3. For a backward motion the
// ends are swapped, so db from 2 to 0 cuts 0..2.
ViRequest ViMachine::Operate(const ViCommand& command, CharacterLine& line, UndoList& undo) {
    std::size_t from = 0;
    std::size_t to = line.text.size();
    if (command.key != command.op) {
        auto target = OperatorTarget(command, line);
        if (!target) return Bell();
        from = std::min(line.cursor, target->at);
        to = std::min(std::max(line.cursor, target->at) + (target->inclusive ? 1 : 0), line.text.size());
    }
    if (command.op == 'y') {
        register_ = line.text.substr(from, to - from);
        // yy leaves the cursor where it is; a yank with a motion moves it to the start of the
        // range.
        if (command.key != command.op) line.cursor = from;
        return Done();
    }
    // An empty range is refused for d only: cc on an empty line still goes into insert mode.
    if (from == to && command.op == 'd') return Bell();
    // Must come before EnterInsert, which joins changes; Record ignores calls from then on.
    undo.Record(line);
    register_ = CutRange(line, from, to);
    if (command.op == 'c') EnterInsert(line, from, undo);
    else KeepOnLine(line);
    return Done();
}

ViRequest ViMachine::Edit(const ViCommand& command, CharacterLine& line, UndoList& undo) {
    std::size_t size = line.text.size();
    using Kind = ViRequest::Kind;
    switch (command.key) {
    case 'r': return Replace(command, line, undo);
    case '~': return ToggleCase(command, line, undo);
    case 'p':
    case 'P': return Put(command, line, undo);
    case 'u': {
        // One step is undone, whatever the count. The line that comes back brings its own cursor,
        // which may lie past the last character, hence KeepOnLine.
        bool undone = undo.Undo(line);
        KeepOnLine(line);
        return undone ? Done() : Bell();
    }
    case 'U':
        undo.Revert(line);
        KeepOnLine(line);
        return Done();
    case 'j':
    case '+': return {Kind::HistoryNewer, command.Count()};
    case 'k':
    case '-': return {Kind::HistoryOlder, command.Count()};
    case '/':
    case '?':
    case 'n':
    case 'N': return Search(command.key);
    case 'v': return {Kind::VisualEditor};
    default: break;
    }
    // i a I A R: the line as it was, for u, then typing.
    undo.Record(line);
    switch (command.key) {
    case 'a': EnterInsert(line, std::min(line.cursor + 1, size), undo); break;
    case 'I': EnterInsert(line, ViFirstNonBlank(line.text), undo); break;
    case 'A': EnterInsert(line, size, undo); break;
    case 'R': EnterInsert(line, line.cursor, undo, ViMode::Replace); break;
    default: EnterInsert(line, line.cursor, undo); break;
    }
    return Done();
}

ViRequest ViMachine::Replace(const ViCommand& command, CharacterLine& line, UndoList& undo) {
    std::size_t count = command.Count();
    // All or nothing: 5r with three characters left rings the bell and changes none. Control
    // characters are refused as the replacement. An empty line always fails here, as the count is
    // at least 1.
    if (line.cursor + count > line.text.size() || command.character < FirstPrintable) return Bell();
    undo.Record(line);
    std::fill_n(line.text.begin() + static_cast<std::ptrdiff_t>(line.cursor), count, command.character);
    line.cursor += count - 1;
    return Done();
}

ViRequest ViMachine::ToggleCase(const ViCommand& command, CharacterLine& line, UndoList& undo) {
    if (line.text.empty()) return Bell();
    undo.Record(line);
    // A count past the end is cut short: 5~ at position 1 of "aBc" gives "abC", and the cursor
    // comes back from 3 to 2.
    std::size_t end = std::min(line.cursor + command.Count(), line.text.size());
    for (std::size_t i = line.cursor; i < end; ++i) line.text[i] = ToggledCase(line.text[i]);
    line.cursor = end;
    KeepOnLine(line);
    return Done();
}

ViRequest ViMachine::Put(const ViCommand& command, CharacterLine& line, UndoList& undo) {
    if (register_.empty()) return Bell();
    undo.Record(line);
    // p puts after the character under the cursor and P before it; on an empty line both put at
    // the same place.
    if (command.key == 'p' && !line.text.empty()) line.cursor = std::min(line.cursor + 1, line.text.size());
    // Keeps the text put within MostViCount characters, but puts at least one copy: with 10
    // characters in the register 1000p makes 409 copies, and a register longer than the limit
    // still goes in once.
    std::size_t count = std::clamp<std::size_t>(MostViCount / register_.size(), 1, command.Count());
    for (std::size_t i = 0; i < count; ++i) InsertText(line, register_);
    line.cursor -= 1;  // on the last character put, as vi leaves it
    return Done();
}

ViRequest ViMachine::Search(char32_t key) {
    using Kind = ViRequest::Kind;
    if (key == '/' || key == '?') {
        searchDirection_ = key == '/' ? 1 : -1;
        return {searchDirection_ > 0 ? Kind::SearchOlder : Kind::SearchNewer, 1, true};
    }
    if (searchDirection_ == 0) return Bell();
    // n keeps the direction of the last / or ?, and N turns it round for this request only, since
    // searchDirection_ is not changed.
    int direction = key == 'n' ? searchDirection_ : -searchDirection_;
    return {direction > 0 ? Kind::SearchOlder : Kind::SearchNewer, 1, false};
}

// . does the last change again, with the count given to it if any.
ViRequest ViMachine::Repeat(const ViCommand& command, CharacterLine& line, UndoList& undo) {
    if (!haveChange_) return Bell();
    ViCommand again = lastChange_.command;
    // The new count replaces both old ones: after 2d3w, 4. deletes 4 words, not 12. The stored
    // change keeps its own counts for the next plain repeat.
    if (command.count) {
        again.count = command.count;
        again.motionCount = 0;
    }
    replaying_ = true;
    ViRequest request = Execute(again, line, undo);
    if (mode_ != ViMode::Command) {
        // recording_ is false here, as command mode is entered only through LeaveInsert. Were it
        // set, Type would append to the very string this loop reads.
        for (char32_t c : lastChange_.inserted) Type(c, line);
        LeaveInsert(line, undo);
    }
    replaying_ = false;
    return request;
}

// The change and all that is typed until Esc are one step for u, as in vi.
void ViMachine::EnterInsert(CharacterLine& line, std::size_t at, UndoList& undo, ViMode mode) {
    line.cursor = std::min(at, line.text.size());
    mode_ = mode;
    undo.JoinChanges(true);
}

// Esc: the cursor steps back onto the last character typed, as vi's does.
void ViMachine::LeaveInsert(CharacterLine& line, UndoList& undo) {
    // The mode is set first because KeepOnLine acts only in command mode.
    mode_ = ViMode::Command;
    undo.JoinChanges(false);
    recording_ = false;
    if (line.cursor > 0) --line.cursor;
    KeepOnLine(line);
}

void ViMachine::KeepOnLine(CharacterLine& line) const {
    // Insert and replace mode may stand one past the last character, so they are left alone. In
    // command mode the cursor must be on a character, unless the line is empty.
    if (mode_ == ViMode::Command && !line.text.empty() && line.cursor >= line.text.size())
        line.cursor = line.text.size() - 1;
}

}  // namespace zu::keys
