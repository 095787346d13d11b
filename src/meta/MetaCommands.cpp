#include "meta/MetaCommands.hpp"

#include <array>
#include <string_view>

#include "dictionary/DictionaryPaths.hpp"
#include "meta/DictionaryReports.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {

constexpr std::string_view Prefix = "ZU:";
constexpr int KeywordStart = 4;
constexpr int KeywordLength = 4;  // only these letters are compared: LISTING runs LIST
constexpr std::string_view LineEnd = "\n\r";

constexpr std::string_view HelpSyntax =
    "Improper communications syntax.  Use\n\n\r"
    "    \"ZU:<command>\"\n\n\r"
    "where <command> is either:\n\r"
    "    \"MACRO F<n> = <text>\" to assign a macro to a function key\n\r";
constexpr std::string_view HelpWords =
    "    \"LIST\" to list the assigned macros and words\n\r"
    "    \"LEARN <word1> = <word2>\" to immediately relate word two to word one\n\r"
    "    \"FORGET <word>\" to forget a word and all relations to it\n\r";
constexpr std::string_view HelpFiles =
    "    \"SWITCH <new dictionary filename>\" to switch to another dictionary file\n\r"
    "    \"SAVE\" to save the dictionary to disk\n\r"
    "    \"EPSILON = <value>\" to change the epsilon value\n\n\r";
static_assert(HelpSyntax.size() == 151 && HelpWords.size() == 186 && HelpFiles.size() == 174);

void SaveCommand(MetaContext& meta) {
    Message message("ZU: Saving your dictionary to \"");
    message.Append(SaveName(meta.dictionary));
    message.Append("\"\n\r");
    WriteText(meta.console, message);
    SaveAndReport(meta.console, meta.files, meta.dictionary);
}

struct MetaKeyword {
    std::string_view keyword;
    void (*action)(MetaContext&);
};

// Tested in this order; the first equal keyword wins.
constexpr std::array<MetaKeyword, 7> Keywords{{
    {"MACR", MacroCommand},
    {"LIST", ListCommand},
    {"LEAR", LearnCommand},
    {"FORG", ForgetCommand},
    {"SWIT", SwitchCommand},
    {"SAVE", SaveCommand},
    {"EPSI", EpsilonCommand},
}};

void RunKeyword(MetaContext& meta, const Line& line) {
    Line keyword = Piece(line, KeywordStart, KeywordLength);
    for (const MetaKeyword& k : Keywords) {
        if (keyword == k.keyword) return k.action(meta);
    }
    ShowMetaHelp(meta);
}

}  // namespace

void DispatchMetaCommand(MetaContext& meta) {
    WriteText(meta.console, LineEnd);
    Line line = UpperCase(meta.line);
    if (Piece(line, 1, static_cast<int>(Prefix.size())) == Prefix) {
        RunKeyword(meta, line);
    } else {
        ShowMetaHelp(meta);
    }
    WriteText(meta.console, LineEnd);
}

void ShowMetaHelp(MetaContext& meta) {
    WriteText(meta.console, HelpSyntax);
    WriteText(meta.console, HelpWords);
    WriteText(meta.console, HelpFiles);
}

}  // namespace zu
