/*
 * Gives each distinct line an id, counts its runs in up to three ranked sets, and looks for a
 * suggestion in them from the narrowest to the widest. Add feeds the sets; Best answers from last_
 * where it can and otherwise runs Search, which tries BestIn on one set after another. Texts and
 * folders are stored once in kept_, and the tables hold views of them, so a key has to come from
 * Keep and not from the caller's string.
 */
#include "suggest/SuggestionIndex.hpp"

#include <algorithm>

namespace zu::suggest {

bool SuggestionIndex::Refused::Holds(LineId id) const {
    return std::find(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(size), id) != ids.begin() + static_cast<std::ptrdiff_t>(size);
}

std::string_view SuggestionIndex::Keep(std::string_view text) {
    auto found = kept_.find(text);
    if (found == kept_.end()) found = kept_.emplace(text).first;
    return *found;
}

LineId SuggestionIndex::IdOf(std::string_view text) {
    auto found = idOf_.find(text);
    if (found != idOf_.end()) return found->second;
    const std::string_view kept = Keep(text);
    // An id is the line's index in texts_, so it must be taken before the push_back.
    const LineId id = static_cast<LineId>(texts_.size());
    texts_.push_back(kept);
    idOf_.emplace(kept, id);
    return id;
}

void SuggestionIndex::Add(const HistoryEntry& entry) {
    if (entry.text.empty() || entry.count == 0) return;
    const auto after = idOf_.find(entry.previous);  // before IdOf, which may rehash the table
    // An empty previous is never found, since empty lines are not added.
    const std::optional<LineId> previous = after == idOf_.end() ? std::nullopt : std::optional(after->second);
    const LineId id = IdOf(entry.text);
    // The same number goes into each set; with equal count and time, the line added later ranks
    // higher.
    const std::uint64_t order = ++runs_;
    everywhere_.Count(id, entry.count, entry.time, order, texts_);
    if (!entry.folder.empty()) byFolder_[Keep(entry.folder)].Count(id, entry.count, entry.time, order, texts_);
    if (previous) byPrevious_[*previous].Count(id, entry.count, entry.time, order, texts_);
    Refresh();
}

// Ends the life of every view Best has returned.
void SuggestionIndex::Clear() { *this = SuggestionIndex(); }

const RankedSet* SuggestionIndex::InFolder(std::string_view folder) const {
    const auto found = byFolder_.find(folder);
    return found == byFolder_.end() ? nullptr : &found->second;
}

const RankedSet* SuggestionIndex::After(std::string_view previous) const {
    const auto line = idOf_.find(previous);
    if (line == idOf_.end()) return nullptr;
    const auto found = byPrevious_.find(line->second);
    return found == byPrevious_.end() ? nullptr : &found->second;
}

std::optional<LineId> SuggestionIndex::BestIn(const RankedSet* set, std::string_view prefix, const LineCheck& check,
                                              Refused& refused) const {
    if (set == nullptr) return std::nullopt;
    RankedSet::Walk walk = set->Lines(prefix, texts_);
    while (const std::optional<LineId> id = walk.Next()) {
        // Each line of the walk starts with prefix, so equal length means the same line, with
        // nothing left to suggest. Skipped lines still use up the walk's limit.
        if (texts_[*id].size() == prefix.size() || refused.Holds(*id)) continue;
        if (!check || check(texts_[*id])) return id;
        // Three sets of at most MostWalked lines each fit in ids, so the check runs at most once
        // per line in a search.
        if (refused.size < refused.ids.size()) refused.ids[refused.size++] = *id;
    }
    return std::nullopt;
}

std::optional<LineId> SuggestionIndex::Search(std::string_view prefix, std::string_view folder,
                                              std::string_view previous, const LineCheck& check) const {
    Refused refused;
    // The first set with a usable line wins, whatever the counts: a line run once in this folder
    // comes before one run 50 times elsewhere.
    for (const RankedSet* set : {InFolder(folder), After(previous), &everywhere_})
        if (std::optional<LineId> id = BestIn(set, prefix, check, refused)) return id;
    return std::nullopt;
}

bool SuggestionIndex::StillFits(std::string_view prefix, std::string_view folder, std::string_view previous) const {
    if (!last_.searched || folder != last_.folder || previous != last_.previous || !prefix.starts_with(last_.prefix))
        return false;
    if (!last_.line) return true;  // nothing started with less of it
    // A longer prefix only narrows the choice, so a best line that still matches is still the
    // best. After "git s" gave "git status", "git st" keeps it, while "git sh" or the full "git
    // status" searches again.
    const std::string_view text = texts_[*last_.line];
    return text.size() > prefix.size() && text.starts_with(prefix);
}

std::optional<std::string_view> SuggestionIndex::Best(std::string_view prefix, std::string_view folder,
                                                      std::string_view previous, const LineCheck& check) const {
    if (!StillFits(prefix, folder, previous)) {
        last_.line = Search(prefix, folder, previous, check);
        last_.searched = true;
        // Set only by a search, not as the prefix grows, so deleting back to this prefix still
        // needs no new one. The check is not remembered: a caller that changes it must call
        // Refresh.
        last_.prefix = prefix;
        last_.folder = folder;
        last_.previous = previous;
    }
    if (!last_.line) return std::nullopt;
    return texts_[*last_.line];
}

}  // namespace zu::suggest
