#pragma once
// What a long session through zu must give, worked out on its own from how
// zu is meant to behave, not from zu's code: the words learnt with their uses
// and links, Epsilon, the macros, the history ring, the dictionary files on
// drive C: and the folder the interpreter stands in. The session generator
// asks it what each typed line turns into.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zu::soak {

std::string Upper(std::string text);
std::string Lower(std::string text);
std::string Trim(const std::string& text);

struct ModelEntry {
    std::string word;  // as stored: misspelt words in upper case, targets in lower case
    int uses = 0;
    std::string target;  // the upper-cased word this one stands for; empty: none
};

struct ModelHistory {
    static constexpr int Slots = 20;
    std::array<std::string, Slots> lines{};  // slot n is lines[n - 1]
    int head = 1, tail = 1, recall = 1;

    void Store(const std::string& line);
    // Up: the slot shown.
    const std::string& Older();
};

struct ModelDictionary {
    int epsilon = 3;
    std::array<std::string, 10> macros{};  // F1 to F10
    std::vector<ModelEntry> entries;       // in the order of their upper-cased words
    ModelHistory history;

    ModelEntry* Find(const std::string& word);
    const ModelEntry* Find(const std::string& word) const;
    // Position from 1 of an entry, by its upper-cased word; 0 when absent.
    int PositionOf(const std::string& upperWord) const;
};

// The file's bytes for a dictionary: what SaveDictionary must write.
std::string FormatModel(const ModelDictionary& d);
ModelDictionary DefaultDictionary(const ModelHistory& history);
// A dictionary of pairs misspelt words, each linked to a target of its own,
// full macros and a history of lines of lineLength characters.
ModelDictionary SampleDictionary(int pairs, std::size_t lineLength);

enum class Band { Ask, Think, Sure, Assume, Silent };
const char* BandName(Band band);

// What the interpreter is handed for a request, and whether it then prints
// its failure message.
struct Handed {
    std::string line;
    bool fails = false;
};

class SessionModel {
public:
    // zu starting in C:\ with these dictionary files (by upper-cased name) on C:.
    explicit SessionModel(std::map<std::string, ModelDictionary> files = {});

    // Up pressed once on an edit line: the text it shows.
    const std::string& PressUp() { return current_.history.Older(); }
    // A line ended with Enter as it stood on the edit line.
    Handed Submit(const std::string& typed);
    // The dialog that the failure of the last line opens.
    Band DialogBand() const;
    std::string Suggestion() const;
    // The dialog answered (the reply as typed; empty for Enter alone or a
    // silent correction): the corrected line handed to the interpreter.
    Handed Correct(const std::string& reply);

    const ModelDictionary& Current() const { return current_; }
    const std::map<std::string, ModelDictionary>& Files() const { return files_; }
    const std::string& DictionaryName() const { return name_; }
    bool AtRoot() const { return cwd_.empty(); }
    bool InFolder(const std::string& name) const;
    int Depth() const { return static_cast<int>(cwd_.size()); }
    // Every line saves when its command word is macro 10; counted here.
    int Saves() const { return saves_; }
    // The keys the last line's listing waits for: one after each 24 rows of a
    // listing that does not fit the 25 rows with the prompt below it.
    int ListingPauses() const { return listingPauses_; }

private:
    void Translate(std::string& word, int threshold);
    void Relate(const std::string& target, const std::string& misspelt, int uses);
    bool WouldLoop(const std::string& target, const std::string& misspelt) const;
    bool AlreadyRelated(const std::string& a, const std::string& b) const;
    void Forget(const std::string& word);
    void Insert(const ModelEntry& entry);
    void Meta(const std::string& line);
    void Save();
    void Load();
    bool Execute(const std::string& line);
    static bool RunsAsTyped(const std::string& upperWord);
    std::string Folder(const std::vector<std::string>& path) const;

    ModelDictionary current_;
    std::map<std::string, ModelDictionary> files_;
    std::string name_ = "Default.ZU";
    std::vector<std::string> cwd_;           // folders below C:\, upper case
    std::set<std::string> folders_;          // "D1", "D1\D2", ...
    std::string commandWord_, commandTail_;  // of the last line ended with Enter
    std::string lastLine_;
    int saves_ = 0;
    int listingPauses_ = 0;
};

}  // namespace zu::soak
