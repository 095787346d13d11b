#include "secrets/SecretScans.hpp"

#include <cstddef>
#include <string>

namespace zu::secrets {

namespace {
constexpr std::size_t None = std::string_view::npos;

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsBase64Url(char c) { return IsAlnum(c) || c == '-' || c == '_'; }
bool IsNameChar(char c) { return IsAlnum(c) || c == '_' || c == '-'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A prefix starts a token only where no word goes on before it.
bool StartsWord(std::string_view line, std::size_t at) { return at == 0 || !(IsAlnum(line[at - 1]) || line[at - 1] == '_'); }

std::size_t RunLength(std::string_view line, std::size_t from, bool (*in)(char)) {
    std::size_t end = from;
    while (end < line.size() && in(line[end])) ++end;
    return end - from;
}

std::size_t SkipBlanks(std::string_view line, std::size_t from) {
    while (from < line.size() && IsBlank(line[from])) ++from;
    return from;
}

std::size_t FindNoCase(std::string_view line, std::string_view lowerText, std::size_t from) {
    for (std::size_t at = from; at + lowerText.size() <= line.size(); ++at) {
        std::size_t i = 0;
        while (i < lowerText.size() && Lower(line[at + i]) == lowerText[i]) ++i;
        if (i == lowerText.size()) return at;
    }
    return None;
}

// A value written out, not one the shell fills in ($TOKEN, "$(pass x)")
// nor none at all (PASSWORD=; ...): only a literal is plainly a secret.
bool IsLiteralValue(std::string_view value) {
    std::size_t at = 0;
    while (at < value.size() && (value[at] == '"' || value[at] == '\'')) ++at;
    return at < value.size() && std::string_view("$;&|()<>").find(value[at]) == None && !IsBlank(value[at]);
}

std::string_view WordAt(std::string_view line, std::size_t from) {
    std::size_t end = from;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return line.substr(from, end - from);
}

template <typename Visit>
void ForEachWord(std::string_view line, Visit visit) {
    std::size_t at = SkipBlanks(line, 0);
    while (at < line.size()) {
        std::string_view word = WordAt(line, at);
        if (visit(word, at + word.size())) return;
        at = SkipBlanks(line, at + word.size());
    }
}

// The name before an '=' as the rule sees it: upper case, '-' as '_', the
// dashes of an option and trailing digits dropped (--api-key2 -> API_KEY).
std::string NormalName(std::string_view name) {
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.remove_suffix(1);
    std::string normal;
    for (char c : name) normal += c == '-' ? '_' : Upper(c);
    return normal;
}

bool NameEndsIn(const std::string& name, const SecretRule& rule) {
    if (name.size() < rule.text.size() || name.compare(name.size() - rule.text.size(), None, rule.text) != 0)
        return false;
    const std::size_t before = name.size() - rule.text.size();
    return !rule.wholeWord || before == 0 || name[before - 1] == '_';
}

// The name an '=' at `at` assigns to; empty for a comparison (==, !=, <=)
// or an expansion ($NAME=, ${NAME=default}).
std::string_view AssignedName(std::string_view line, std::size_t at) {
    if (at + 1 < line.size() && line[at + 1] == '=') return {};
    std::size_t start = at;
    while (start > 0 && IsNameChar(line[start - 1])) --start;
    if (start > 0 && (line[start - 1] == '$' || line[start - 1] == '{')) return {};
    return line.substr(start, at - start);
}

std::string_view BaseName(std::string_view word) {
    const std::size_t slash = word.rfind('/');
    return slash == None ? word : word.substr(slash + 1);
}

bool IsBearerScheme(std::string_view word) {
    static constexpr std::string_view Schemes[] = {"bearer", "basic", "token", "digest", "bot", "negotiate", "apikey"};
    std::string lower;
    for (char c : word) lower += Lower(c);
    for (std::string_view scheme : Schemes)
        if (lower == scheme) return true;
    return false;
}

std::string_view HeaderWordAt(std::string_view line, std::size_t from) {
    std::size_t end = from;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '"' && line[end] != '\'') ++end;
    return line.substr(from, end - from);
}
}  // namespace

bool HasToken(std::string_view line, const SecretRule& rule) {
    for (std::size_t at = line.find(rule.text); at != None; at = line.find(rule.text, at + 1)) {
        if (!StartsWord(line, at)) continue;
        std::size_t end = at + rule.text.size();
        while (end < line.size() && (IsAlnum(line[end]) || rule.alsoAllowed.find(line[end]) != None)) ++end;
        if (end - at - rule.text.size() >= rule.least) return true;
    }
    return false;
}

bool HasWebToken(std::string_view line, const SecretRule& rule) {
    for (std::size_t at = line.find(rule.text); at != None; at = line.find(rule.text, at + 1)) {
        if (at > 0 && IsBase64Url(line[at - 1])) continue;
        std::size_t end = at;
        int parts = 0;
        for (; parts < 3; ++parts) {
            const std::size_t length = RunLength(line, end, IsBase64Url);
            if (length < rule.least) break;
            end += length;
            if (parts < 2 && (end >= line.size() || line[end] != '.')) break;
            ++end;
        }
        if (parts == 3) return true;
    }
    return false;
}

bool HasAuthorization(std::string_view line, const SecretRule& rule) {
    for (std::size_t at = FindNoCase(line, rule.text, 0); at != None; at = FindNoCase(line, rule.text, at + 1)) {
        std::size_t from = SkipBlanks(line, at + rule.text.size());
        std::string_view first = HeaderWordAt(line, from);
        if (IsBearerScheme(first)) first = HeaderWordAt(line, SkipBlanks(line, from + first.size()));
        if (IsLiteralValue(first)) return true;
    }
    return false;
}

bool HasPrivateKey(std::string_view line, const SecretRule& rule) {
    for (std::size_t at = line.find(rule.text); at != None; at = line.find(rule.text, at + 1)) {
        std::size_t end = at + rule.text.size();
        while (end < line.size() && ((line[end] >= 'A' && line[end] <= 'Z') || line[end] == ' ')) ++end;
        if (line.substr(at, end - at).find("PRIVATE KEY") != None) return true;
    }
    return false;
}

bool HasAssignment(std::string_view line, const SecretRule& rule) {
    for (std::size_t at = line.find('='); at != None; at = line.find('=', at + 1)) {
        const std::string_view name = AssignedName(line, at);
        if (name.empty() || !NameEndsIn(NormalName(name), rule)) continue;
        if (IsLiteralValue(line.substr(at + 1))) return true;
    }
    return false;
}

bool HasOptionValue(std::string_view line, const SecretRule& rule) {
    bool found = false;
    ForEachWord(line, [&](std::string_view word, std::size_t end) {
        if (word != rule.text) return false;
        const std::string_view value = WordAt(line, SkipBlanks(line, end));
        found = !value.empty() && value.front() != '-' && IsLiteralValue(value);
        return found;
    });
    return found;
}

bool HasAttachedFlag(std::string_view line, const SecretRule& rule) {
    bool program = false, found = false;
    ForEachWord(line, [&](std::string_view word, std::size_t) {
        if (!program) {
            program = BaseName(word) == rule.text;
            return false;
        }
        found = word.size() > 2 && word.starts_with("-p") && IsLiteralValue(word.substr(2));
        return found;
    });
    return found;
}

bool HasUrlPassword(std::string_view line, const SecretRule& rule) {
    auto inUser = [](char c) { return !IsBlank(c) && c != '/' && c != '@' && c != ':'; };
    for (std::size_t at = line.find(rule.text); at != None; at = line.find(rule.text, at + 1)) {
        std::size_t end = at + rule.text.size();
        while (end < line.size() && inUser(line[end])) ++end;
        if (end == at + rule.text.size() || end >= line.size() || line[end] != ':') continue;
        const std::size_t password = ++end;
        while (end < line.size() && inUser(line[end])) ++end;
        if (end > password && end < line.size() && line[end] == '@' && IsLiteralValue(line.substr(password, end - password)))
            return true;
    }
    return false;
}

}  // namespace zu::secrets
