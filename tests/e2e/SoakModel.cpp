/*
 * Predicts what an interactive session does with each typed line, so that a long run can be
 * checked against it. Submit replaces a known misspelling through Translate, then either runs a
 * meta-command on the dictionary or hands the line to Execute, which tells whether the command is
 * one the model knows. When it is not, DialogBand and Suggestion describe the question to expect,
 * and Correct takes the reply. These three need a Submit before them, because they work on the
 * command word, tail and typed line it leaves behind. The working dictionary changes in memory and
 * reaches the saved ones only through Save.
 */
#include "e2e/SoakModel.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace zu::soak {

namespace {

constexpr std::size_t WordLength = 24;
constexpr std::size_t LineLength = 128;
constexpr std::size_t ProposalAnswerLength = 12;
constexpr std::size_t RelateLimit = 254;
constexpr std::string_view Delimiters = " */<>?\\|";
const std::array<std::string, 10> DefaultMacros{"A:",      "B:",  "C:",       "D:",        "ZU:List",
                                                "ZU:Save", "Dir", "Chdir \\", "Dir /W /P", "Exit"};

std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

// The argument form of the meta-commands: trimmed, cut to a word, trimmed again.
std::string ArgumentWord(const std::string& piece) { return Trim(Cut(Trim(piece), WordLength)); }

// Words are the same when their first 24 characters match without regard to case; lookups, sorting
// and stored targets all go by this form.
std::string Key(const std::string& word) { return Upper(Cut(word, WordLength)); }

std::size_t CommandWordLength(const std::string& text) {
    std::size_t n = 0;
    while (n < text.size() && Delimiters.find(text[n]) == std::string_view::npos) ++n;
    return n;
}

// Position from 1 of the first occurrence, 0 when there is none.
int FindText(const std::string& line, const std::string& what) {
    std::size_t at = line.find(what);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Piece(const std::string& line, int start, int length) {
    // A start below 1 is raised without shortening the length. An "=" that FindText did not find
    // gives position 0, so a length counted back from it is negative and the piece comes out
    // empty.
    if (start < 1) start = 1;
    if (length <= 0 || start > static_cast<int>(line.size())) return {};
    return line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

// A whole number: leading spaces, a sign, decimal digits, nothing after.
std::optional<long long> WholeNumber(const std::string& piece) {
    std::size_t at = piece.find_first_not_of(' ');
    if (at == std::string::npos) return std::nullopt;
    bool negative = piece[at] == '-';
    if (piece[at] == '-' || piece[at] == '+') ++at;
    if (at == piece.size()) return std::nullopt;
    long long value = 0;
    for (; at < piece.size(); ++at) {
        if (piece[at] < '0' || piece[at] > '9') return std::nullopt;
        value = value * 10 + (piece[at] - '0');
        // Stopping here keeps a long run of digits from overflowing. The bound is one above the
        // largest positive value so that -2147483648 passes; the check after the sign is applied
        // rejects +2147483648.
        if (value > 0x7FFFFFFFLL + 1) return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > 0x7FFFFFFFLL) return std::nullopt;
    return value;
}

std::string Columns(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%4d", value);
    return text;
}

}  // namespace

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Positions count from 1 and head is the slot written next. When head stands on tail, the oldest
// line is overwritten, so tail moves on as well. Recall starts again at head, which makes the next
// Older return the line just stored.
void ModelHistory::Store(const std::string& line) {
    lines[static_cast<std::size_t>(head - 1)] = Cut(line, LineLength);
    if (tail == head) tail = tail == Slots ? 1 : tail + 1;
    head = head == Slots ? 1 : head + 1;
    recall = head;
}

// Steps back one slot, wrapping from 1 to the last, and falls back to head when it leaves the
// stored range. With tail 1 and head 4 the calls give slots 3, 2, 1 and then 4, the slot about to
// be written.
const std::string& ModelHistory::Older() {
    if (--recall == 0) {
        recall = Slots;
    } else if (recall > head && recall < tail) {
        recall = head;
    }
    if (recall > head && head > tail) recall = head;
    return lines[static_cast<std::size_t>(recall - 1)];
}

// The pointer leads into the entries, so it must not be kept across an insert or an erase.
ModelEntry* ModelDictionary::Find(const std::string& word) {
    for (auto& e : entries)
        if (Key(e.word) == Key(word)) return &e;
    return nullptr;
}

const ModelEntry* ModelDictionary::Find(const std::string& word) const {
    return const_cast<ModelDictionary*>(this)->Find(word);
}

int ModelDictionary::PositionOf(const std::string& upperWord) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Key(entries[i].word) == Key(upperWord)) return static_cast<int>(i) + 1;
    return 0;
}

// A target is written as its position from 1 among the entries, 0 for none, so the numbers hold
// only for this order of entries. A word GTI used 3 times whose target is the first entry gives "
// 1   3 GTI".
std::string FormatModel(const ModelDictionary& d) {
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    line(std::to_string(d.epsilon));
    for (const auto& macro : d.macros) line(macro);
    line(std::to_string(d.entries.size()));
    for (const auto& e : d.entries)
        line(Columns(e.target.empty() ? 0 : d.PositionOf(e.target)) + Columns(e.uses) + " " + e.word);
    for (const auto& text : d.history.lines) line(text);
    line(std::to_string(d.history.tail));
    line(std::to_string(d.history.head));
    line(std::to_string(d.history.recall));
    return out;
}

ModelDictionary DefaultDictionary(const ModelHistory& history) {
    ModelDictionary d;
    d.macros = DefaultMacros;
    d.history = history;
    return d;
}

ModelDictionary SampleDictionary(int pairs, std::size_t lineLength) {
    ModelDictionary d;
    for (std::size_t i = 0; i < d.macros.size(); ++i)
        d.macros[i] = Cut("MACRO " + std::to_string(i + 1) + std::string(24, '*'), WordLength);
    for (int i = 0; i < pairs; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", i);
        d.entries.push_back({std::string("target") + number, i % 5, ""});
        d.entries.push_back({std::string("MISSPELT") + number, i % 7, Upper(std::string("target") + number)});
    }
    // Sorted by the same key that Insert relies on, so words added later find their place.
    std::sort(d.entries.begin(), d.entries.end(),
              [](const ModelEntry& a, const ModelEntry& b) { return Key(a.word) < Key(b.word); });
    for (std::size_t i = 0; i < d.history.lines.size(); ++i)
        d.history.lines[i] = Cut("echo line " + std::to_string(i + 1) + " " + std::string(lineLength, 'x'), lineLength);
    return d;
}

const char* BandName(Band band) {
    // Indexed by the enumerator's value, so the names must stay in the order of Band.
    constexpr const char* Names[] = {"ask", "I think", "I'm sure", "I assume", "silent"};
    return Names[static_cast<int>(band)];
}

SessionModel::SessionModel(std::map<std::string, ModelDictionary> files) : files_(std::move(files)) { Load(); }

bool SessionModel::InFolder(const std::string& name) const {
    std::vector<std::string> path = cwd_;
    path.push_back(Upper(name));
    return folders_.count(Folder(path)) != 0;
}

// The path {"A", "B"} gives A\B, and the root gives an empty string.
std::string SessionModel::Folder(const std::vector<std::string>& path) const {
    std::string joined;
    for (const auto& part : path) joined += (joined.empty() ? "" : "\\") + part;
    return joined;
}

Handed SessionModel::Submit(const std::string& typed) {
    lastLine_ = typed;
    listingPauses_ = 0;
    // The command word goes on upper-cased, the rest as typed.
    std::string text = Trim(typed);
    std::size_t n = CommandWordLength(text);
    commandWord_ = Upper(text.substr(0, n));
    commandTail_ = text.substr(n);
    // A word that runs as typed is never replaced.
    if (!RunsAsTyped(commandWord_)) Translate(commandWord_, current_.epsilon);
    std::string line = Cut(commandWord_ + commandTail_, LineLength);
    std::string upperWord = Upper(commandWord_);
    // The comparison is exact and the word is upper-case, so the default tenth macro, Exit, does
    // not match, while one set by ZU:MACRO does, as meta-command lines are upper-cased. With that
    // macro set to EXIT, typing exit counts two saves.
    if (upperWord == current_.macros[9]) Save();
    if (commandWord_.rfind("ZU", 0) == 0) {
        // The meta-command runs before its line is stored: after a switch the line lands in the
        // new dictionary's history, and a ZU:SAVE does not contain its own line.
        Meta(Upper(line));
        current_.history.Store(typed);
        return {"", false};
    }
    if (upperWord == "EXIT") Save();
    current_.history.Store(typed);
    return {line, !Execute(line)};
}

// Submit has already counted this use. With epsilon 8, uses of 1 and 2 give Think, 3 to 6 Sure, 7
// Assume and 8 Silent. In the Silent case Submit still left the word alone, and Correct replaces
// it without looking at the reply.
Band SessionModel::DialogBand() const {
    const ModelEntry* e = current_.Find(commandWord_);
    if (e == nullptr || e->target.empty() || e->uses == 0) return Band::Ask;
    double certainty = static_cast<double>(e->uses) / static_cast<double>(current_.epsilon);
    if (certainty <= 0.35) return Band::Think;
    if (certainty <= 0.75) return Band::Sure;
    if (certainty < 1) return Band::Assume;
    return Band::Silent;
}

std::string SessionModel::Suggestion() const {
    const ModelEntry* e = current_.Find(commandWord_);
    if (e == nullptr || e->target.empty()) return {};
    // This is the direct target, not the end of its chain: with A to B to C it proposes B, though
    // Translate hands over C. The target always needs an entry of its own; Relate adds one and
    // Forget never leaves a target dangling.
    return current_.Find(e->target)->word;
}

Handed SessionModel::Correct(const std::string& reply) {
    Band band = DialogBand();
    std::string suggestion = Suggestion();
    // Submit may have counted a word that has no target yet; the count starts again at 0 before
    // the word can become a misspelling.
    if (ModelEntry* e = current_.Find(commandWord_); e != nullptr && e->target.empty()) e->uses = 0;
    std::string correction;
    bool learn = false;
    if (band == Band::Ask) {
        // An empty reply teaches nothing, since Relate refuses an empty word, and the command then
        // goes on as it was.
        correction = Trim(Cut(Upper(Trim(reply)), WordLength));
        learn = true;
    } else if (band != Band::Silent) {
        std::string typed = Upper(Trim(reply));
        // An empty reply, or the proposal typed out in any case, accepts it. Anything else is a
        // new correction, cut to 12 characters: programmanager is learnt as PROGRAMMANAG.
        learn = !typed.empty() && typed != Upper(suggestion);
        correction = learn ? Trim(Cut(typed, ProposalAnswerLength)) : suggestion;
    }
    if (learn) Relate(correction, commandWord_, 0);
    // With threshold 0 the word is replaced at once and no use is counted.
    Translate(commandWord_, 0);
    std::string line = Cut(commandWord_ + commandTail_, LineLength);
    current_.history.Store(lastLine_);
    return {line, !Execute(line)};
}

// Below the threshold a use is only counted. With epsilon 3 a fresh word passes unchanged three
// times and is replaced the fourth. A word without a target takes its entry's spelling, often
// lower-case. The step limit ends the walk even if the targets form a ring.
void SessionModel::Translate(std::string& word, int threshold) {
    ModelEntry* e = current_.Find(word);
    if (e == nullptr) return;
    if (e->uses < threshold) {
        ++e->uses;
        return;
    }
    const ModelEntry* end = e;
    for (std::size_t steps = 0; steps < current_.entries.size() && !end->target.empty(); ++steps)
        end = current_.Find(end->target);
    word = end->word;
}

void SessionModel::Insert(const ModelEntry& entry) {
    auto& entries = current_.entries;
    auto at = std::find_if(entries.begin(), entries.end(),
                           [&](const ModelEntry& e) { return Key(e.word) > Key(entry.word); });
    entries.insert(at, entry);
}

// Follows the target's chain looking for the misspelt word. If GTI already leads to GIT, relating
// GIT to GTI would close a ring and is refused.
bool SessionModel::WouldLoop(const std::string& target, const std::string& misspelt) const {
    if (Key(target) == Key(misspelt)) return true;
    const ModelEntry* e = current_.Find(target);
    for (std::size_t steps = 0; e != nullptr && steps <= current_.entries.size(); ++steps) {
        if (Key(e->word) == Key(misspelt)) return true;
        e = e->target.empty() ? nullptr : current_.Find(e->target);
    }
    return false;
}

// The uses go to new entries only; a known word given another target keeps its count. The limit is
// checked before up to two inserts, so 253 entries can become 255.
void SessionModel::Relate(const std::string& target, const std::string& misspelt, int uses) {
    std::string t = Trim(Cut(target, WordLength));
    std::string m = Trim(Cut(misspelt, WordLength));
    if (t.empty() || m.empty() || current_.entries.size() >= RelateLimit || WouldLoop(t, m)) return;
    if (current_.Find(m) == nullptr) Insert({m, uses, ""});
    std::string lower = Lower(t);
    if (current_.Find(lower) == nullptr) Insert({lower, uses, ""});
    // Looked up again because the inserts may have moved the entries.
    current_.Find(m)->target = Key(lower);
}

bool SessionModel::AlreadyRelated(const std::string& a, const std::string& b) const {
    const ModelEntry* e = current_.Find(a);
    if (e == nullptr || current_.Find(b) == nullptr) return false;
    for (std::size_t steps = 0; steps < current_.entries.size(); ++steps) {
        if (Key(e->word) == Key(b) || e->target.empty()) break;
        e = current_.Find(e->target);
    }
    // Compared with case: the caller passes a lower-case word, so an entry kept in capitals does
    // not count as related.
    return e->word == b;
}

// The word goes, and with it every word whose chain leads to it.
void SessionModel::Forget(const std::string& word) {
    // Passes repeat until one adds nothing, because a word can stand before its target. With AA to
    // MM to ZZ, forgetting ZZ takes MM in the first pass and AA in the second.
    std::set<std::string> gone{Key(word)};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& e : current_.entries)
            if (!e.target.empty() && gone.count(e.target) && gone.insert(Key(e.word)).second) grew = true;
    }
    std::erase_if(current_.entries, [&](const ModelEntry& e) { return gone.count(Key(e.word)) != 0; });
}

void SessionModel::Meta(const std::string& line) {
    if (Upper(line).substr(0, 3) != "ZU:") return;  // the help text
    // Four letters decide, so ZU:LEARN and ZU:LEAR are the same.
    std::string keyword = Upper(line).substr(3, 4);
    int length = static_cast<int>(line.size());
    auto& d = current_;
    if (keyword == "MACR") {
        // In "ZU:MACRO F2 = DIR" the F is at 10 and the "=" at 13, so the number is "2" and DIR
        // becomes the second macro.
        int f = FindText(line, "F"), e = FindText(line, "=");
        auto n = WholeNumber(Trim(Piece(line, f + 1, e - f - 1)));
        if (n && *n >= 1 && *n <= 10)
            d.macros[static_cast<std::size_t>(*n - 1)] = Cut(Trim(Piece(line, e + 1, length - e)), WordLength);
    } else if (keyword == "LEAR") {
        int s = FindText(line, " "), e = FindText(line, "=");
        std::string one = ArgumentWord(Piece(line, s, e - s));
        std::string two = ArgumentWord(Piece(line, e + 1, length - e));
        // A new word starts one above epsilon and is therefore replaced from its first use.
        // Epsilon is set to 254 at most, so the sum still fits the mask.
        if (!one.empty() && !two.empty() && !AlreadyRelated(one, Lower(two))) Relate(two, one, (d.epsilon + 1) & 0xFF);
    } else if (keyword == "FORG") {
        int s = FindText(line, " ");
        std::string word = ArgumentWord(Piece(line, s, length + 1 - s));
        if (d.Find(word) != nullptr) Forget(word);
    } else if (keyword == "SWIT") {
        int h = FindText(line, "H ");
        std::string name = h == 0 ? std::string() : ArgumentWord(Piece(line, h + 2, length - h - 1));
        if (name.empty()) return;
        // Saved before the name changes, or the old dictionary would be filed under the new name.
        Save();
        name_ = name;
        Load();
    } else if (keyword == "SAVE") {
        Save();
    } else if (keyword == "LIST") {
        // The words listed, two headers, two rows between the parts and ten macros.
        int rows = 14;
        for (const ModelEntry& e : d.entries) rows += e.word == Upper(e.word) ? 1 : 0;
        // Pages of 24 rows, the first shared with the typed line; the empty row
        // and the prompt after the listing must fit below its last page too.
        int onPage = 1;
        listingPauses_ = 0;
        for (int row = 0; row < rows; ++row, ++onPage) {
            if (onPage < 24) continue;
            ++listingPauses_;
            onPage = 0;
        }
        // Eight upper-case words make 22 rows and no pause; a ninth makes 23 and needs one here.
        // With 24 rows the pause comes inside the loop instead, and the last row opens a new page.
        if (onPage + 2 > 25) ++listingPauses_;
    } else if (keyword == "EPSI") {
        int e = FindText(line, "=");
        auto value = WholeNumber(Piece(line, e + 1, length - e));
        if (value && *value >= 1 && *value <= 254) d.epsilon = static_cast<int>(*value);
    }
}

void SessionModel::Save() {
    // Stores a copy, so later changes to the working dictionary do not reach it until the next
    // save.
    files_[Upper(name_)] = current_;
    ++saves_;
}

// A relative name is looked for in the current folder, then in C:\ where
// saves go; the session keeps its files in C:\.
void SessionModel::Load() {
    auto file = files_.find(Upper(name_));
    if (file != files_.end()) {
        current_ = file->second;
        return;
    }
    // A name not yet saved starts with defaults but carries the present history over, and is saved
    // at once, which counts as a save.
    current_ = DefaultDictionary(current_.history);
    Save();
}

// DOS 5's internal commands, and the one batch file on drive C:, which PATH reaches.
bool SessionModel::RunsAsTyped(const std::string& upperWord) {
    static const std::set<std::string> Internal{
        "BREAK", "CALL",   "CD",   "CHCP",  "CHDIR",  "CLS",   "COPY", "CTTY",   "DATE",  "DEL",
        "DIR",   "ECHO",   "ERASE", "EXIT", "FOR",    "GOTO",  "IF",   "LH",     "LOADHIGH", "MD",
        "MKDIR", "PATH",   "PAUSE", "PROMPT", "RD",   "REM",   "REN",  "RENAME", "RMDIR", "SET",
        "SHIFT", "TIME",   "TRUENAME", "TYPE", "VER", "VERIFY", "VOL", "RUN"};
    return Internal.count(upperWord) != 0;
}

// True means the command is known, not that it succeeded: CD to a folder that does not exist
// leaves the path alone and still returns true. The word is upper-cased again because Translate
// can leave it in lower case.
bool SessionModel::Execute(const std::string& line) {
    std::size_t n = CommandWordLength(line);
    std::string word = Upper(line.substr(0, n));
    std::string argument = Trim(line.substr(n));
    static const std::set<std::string> Quiet{"", "ECHO", "DIR", "SET", "VER", "CLS", "REM", "RUN", "EXIT"};
    if (Quiet.count(word)) return true;
    if (word == "CD" || word == "CHDIR") {
        if (argument == "\\") {
            cwd_.clear();
        } else if (argument == "..") {
            if (!cwd_.empty()) cwd_.pop_back();
        } else if (!argument.empty() && InFolder(argument)) {
            cwd_.push_back(Upper(argument));
        }
        return true;
    }
    if (word == "MD" || word == "MKDIR") {
        std::vector<std::string> path = cwd_;
        path.push_back(Upper(argument));
        if (!argument.empty()) folders_.insert(Folder(path));
        return true;
    }
    return false;
}

}  // namespace zu::soak
