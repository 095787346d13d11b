#include "resident/LineInputDriver.hpp"

#include "correction/CorrectionDialog.hpp"
#include "correction/DialogSteps.hpp"
#include "correction/FailedCommand.hpp"
#include "correction/FailureDetection.hpp"
#include "dictionary/Relations.hpp"
#include "editor/ApplyEditCommand.hpp"
#include "meta/DictionaryReports.hpp"
#include "meta/MetaCommands.hpp"
#include "pc/DosCommands.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

constexpr std::uint8_t CarriageReturn = 13;
constexpr std::size_t MetaPrefixLength = 2;
// The interpreter reads its command lines into a buffer of this maximum.
constexpr std::uint8_t CommandLineMaximum = 128;

FarPtr CallerBuffer(const ZuState& zu) {
    return {CallerFrameWord(zu, caller_frame::DS), CallerFrameWord(zu, caller_frame::DX)};
}

std::uint8_t ReadDriverKey(ZuState& zu) {
    ShowModeCursor(zu.console, zu.edit);
    std::uint8_t c = platform::ReadKeyNoEcho(zu.platform);
    HideCursor(zu.console);
    return c;
}

void StoreLine(ZuState& zu) { StoreInHistory(zu.dictionary.history, zu.driver.LastLine); }

// The line as it goes on: the command word, translated or corrected, and the tail.
Line JoinedCommandLine(const DriverState& driver) {
    Line joined = driver.CommandWord;
    joined.Append(driver.CommandTail);
    return joined;
}

// What zu itself does with a line for the interpreter, typed or corrected:
// a PROMPT command changes where failures are looked for, and EXIT keeps
// what was learnt, since nothing is saved when the program ends.
void NoteInterpreterCommand(ZuState& zu, const Line& upperWord) {
    if (upperWord == std::string_view("PROMPT")) {
        AnalysePrompt(zu, zu.driver.CommandTail.View());
    } else if (upperWord == std::string_view("EXIT")) {
        SaveAndReport(zu.console, zu.files, zu.dictionary);
    }
}

// The command word goes on upper-cased; what follows it keeps the case it was
// typed in, as ECHO, SET, FIND and a batch file's parameters need it.
void SplitTypedLine(DriverState& d, const Line& text) {
    Line typed = TrimSpaces(text);
    Line word = SplitCommandWord(typed);
    d.CommandWord = UpperCase(word);
    d.CommandTail = Line(typed.View().substr(word.Length()));
}

// How much of a typed command word the interpreter reads as the command's
// name: up to a character that ends names there ("echo,Hello"), or up to the
// dot after a command read before one ("echo.Hello").
std::size_t InterpreterNameLength(std::string_view word) {
    pc::InternalMatch internal = pc::MatchInternalCommand(word);
    return internal.command != nullptr ? internal.length : pc::CommandWordLength(word);
}

// The typed line for the interpreter. Where translation left the command word
// alone, only the name the interpreter reads in it is upper-cased: the rest
// of the word is text of the command, as the tail is. The command word itself
// stays upper-cased whole for translation, meta-commands, F10 and failures.
Line InterpreterLine(const DriverState& d) {
    Line typedWord = SplitCommandWord(TrimSpaces(d.LastLine));
    if (UpperCase(typedWord).View() != d.CommandWord.View()) return JoinedCommandLine(d);
    std::size_t name = InterpreterNameLength(typedWord.View());
    Line line = UpperCase(Line(typedWord.View().substr(0, name)));
    line.Append(typedWord.View().substr(name));
    line.Append(d.CommandTail);
    return line;
}

// A word that runs as it stands is left alone: a program made after a
// misspelling of its name was learnt must still be the one that runs.
void TranslateTypedWord(ZuState& zu) {
    DriverState& d = zu.driver;
    if (CommandFailed(zu.platform, d.CommandWord, d.CommandTail.View()))
        TranslateCommandWord(zu.dictionary.aliases, d.CommandWord, zu.dictionary.Epsilon);
}

bool IsMetaCommand(const Line& commandWord) { return commandWord.View().substr(0, MetaPrefixLength) == "ZU"; }

// The interpreter answers the empty line with a line end and its prompt.
// From column 1 of the messages' last row these follow right below them,
// and nothing the messages say is written over.
void StepOntoLastMessageRow(Console& console) {
    std::uint8_t row = CursorRow(console);
    if (row > 1) SetCursor(console, MakeScreenPos(static_cast<std::uint8_t>(row - 1), 1));
}

// Only a line read as a command line can fail later; the interpreter got an
// empty line for a meta-command.
void NoteCommandLine(ZuState& zu) {
    DriverState& d = zu.driver;
    if (!d.CommandLineRequest) return;
    bool meta = IsMetaCommand(d.CommandWord);
    d.LastCommandLine = {d.LastLine, meta ? Line() : d.CommandWord, meta ? Line() : d.CommandTail, d.LineStart};
}

RequestExit RunMetaCommand(ZuState& zu) {
    Line submitted = UpperCase(JoinedCommandLine(zu.driver));
    MetaContext meta{zu.console, zu.files, submitted, zu.dictionary, &zu.console};
    DispatchMetaCommand(meta);
    StoreLine(zu);
    StepOntoLastMessageRow(zu.console);
    return HandBackLine(zu, Line());
}

RequestExit EnterPressed(ZuState& zu) {
    DriverState& d = zu.driver;
    // Output starts below the whole line, wherever in it the cursor was.
    MoveEnd(zu.console, zu.edit);
    WriteText(zu.console, "\r");
    d.LastLine = zu.edit.text;
    SplitTypedLine(d, zu.edit.text);
    TranslateTypedWord(zu);

    NoteCommandLine(zu);
    Line upperWord = UpperCase(d.CommandWord);
    if (upperWord.View() == zu.dictionary.macros.Macro(10).View()) SaveAndReport(zu.console, zu.files, zu.dictionary);

    if (IsMetaCommand(d.CommandWord)) return RunMetaCommand(zu);
    NoteInterpreterCommand(zu, upperWord);
    StoreLine(zu);
    return HandBackLine(zu, InterpreterLine(d));
}

// The scan code of an extended key, which DOS hands out as a second key after the 0.
std::uint8_t ReadScanCode(ZuState& zu) {
    ShowModeCursor(zu.console, zu.edit);
    std::uint8_t scanCode = platform::ReadKeyNoEcho(zu.platform);
    HideCursor(zu.console);
    return scanCode;
}

// DOS reads this line: the interpreter may get a command line zu never sees,
// so no message from now on is blamed on the line before.
RequestExit PassedToDos(ZuState& zu) {
    zu.driver.LastCommandLine.word.Clear();
    return RequestExit::PassRequestThrough;
}

// Returns true when the key ended the request, with how it ended.
bool ActOnKey(ZuState& zu, std::uint8_t c, RequestExit& exit) {
    Console& con = zu.console;
    EditLine& e = zu.edit;
    std::uint8_t scanCode = c == 0 ? ReadScanCode(zu) : 0;
    EditCommand command = CommandForKey(c, scanCode);
    switch (command) {
    case EditCommand::Submit: exit = EnterPressed(zu); return true;
    case EditCommand::SwitchToPlain:
        zu.driver.EditorEnabled = false;
        ClearLine(con, e);
        ShowModeCursor(con, e);
        exit = PassedToDos(zu);
        return true;
    default:
        ApplyEditCommand(con, e, {zu.dictionary.history, zu.dictionary.macros}, command, c, scanCode);
        return false;
    }
}

RequestExit CorrectionPath(ZuState& zu) {
    DriverState& d = zu.driver;
    CommandLineRecord& failed = d.LastCommandLine;
    // Lines typed since for a command's own questions are no part of it.
    d.LastLine = failed.typed;
    d.CommandWord = failed.word;
    d.CommandTail = failed.tail;
    CorrectionDialog(zu.console, zu.dictionary.aliases, zu.dictionary.Epsilon, d.CommandWord, zu.correction);
    // Left with Esc: the interpreter gets an empty line, and its next prompt follows.
    if (zu.correction.Cancelled) {
        failed.word.Clear();
        return HandBackLine(zu, Line());
    }
    if (zu.correction.LearnCorrection)
        LearnWord(zu.dictionary.aliases, zu.correction.CorrectionWord, Word(d.CommandWord.View()), zu.console);
    CarryOut(zu.dictionary.aliases, d.CommandWord);
    failed.word = d.CommandWord;
    // The corrected line runs as if typed so.
    NoteInterpreterCommand(zu, UpperCase(d.CommandWord));
    StoreLine(zu);
    return HandBackLine(zu, JoinedCommandLine(d));
}

// The message on the screen is about the last command line only when it
// stands below that line and the line's command could not run.
bool LastCommandFailed(ZuState& zu) {
    const CommandLineRecord& last = zu.driver.LastCommandLine;
    if (last.word.Empty()) return false;
    std::uint8_t lineEnd = LastRowOfTypedLine(zu.console, last.typedAt, last.typed);
    // A line scrolled off the screen stands above every message.
    if (lineEnd != 0 && RowOf(zu.correction.ErrorPosition) <= lineEnd) return false;
    return CommandFailed(zu.platform, last.word, last.tail.View());
}

// The interpreter's command lines come in its buffer of 128; a line it asks
// for DATE or TIME comes there too, after the question.
bool IsCommandLineRequest(ZuState& zu) {
    return zu.platform.Bus().Read8(CallerBuffer(zu)) == CommandLineMaximum && !AtInterpreterQuestion(zu.console);
}

// Plain mode: DOS serves the request unless its first key is Ctrl-\.
bool PlainModeKeepsRequest(ZuState& zu) {
    for (;;) {
        auto waiting = platform::PeekKeystroke(zu.platform);
        if (!waiting) continue;
        if (CommandForKey(waiting->character, waiting->scanCode) != EditCommand::SwitchToPlain) return false;
        zu.driver.EditorEnabled = true;
        platform::ReadKeyNoEcho(zu.platform);
        return true;
    }
}

}  // namespace

void AnalysePrompt(ZuState& zu, std::string_view prompt) {
    BoundedString<255> p(prompt);
    zu.driver.PromptIsPlain = FindText(p, "$_") == 0 && FindText(UpperCase(p), "$E") == 0;
}

RequestExit HandBackLine(ZuState& zu, const Line& line) {
    FarPtr buffer = CallerBuffer(zu);
    GuestBus& bus = zu.platform.Bus();
    std::uint8_t maximum = bus.Read8(buffer);
    // The buffer takes maximum - 1 characters and the carriage return.
    if (maximum > 0) {
        std::size_t room = maximum - 1u;
        Line text = line;
        text.Truncate(room);
        bus.Write8(buffer.Plus(1), static_cast<std::uint8_t>(text.Length()));
        for (std::size_t i = 1; i <= text.Length(); ++i)
            bus.Write8(buffer.Plus(static_cast<std::uint16_t>(1 + i)), text.At(i));
        bus.Write8(buffer.Plus(static_cast<std::uint16_t>(2 + text.Length())), CarriageReturn);
    } else {
        bus.Write8(buffer.Plus(1), 0);
    }
    ShowModeCursor(zu.console, zu.edit);
    return RequestExit::CompleteRequest;
}

RequestExit LineInputDriver(ZuState& zu) {
    DriverState& d = zu.driver;
    d.CommandLineRequest = IsCommandLineRequest(zu);
    if (d.EditorEnabled) {
        if (d.CommandLineRequest && DetectFailure(zu.console, d.PromptIsPlain, zu.correction.ErrorPosition) &&
            LastCommandFailed(zu))
            return CorrectionPath(zu);
    } else if (!PlainModeKeepsRequest(zu)) {
        return PassedToDos(zu);
    }
    d.LineStart = GetCursor(zu.console);
    // Every request is served in its own buffer with its own maximum.
    StartLine(zu.edit, zu.platform.Bus().Read8(CallerBuffer(zu)));
    ShowModeCursor(zu.console, zu.edit);
    RequestExit exit = RequestExit::CompleteRequest;
    while (!ActOnKey(zu, ReadDriverKey(zu), exit)) {}
    return exit;
}

}  // namespace zu
