#include "suggest/RankedSet.hpp"

#include <algorithm>

namespace zu::suggest {

namespace {
constexpr std::uint32_t NoSlot = UINT32_MAX;
}

void RankedSet::Count(LineId id, std::uint32_t runs, std::int64_t time, std::uint64_t order, const TextOf& texts) {
    auto [at, added] = slotOf_.try_emplace(id, static_cast<std::uint32_t>(members_.size()));
    if (added) members_.push_back({id, {}});
    Rank& rank = members_[at->second].rank;
    rank.count = runs > UINT32_MAX - rank.count ? UINT32_MAX : rank.count + runs;
    rank.time = std::max(rank.time, time);
    rank.order = std::max(rank.order, order);
    if (untidy_ || members_.size() == 1)
        untidy_ = true;
    else if (added)
        Place(at->second, texts);
    else
        Raise(at->second);
}

void RankedSet::Place(std::uint32_t slot, const TextOf& texts) {
    const std::string_view text = texts[members_[slot].id];
    const auto at = std::lower_bound(byText_.begin(), byText_.end(), text,
                                     [&](std::uint32_t other, std::string_view t) { return texts[members_[other].id] < t; });
    const std::size_t from = static_cast<std::size_t>(at - byText_.begin());
    byText_.insert(at, slot);
    Renumber(from);
    BuildTree();
}

void RankedSet::Renumber(std::size_t from) const {
    placeOf_.resize(members_.size());
    for (std::size_t place = from; place < byText_.size(); ++place) placeOf_[byText_[place]] = static_cast<std::uint32_t>(place);
}

void RankedSet::BuildTree() const {
    leaves_ = 1;
    while (leaves_ < byText_.size()) leaves_ *= 2;
    tree_.assign(2 * leaves_, NoSlot);
    std::copy(byText_.begin(), byText_.end(), tree_.begin() + static_cast<std::ptrdiff_t>(leaves_));
    for (std::size_t node = leaves_ - 1; node >= 1; --node)
        tree_[node] = Better(tree_[2 * node + 1], tree_[2 * node]) ? tree_[2 * node + 1] : tree_[2 * node];
}

bool RankedSet::Better(std::uint32_t slot, std::uint32_t than) const {
    if (slot == NoSlot) return false;
    return than == NoSlot || members_[than].rank < members_[slot].rank;
}

// A rank only grows, so the nodes above its leaf need only look at it.
void RankedSet::Raise(std::uint32_t slot) const {
    for (std::size_t node = (leaves_ + placeOf_[slot]) / 2; node >= 1; node /= 2) {
        if (tree_[node] == slot) continue;
        if (!Better(slot, tree_[node])) break;
        tree_[node] = slot;
    }
}

void RankedSet::Tidy(const TextOf& texts) const {
    if (!untidy_) return;
    byText_.resize(members_.size());
    for (std::uint32_t slot = 0; slot < members_.size(); ++slot) byText_[slot] = slot;
    std::sort(byText_.begin(), byText_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return texts[members_[a].id] < texts[members_[b].id]; });
    Renumber(0);
    BuildTree();
    untidy_ = false;
}

std::uint32_t RankedSet::BestBetween(std::uint32_t from, std::uint32_t to) const {
    std::uint32_t best = NoSlot;
    for (std::size_t low = leaves_ + from, high = leaves_ + to; low < high; low /= 2, high /= 2) {
        if (low & 1) {
            if (Better(tree_[low], best)) best = tree_[low];
            ++low;
        }
        if (high & 1) {
            --high;
            if (Better(tree_[high], best)) best = tree_[high];
        }
    }
    return best;
}

RankedSet::Walk RankedSet::Lines(std::string_view prefix, const TextOf& texts) const {
    Tidy(texts);
    const auto textAt = [&](std::uint32_t slot) { return texts[members_[slot].id]; };
    const auto first = std::lower_bound(byText_.begin(), byText_.end(), prefix,
                                        [&](std::uint32_t slot, std::string_view p) { return textAt(slot) < p; });
    const auto last = std::partition_point(first, byText_.end(),
                                           [&](std::uint32_t slot) { return textAt(slot).starts_with(prefix); });
    Walk walk;
    walk.set_ = this;
    walk.Push(static_cast<std::uint32_t>(first - byText_.begin()), static_cast<std::uint32_t>(last - byText_.begin()));
    return walk;
}

// The walk keeps spans of positions in a heap by the rank of their best
// line: taking the best splits its span in two, so one line taken is one
// span more, and MostWalked bounds the heap.
void RankedSet::Walk::Push(std::uint32_t from, std::uint32_t to) {
    if (from >= to || size_ == heap_.size()) return;
    const std::uint32_t best = set_->placeOf_[set_->BestBetween(from, to)];
    heap_[size_++] = {from, to, best};
    const auto below = [this](const Span& a, const Span& b) {
        return set_->Better(set_->byText_[b.best], set_->byText_[a.best]);
    };
    std::push_heap(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(size_), below);
}

std::optional<LineId> RankedSet::Walk::Next() {
    if (size_ == 0 || walked_ == MostWalked) return std::nullopt;
    const auto below = [this](const Span& a, const Span& b) {
        return set_->Better(set_->byText_[b.best], set_->byText_[a.best]);
    };
    std::pop_heap(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(size_), below);
    const Span top = heap_[--size_];
    ++walked_;
    Push(top.from, top.best);
    Push(top.best + 1, top.to);
    return set_->members_[set_->byText_[top.best]].id;
}

}  // namespace zu::suggest
