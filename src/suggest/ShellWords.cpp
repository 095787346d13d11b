/*
 * Splits a line in two ways. FirstCommandWords skips blanks and lets ReadWord take each word with
 * its quoting removed, up to the first operator; BlankWords cuts at spaces and tabs alone and
 * returns views, which last only as long as the text behind the line.
 */
#include "suggest/ShellWords.hpp"

namespace zu::suggest {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsOperator(char c) { return c == ';' || c == '|' || c == '&' || c == '(' || c == ')' || c == '<' || c == '>' || c == '\n'; }
bool Expands(char c) { return c == '$' || c == '`' || c == '*' || c == '?' || c == '['; }

// One word from `at` on; at is left after it. Inside single quotes nothing
// expands; inside double quotes $ and ` still do.
ShellWord ReadWord(std::string_view line, std::size_t& at) {
    ShellWord word;
    char quote = 0;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        // Blanks and operators end a word only outside quotes; an unclosed quote therefore runs to
        // the end of the line.
        if (quote == 0 && (IsBlank(c) || IsOperator(c))) break;
        if (c == quote) {
            quote = 0;
        } else if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
        } else if (c == '\\' && quote != '\'' && at + 1 < line.size()) {
            word.text += line[++at];
        } else {
            if (quote != '\'' && Expands(c) && (quote == 0 || c == '$' || c == '`')) word.plain = false;
            word.text += c;
        }
    }
    return word;
}
}  // namespace

std::vector<ShellWord> FirstCommandWords(std::string_view line) {
    std::vector<ShellWord> words;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        // A line that opens with an operator gives no words. Otherwise ReadWord starts on a
        // character it will consume, so the loop moves on.
        if (at == line.size() || IsOperator(line[at])) return words;
        words.push_back(ReadWord(line, at));
    }
}

std::vector<std::string_view> BlankWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && IsBlank(line[at])) ++at;
        if (at == line.size()) return words;
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at])) ++at;
        words.push_back(line.substr(start, at - start));
    }
}

}  // namespace zu::suggest
