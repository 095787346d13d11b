#include "shell/pty/HistoryRules.hpp"

#include "shell/pty/PrivateMarks.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

namespace zu::shell {

namespace {
constexpr std::string_view MarkerStart = privatemark::History;

bool Has(std::string_view flags, char flag) { return flags.find(flag) != std::string_view::npos; }

std::string_view FirstWord(std::string_view line, std::string_view& rest) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return rest = {};
    std::size_t end = line.find_first_of(" \t", start);
    rest = end == std::string_view::npos ? std::string_view() : line.substr(end);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// zsh's HIST_NO_STORE: `history` and `fc -l` in any of its spellings.
bool ListsHistory(std::string_view line) {
    std::string_view rest;
    std::string_view word = FirstWord(line, rest);
    if (word == "history") return true;
    if (word != "fc") return false;
    while (!rest.empty()) {
        std::string_view option = FirstWord(rest, rest);
        if (option.starts_with('-') && Has(option, 'l')) return true;
    }
    return false;
}

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }
}  // namespace

std::optional<HistoryRules> ParseHistoryMarker(std::string_view payload) {
    if (!payload.starts_with(MarkerStart)) return std::nullopt;
    payload.remove_prefix(MarkerStart.size());
    std::size_t semicolon = payload.find(';');
    std::string_view flags = payload.substr(0, semicolon);
    HistoryRules rules;
    rules.historyOn = Has(flags, 'o');
    rules.ignoreSpace = Has(flags, 's');
    rules.eraseDuplicates = Has(flags, 'e');
    rules.noStore = Has(flags, 'n');
    rules.ignorePatterns = Has(flags, 'i');
    rules.toFile = Has(flags, 'w');
    // bash: unset, empty, not a number or negative is no bound.
    std::string_view size = semicolon == std::string_view::npos ? std::string_view() : payload.substr(semicolon + 1);
    std::size_t value = 0;
    auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
    if (!size.empty() && error == std::errc() && end == size.data() + size.size()) rules.size = value;
    return rules;
}

ShellEntry ParseShellEntry(std::string_view listing) {
    ShellEntry entry;
    std::size_t digits = listing.find_first_not_of(' ');
    if (digits == std::string_view::npos) return entry;
    listing.remove_prefix(digits);
    auto [end, error] = std::from_chars(listing.data(), listing.data() + listing.size(), entry.number);
    constexpr std::size_t Gap = 2;  // bash's "*" for an edited entry, or a space, then a space
    std::size_t at = static_cast<std::size_t>(end - listing.data());
    if (error != std::errc() || at == 0 || listing.size() < at + Gap) return {};
    entry.text = listing.substr(at + Gap);
    // bash ends a here-document's entry with its newline, and the listing its line.
    while (entry.text.ends_with('\n')) entry.text.pop_back();
    entry.known = true;
    return entry;
}

ShellEntry ReadShellEntry(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream listing;
    listing << in.rdbuf();
    return ParseShellEntry(listing.str());
}

void EntryRecorder::HandedOver(std::string_view line, std::string_view typed) {
    pieces_.assign(1, std::string(line));
    typed_ = FirstLine(typed);
}

void EntryRecorder::Continued(std::string_view piece) {
    if (Pending()) pieces_.emplace_back(piece);
}

bool EntryRecorder::DroppedByRules(std::string_view line) const {
    if (rules_.ignoreSpace && line.starts_with(' ')) return true;
    return rules_.noStore && ListsHistory(line);
}

std::optional<KeptLine> EntryRecorder::Report(const HistoryRules& rules, const ShellEntry& newest) {
    rules_ = rules;
    // Where no line may reach a file the shell tells no entry: the line as
    // handed over, by the rules.
    if (!rules.toFile && !newest.known) return Settle();
    std::optional<ShellEntry> before = std::exchange(newest_, newest);
    if (!Pending()) return std::nullopt;
    // zsh: a dropped line lingers as the newest entry until the next one.
    bool kept = newest.known && !(before && *before == newest);
    if (!kept || (ProfileOf(kind_).keepsDroppedLine && DroppedByRules(pieces_.front()))) return Take(std::nullopt);
    return Take(newest.text);
}

bool EntryRecorder::Keeps(std::string_view line) const {
    if (ProfileOf(kind_).reportsHistory) {
        if (!rules_.historyOn || rules_.ignorePatterns || rules_.size == std::size_t{0}) return false;
        return !DroppedByRules(line);
    }
    return !line.starts_with(' ');
}

std::optional<KeptLine> EntryRecorder::Settle() {
    if (!Pending()) return std::nullopt;
    newest_.reset();  // the next report tells anew
    std::string joined;
    for (const std::string& piece : pieces_) joined += (joined.empty() ? "" : "\n") + piece;
    if (!Keeps(joined)) return Take(std::nullopt);
    return Take(std::move(joined));
}

std::optional<KeptLine> EntryRecorder::Take(std::optional<std::string> entry) {
    pieces_.clear();
    std::string typed = std::exchange(typed_, {});
    if (!entry || entry->empty()) return std::nullopt;
    return KeptLine{std::move(*entry), std::move(typed), rules_.toFile};
}

}  // namespace zu::shell
