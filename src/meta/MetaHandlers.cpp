#include <string_view>

#include "dictionary/Relations.hpp"
#include "dictionary/WordOrder.hpp"
#include "meta/DictionaryReports.hpp"
#include "meta/ListingPager.hpp"
#include "meta/MetaCommands.hpp"
#include "meta/WholeNumber.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

constexpr std::uint8_t DoubleLine = 205;
constexpr std::size_t HeaderLeadLength = 10;
constexpr std::size_t HeaderTailLength = 13;
constexpr int FirstMacro = 1;
constexpr int LastMacro = 10;
constexpr int LowestEpsilon = 1;
constexpr int HighestEpsilon = 254;

int Length(const Line& line) { return static_cast<int>(line.Length()); }

// Markers are letters of the keyword as much as signs: "F" and "H " are found
// whatever the case the line was typed in (the virtual PC's is upper case).
int FindMarker(const Line& line, std::string_view marker) { return FindText(UpperCase(line), marker); }

// An argument as a word: no spaces around it, even where the cut at 24
// characters falls just after an inner space.
Word ArgumentWord(const Line& piece) { return TrimSpaces(Word(TrimSpaces(piece))); }

Message HeaderLine(std::string_view title) {
    Message header;
    for (std::size_t i = 0; i < HeaderLeadLength; ++i) header.Append(DoubleLine);
    header.Append(title);
    for (std::size_t i = 0; i < HeaderTailLength; ++i) header.Append(DoubleLine);
    header.Append("\n\r");
    return header;
}

// A listed word normally has a target; one without (a stored target with no
// letters in it) is shown alone.
Message WordLine(const AliasTable& table, const AliasEntry& entry, std::uint8_t epsilon) {
    Message line("    ");
    line.Append(entry.word);
    if (entry.link != 0 && entry.link <= table.count) {
        line.Append(entry.uses < epsilon ? " might be " : " is ");
        const Word& target = table.Entry(entry.link).word;
        if (table.matching == WordMatching::IgnoreCase) {
            line.Append(UpperCase(target));
        } else {
            line.Append(target);
        }
    }
    line.Append("\n\r");
    return line;
}

Message MacroLine(const MacroTable& macros, std::uint8_t n) {
    Message line("    F");
    line.Append(IntToText(n));
    line.Append(" = \"");
    line.Append(macros.Macro(n));
    line.Append("\"\n\r");
    return line;
}

// What stays in sight with the listing: the line that asked for it above,
// and below the empty row and the prompt that follow it.
constexpr int RowsBeforeListing = 1;
constexpr int RowsAfterListing = 2;

void WriteRelationOutcome(MessageSink& console, RelateOutcome outcome, const Word& one, const Word& two) {
    switch (outcome) {
    case RelateOutcome::Related: {
        Message message("ZU: I understand \"");
        message.Append(one);
        message.Append("\" now means \"");
        message.Append(two);
        message.Append("\"\n\r");
        return WriteText(console, message);
    }
    case RelateOutcome::TableFull: return ReportTableFull(console);
    case RelateOutcome::EmptyWord:
        return WriteText(console, "ZU: Both words are needed to learn a relationship: LEARN <word1> = <word2>\n\r");
    case RelateOutcome::WouldLoop:
        return WriteText(console, "ZU: A word cannot stand for itself.  Relationship ignored.\n\r");
    }
}

}  // namespace

void MacroCommand(MetaContext& meta) {
    const Line& line = meta.line;
    int f = FindMarker(line, "F");
    int e = FindText(line, "=");
    // The help writes "F<n> = <text>": spaces may stand on either side of the number.
    WholeNumber n = ParseWholeNumber(TrimSpaces(Piece(line, f + 1, e - f - 1)).View());
    if (!n.Within(FirstMacro, LastMacro)) return WriteText(meta.console, "ZU: Error changing macro.\n\r");
    auto number = static_cast<std::uint8_t>(n.value);
    Word& macro = meta.dictionary.macros.Macro(number);
    macro = TrimSpaces(Piece(line, e + 1, Length(line) - e));
    Message message("ZU: F");
    message.Append(IntToText(number));
    message.Append(" macro is now \"");
    message.Append(macro);
    message.Append("\"");
    WriteText(meta.console, message);
}

void ListCommand(MetaContext& meta) {
    const Dictionary& d = meta.dictionary;
    ListingPager pager(meta.console, meta.pages, RowsBeforeListing, RowsAfterListing);
    pager.Write(HeaderLine(" ZU:Words Listing ").View());
    std::uint16_t count = d.aliases.count;
    for (std::uint16_t i = 1; i <= count; ++i) {
        const AliasEntry& entry = d.aliases.Entry(i);
        if (ListedAsMisspelling(d.aliases, entry)) pager.Write(WordLine(d.aliases, entry, d.Epsilon).View());
    }
    pager.Write("\r\n\n");
    pager.Write(HeaderLine(" ZU:Macro Listing ").View());
    for (std::uint8_t n = 1; n <= MacroTable::Count; ++n) pager.Write(MacroLine(d.macros, n).View());
    pager.End();
}

void LearnCommand(MetaContext& meta) {
    const Line& line = meta.line;
    int s = FindText(line, " ");
    int e = FindText(line, "=");
    Word one = ArgumentWord(Piece(line, s, e - s));
    Word two = ArgumentWord(Piece(line, e + 1, Length(line) - e));
    if (one.Empty() || two.Empty()) return WriteRelationOutcome(meta.console, RelateOutcome::EmptyWord, one, two);
    AliasTable& table = meta.dictionary.aliases;
    if (AlreadyRelated(table, one, TargetSpelling(table, two))) {
        return WriteText(meta.console, "ZU: Both words exist in your current dictionary.  Relationship ignored.\n\r");
    }
    auto uses = static_cast<std::uint8_t>(meta.dictionary.Epsilon + 1);
    WriteRelationOutcome(meta.console, Relate(table, two, one, uses), one, two);
}

void ForgetCommand(MetaContext& meta) {
    const Line& line = meta.line;
    int s = FindText(line, " ");
    Word word = ArgumentWord(Piece(line, s, Length(line) + 1 - s));
    FoundWord found = FindWord(meta.dictionary.aliases, word);
    Message message;
    if (found.found) {
        ForgetWord(meta.dictionary.aliases, found.position);
        message = "ZU: \"";
        message.Append(word);
        message.Append("\" has been forgotten.\n\r");
    } else {
        message = "ZU: I can't forget \"";
        message.Append(word);
        message.Append("\" as it is not in the dictionary.");
    }
    WriteText(meta.console, message);
}

void SwitchCommand(MetaContext& meta) {
    const Line& line = meta.line;
    int h = FindMarker(line, "H ");
    // Without "H " there is no name to take.
    Word name = h == 0 ? Word() : ArgumentWord(Piece(line, h + 2, Length(line) - h - 1));
    Dictionary& d = meta.dictionary;
    if (name.Empty()) {
        Message message(
            "ZU: Your new dictionary name is bad or it is not accessable from here.\n\r"
            "    Therefore, I'm still using \"");
        message.Append(d.DictionaryName);
        message.Append("\".\n\r");
        return WriteText(meta.console, message);
    }
    SaveAndReport(meta.console, meta.files, d);
    d.DictionaryName = name;
    LoadAndReport(meta.console, meta.files, d);
}

void EpsilonCommand(MetaContext& meta) {
    const Line& line = meta.line;
    int e = FindText(line, "=");
    WholeNumber value = ParseWholeNumber(Piece(line, e + 1, Length(line) - e).View());
    Dictionary& d = meta.dictionary;
    Message message;
    if (value.Within(LowestEpsilon, HighestEpsilon)) {
        d.Epsilon = static_cast<std::uint8_t>(value.value);
        message = "ZU: Epsilon changed to ";
    } else {
        message = "ZU: Epsilon must be greater than zero and less than 255.\n\r    Epsilon remains at ";
    }
    message.Append(IntToText(d.Epsilon));
    message.Append("\n\r");
    WriteText(meta.console, message);
}

}  // namespace zu
