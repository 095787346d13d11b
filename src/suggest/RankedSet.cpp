/*
 * Keeps the ranked lines and answers prefix queries, by an insertion sort in a small set and by a
 * tree of best ranks in a large one. Count is the way in: the seventeenth line makes it allocate
 * the side tables, which stay unsorted until the first walk; after that each Count keeps them in
 * step. Lines starts a walk and Next hands out one line per call. Slots index members_ and stay
 * fixed, since no member is removed, while positions index byText and shift when a line is placed;
 * placeOf turns a slot into its position.
 */
#include "suggest/RankedSet.hpp"

#include <algorithm>

namespace zu::suggest {

namespace {
// Means "not found" and also fills the unused leaves of the tree; Better ranks it below every real
// slot.
constexpr std::uint32_t NoSlot = UINT32_MAX;
}

std::uint32_t RankedSet::SlotOf(LineId id) {
    if (ordered_) {
        const auto found = ordered_->slotOf.find(id);
        return found == ordered_->slotOf.end() ? NoSlot : found->second;
    }
    for (std::uint32_t slot = 0; slot < members_.size(); ++slot)
        if (members_[slot].id == id) return slot;
    return NoSlot;
}

void RankedSet::Count(LineId id, std::uint32_t runs, std::int64_t time, std::uint64_t order, const TextOf& texts) {
    std::uint32_t slot = SlotOf(id);
    const bool added = slot == NoSlot;
    if (added) {
        slot = static_cast<std::uint32_t>(members_.size());
        members_.push_back({id, {}});
    }
    // Taken only after the push_back above, which may move the members.
    Rank& rank = members_[slot].rank;
    // Stops at the maximum instead of wrapping: with a count 2 below UINT32_MAX, 5 runs exceed the
    // 2 left and give UINT32_MAX. A wrapped count would lower the rank, and Raise relies on ranks
    // only growing.
    rank.count = runs > UINT32_MAX - rank.count ? UINT32_MAX : rank.count + runs;
    // An older time or order leaves the rank as it is, for the same reason.
    rank.time = std::max(rank.time, time);
    rank.order = std::max(rank.order, order);
    if (members_.size() <= SmallSet) return;
    if (!ordered_) {
        ordered_ = std::make_unique<Ordered>();
        // Takes in the line just added too, so the branch below is only for tables that already
        // existed.
        for (std::uint32_t s = 0; s < members_.size(); ++s) ordered_->slotOf.emplace(members_[s].id, s);
    } else if (added) {
        ordered_->slotOf.emplace(id, slot);
    }
    // Before the first walk there is no order to maintain: Sort will read all members at once,
    // which spares a load of many lines an insertion and a new tree for each.
    if (ordered_->unsorted) return;
    if (added)
        Place(slot, texts);
    else
        Raise(slot);
}

// Strict, so a slot is never better than itself or than one of equal rank.
bool RankedSet::Better(std::uint32_t slot, std::uint32_t than) const {
    if (slot == NoSlot) return false;
    return than == NoSlot || members_[than].rank < members_[slot].rank;
}

// A rank only grows, so the nodes above its leaf need only look at it.
void RankedSet::Raise(std::uint32_t slot) const {
    std::vector<std::uint32_t>& tree = ordered_->tree;
    for (std::size_t node = (ordered_->leaves + ordered_->placeOf[slot]) / 2; node >= 1; node /= 2) {
        // Already the best here, yet a node further up may hold a line that this one has now
        // overtaken.
        if (tree[node] == slot) continue;
        // The nodes above hold something at least as good as this node's best, so none of them can
        // change either.
        if (!Better(slot, tree[node])) break;
        tree[node] = slot;
    }
}

void RankedSet::Place(std::uint32_t slot, const TextOf& texts) {
    std::vector<std::uint32_t>& byText = ordered_->byText;
    const std::string_view text = texts[members_[slot].id];
    const auto at = std::lower_bound(byText.begin(), byText.end(), text,
                                     [&](std::uint32_t other, std::string_view t) { return texts[members_[other].id] < t; });
    const std::size_t from = static_cast<std::size_t>(at - byText.begin());
    byText.insert(at, slot);
    // The lines from the insertion point on moved up by one; those before it keep their positions.
    Renumber(from);
    BuildTree();
}

void RankedSet::Renumber(std::size_t from) const {
    ordered_->placeOf.resize(members_.size());
    for (std::size_t place = from; place < ordered_->byText.size(); ++place)
        ordered_->placeOf[ordered_->byText[place]] = static_cast<std::uint32_t>(place);
}

void RankedSet::BuildTree() const {
    std::size_t& leaves = ordered_->leaves;
    std::vector<std::uint32_t>& tree = ordered_->tree;
    leaves = 1;
    while (leaves < ordered_->byText.size()) leaves *= 2;
    // Node 1 is the root, the children of node n are 2n and 2n + 1, and node 0 is unused. With 17
    // lines there are 32 leaves and 64 entries, the last 15 leaves staying NoSlot.
    tree.assign(2 * leaves, NoSlot);
    std::copy(ordered_->byText.begin(), ordered_->byText.end(), tree.begin() + static_cast<std::ptrdiff_t>(leaves));
    // Runs from the last inner node down to the root, so both children are filled before their
    // parent compares them.
    for (std::size_t node = leaves - 1; node >= 1; --node)
        tree[node] = Better(tree[2 * node + 1], tree[2 * node]) ? tree[2 * node + 1] : tree[2 * node];
}

// Reached from a const walk, and so writes through the mutable ordered_. Renumber and BuildTree
// read byText and must follow the sort.
void RankedSet::Sort(const TextOf& texts) const {
    std::vector<std::uint32_t>& byText = ordered_->byText;
    byText.resize(members_.size());
    for (std::uint32_t slot = 0; slot < members_.size(); ++slot) byText[slot] = slot;
    std::sort(byText.begin(), byText.end(),
              [&](std::uint32_t a, std::uint32_t b) { return texts[members_[a].id] < texts[members_[b].id]; });
    Renumber(0);
    BuildTree();
    ordered_->unsorted = false;
}

std::uint32_t RankedSet::BestBetween(std::uint32_t from, std::uint32_t to) const {
    const std::vector<std::uint32_t>& tree = ordered_->tree;
    std::uint32_t best = NoSlot;
    // Climbs from both ends of [from, to), taking a node whole when its parent would reach outside
    // the range. With 32 leaves, positions 3 to 6 start as nodes 35 and 38: 35 is taken alone,
    // then node 18 covers positions 4 and 5, and the ends meet.
    for (std::size_t low = ordered_->leaves + from, high = ordered_->leaves + to; low < high; low /= 2, high /= 2) {
        if (low & 1) {
            if (Better(tree[low], best)) best = tree[low];
            ++low;
        }
        if (high & 1) {
            --high;
            if (Better(tree[high], best)) best = tree[high];
        }
    }
    return best;
}

// The walk points back at this set and holds slots or positions, so the set must stay in place and
// take no Count until the walk is done.
RankedSet::Walk RankedSet::Lines(std::string_view prefix, const TextOf& texts) const {
    Walk walk;
    walk.set_ = this;
    if (ordered_)
        WalkLarge(walk, prefix, texts);
    else
        WalkSmall(walk, prefix, texts);
    return walk;
}

void RankedSet::WalkSmall(Walk& walk, std::string_view prefix, const TextOf& texts) const {
    walk.small_ = true;
    for (std::uint32_t slot = 0; slot < members_.size(); ++slot) {
        if (!texts[members_[slot].id].starts_with(prefix)) continue;
        // Insertion sort, best first. slots_ cannot overflow, because a set without ordered_ has
        // at most SmallSet members.
        std::size_t at = walk.size_++;
        for (; at > 0 && Better(slot, walk.slots_[at - 1]); --at) walk.slots_[at] = walk.slots_[at - 1];
        walk.slots_[at] = slot;
    }
}

void RankedSet::WalkLarge(Walk& walk, std::string_view prefix, const TextOf& texts) const {
    if (ordered_->unsorted) Sort(texts);
    const std::vector<std::uint32_t>& byText = ordered_->byText;
    const auto textAt = [&](std::uint32_t slot) { return texts[members_[slot].id]; };
    const auto first = std::lower_bound(byText.begin(), byText.end(), prefix,
                                        [&](std::uint32_t slot, std::string_view p) { return textAt(slot) < p; });
    // Texts sharing a prefix stand together in text order, starting at the first text not less
    // than it, so a binary search finds their end as well. An empty prefix gives the whole set.
    const auto last = std::partition_point(first, byText.end(),
                                           [&](std::uint32_t slot) { return textAt(slot).starts_with(prefix); });
    walk.Push(static_cast<std::uint32_t>(first - byText.begin()), static_cast<std::uint32_t>(last - byText.begin()));
}

// A large set's walk keeps spans of positions in a heap by the rank of
// their best line: taking the best splits its span in two, so one line
// taken is one span more, and MostWalked bounds the heap.
void RankedSet::Walk::Push(std::uint32_t from, std::uint32_t to) {
    // An empty span has no best line, and placeOf must not be indexed with NoSlot.
    if (from >= to || size_ == heap_.size()) return;
    const std::uint32_t best = set_->ordered_->placeOf[set_->BestBetween(from, to)];
    heap_[size_++] = {from, to, best};
    const auto below = [this](const Span& a, const Span& b) {
        return set_->Better(set_->ordered_->byText[b.best], set_->ordered_->byText[a.best]);
    };
    std::push_heap(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(size_), below);
}

std::optional<LineId> RankedSet::Walk::Next() {
    if (walked_ == MostWalked || (small_ ? walked_ == size_ : size_ == 0)) return std::nullopt;
    if (small_) return set_->members_[slots_[walked_++]].id;
    // Has to be the same order as in Push, or the heap breaks; the best line's span is at the
    // front.
    const auto below = [this](const Span& a, const Span& b) {
        return set_->Better(set_->ordered_->byText[b.best], set_->ordered_->byText[a.best]);
    };
    std::pop_heap(heap_.begin(), heap_.begin() + static_cast<std::ptrdiff_t>(size_), below);
    const Span top = heap_[--size_];
    ++walked_;
    // The taken position is left out of both halves, so no line comes twice: [0, 5) with its best
    // at 2 leaves [0, 2) and [3, 5).
    Push(top.from, top.best);
    Push(top.best + 1, top.to);
    return set_->members_[set_->ordered_->byText[top.best]].id;
}

}  // namespace zu::suggest
