#pragma once
// A set of history lines, each with its rank in one context (everywhere, a
// folder, after a command), that gives the lines starting with a prefix best
// first. A large set keeps its lines in the order of their texts with a tree
// of the best rank over each span of them, so each answer costs the
// logarithm of the set's size, however many lines share the prefix; a small
// one (most sets of a folder or of a previous command) is looked through.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zu::suggest {

using LineId = std::uint32_t;

// How often, then how recently a line ran; order (of the runs as they were
// counted) breaks ties of time.
struct Rank {
    std::uint32_t count = 0;
    std::int64_t time = 0;
    std::uint64_t order = 0;
    auto operator<=>(const Rank&) const = default;
};

// The texts of the lines, by id: the one copy every set refers to.
using TextOf = std::vector<std::string_view>;

class RankedSet {
public:
    // The most lines one walk offers: a history full of lines that no longer
    // run costs no more than this per key.
    static constexpr std::size_t MostWalked = 32;
    // Sets up to this size are looked through line by line.
    static constexpr std::size_t SmallSet = 16;

    // A run of the line: its count grows by runs, time and order become these.
    void Count(LineId id, std::uint32_t runs, std::int64_t time, std::uint64_t order, const TextOf& texts);
    std::size_t Size() const { return members_.size(); }

    // The lines starting with a prefix, best first.
    class Walk {
    public:
        std::optional<LineId> Next();

    private:
        friend class RankedSet;
        struct Span {
            std::uint32_t from, to, best;  // positions in text order: [from, to), best within
        };
        void Push(std::uint32_t from, std::uint32_t to);

        const RankedSet* set_ = nullptr;
        bool small_ = false;
        // A small set's lines that fit, best first; a large one's spans, as a heap.
        std::array<std::uint32_t, SmallSet> slots_{};
        std::array<Span, MostWalked + 1> heap_{};
        std::size_t size_ = 0;
        std::size_t walked_ = 0;
    };
    Walk Lines(std::string_view prefix, const TextOf& texts) const;

private:
    struct Member {
        LineId id;
        Rank rank;
    };
    // What a large set keeps beside its members, derived from them: a line
    // that comes into a sorted set is put in its place; lines that come
    // before the first walk are sorted at once.
    struct Ordered {
        std::unordered_map<LineId, std::uint32_t> slotOf;
        std::vector<std::uint32_t> byText;   // slots in the order of their texts
        std::vector<std::uint32_t> placeOf;  // slot -> its position in byText
        std::vector<std::uint32_t> tree;     // best slot of each node; leaves from `leaves` on
        std::size_t leaves = 0;
        bool unsorted = true;
    };

    std::uint32_t SlotOf(LineId id);
    void WalkSmall(Walk& walk, std::string_view prefix, const TextOf& texts) const;
    void WalkLarge(Walk& walk, std::string_view prefix, const TextOf& texts) const;
    void Sort(const TextOf& texts) const;
    void Place(std::uint32_t slot, const TextOf& texts);
    void Renumber(std::size_t from) const;
    void BuildTree() const;
    void Raise(std::uint32_t slot) const;
    bool Better(std::uint32_t slot, std::uint32_t than) const;
    std::uint32_t BestBetween(std::uint32_t from, std::uint32_t to) const;

    std::vector<Member> members_;  // in the order they came
    mutable std::unique_ptr<Ordered> ordered_;  // once the set is no longer small
};

}  // namespace zu::suggest
