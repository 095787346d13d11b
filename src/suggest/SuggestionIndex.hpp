#pragma once
// The suggestion as you type: the rest of the most likely line from the
// history. Lines run in the current folder come first, then lines that
// followed the previous command, then all the others; within each, by how
// often and then how recently they ran. Kept in memory from the start and
// as lines are added, so a long history costs no more per key than a short
// one (see RankedSet).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "suggest/RankedSet.hpp"

namespace zu::suggest {

struct HistoryEntry {
    std::string text;
    std::string folder;     // where it ran; empty when not known
    // The line run before it in its session; empty when none or not known.
    // Only a line the index holds counts (one kept out stays out).
    std::string previous;
    std::int64_t time = 0;  // seconds since the epoch; 0 when not known
    std::uint32_t count = 1;  // the runs it stands for
};

// Whether a line could still run as it stands; the caller knows the
// commands and the folders (see StillRuns).
using LineCheck = std::function<bool(std::string_view line)>;

class SuggestionIndex {
public:
    SuggestionIndex() = default;
    // Moved, never copied: its sets and tables view the texts it keeps.
    SuggestionIndex(SuggestionIndex&&) = default;
    SuggestionIndex& operator=(SuggestionIndex&&) = default;
    SuggestionIndex(const SuggestionIndex&) = delete;
    SuggestionIndex& operator=(const SuggestionIndex&) = delete;

    // Entries come oldest first; a later run of a line counts as more recent.
    void Add(const HistoryEntry& entry);
    void Clear();
    // What the check says may have changed (a new prompt: commands ran,
    // folders came and went): the next Best searches again.
    void Refresh() { last_.searched = false; }
    std::size_t Lines() const { return texts_.size(); }

    // The best line longer than prefix that starts with it and passes the
    // check; none when there is none among the first lines looked at. The
    // check is taken to answer alike for a line while the user types on:
    // when the last answer still fits a prefix grown from the last one, it
    // is the answer again without a search (and so is none after none),
    // until a line is added or Refresh is called.
    std::optional<std::string_view> Best(std::string_view prefix, std::string_view folder, std::string_view previous,
                                         const LineCheck& check) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using FolderSets = std::unordered_map<std::string_view, RankedSet>;
    using AfterSets = std::unordered_map<LineId, RankedSet>;
    // The lines a search found not to run, so that a later tier skips them.
    struct Refused {
        std::array<LineId, 3 * RankedSet::MostWalked> ids;
        std::size_t size = 0;
        bool Holds(LineId id) const;
    };
    struct LastAnswer {
        bool searched = false;
        std::string prefix, folder, previous;
        std::optional<LineId> line;
    };

    std::string_view Keep(std::string_view text);
    LineId IdOf(std::string_view text);
    std::optional<LineId> Search(std::string_view prefix, std::string_view folder, std::string_view previous,
                                 const LineCheck& check) const;
    std::optional<LineId> BestIn(const RankedSet* set, std::string_view prefix, const LineCheck& check,
                                 Refused& refused) const;
    bool StillFits(std::string_view prefix, std::string_view folder, std::string_view previous) const;
    const RankedSet* InFolder(std::string_view folder) const;
    const RankedSet* After(std::string_view previous) const;

    // The one copy of each text and folder; a node's string never moves, so
    // views of it last.
    std::unordered_set<std::string, Hash, std::equal_to<>> kept_;
    TextOf texts_;
    std::unordered_map<std::string_view, LineId> idOf_;
    RankedSet everywhere_;
    FolderSets byFolder_;
    AfterSets byPrevious_;  // by the previous line
    std::uint64_t runs_ = 0;
    mutable LastAnswer last_;
};

}  // namespace zu::suggest
