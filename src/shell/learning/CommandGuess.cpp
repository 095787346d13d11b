#include "shell/learning/CommandGuess.hpp"

#include <algorithm>
#include <array>

namespace zu::shell {

namespace {
constexpr std::size_t NoLimit = static_cast<std::size_t>(-1) - 1;
// Names up to this long (nearly all) keep the table on the stack: a guess
// compares the word with every command the shell knows, thousands of them.
constexpr std::size_t ColumnsOnStack = 64;

// Names whose lengths differ by more than this are never near enough.
std::size_t LengthGap(std::string_view a, std::string_view b) {
    return a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
}

// The distance when it is at most limit, else limit + 1: once two rows in a
// row are past the limit, no later row comes back under it (a cell draws on
// the row above, or on the one two above plus a swap).
std::size_t DistanceUpTo(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t columns = b.size() + 1;
    std::array<std::size_t, 3 * ColumnsOnStack> onStack;
    std::vector<std::size_t> onHeap;
    std::size_t* cells = onStack.data();
    if (columns > ColumnsOnStack) {
        onHeap.resize(3 * columns);
        cells = onHeap.data();
    }
    // Three rows of the table: two back (for swaps), the last and this one.
    std::size_t* twoBack = cells;
    std::size_t* last = cells + columns;
    std::size_t* row = cells + 2 * columns;
    for (std::size_t j = 0; j < columns; ++j) last[j] = j;
    std::size_t lastLeast = 0;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        std::size_t least = i;
        for (std::size_t j = 1; j < columns; ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
            least = std::min(least, row[j]);
        }
        if (least > limit && lastLeast > limit) return limit + 1;
        lastLeast = least;
        std::size_t* oldest = twoBack;
        twoBack = last;
        last = row;
        row = oldest;
    }
    return std::min(last[b.size()], limit + 1);
}

// How many letters two words do not have in common, counted with their
// repeats: an edit changes it by two at most (a swap not at all), so words
// that far apart are more than half of it away.
class LettersOf {
public:
    static constexpr std::size_t MostCounted = 255;
    explicit LettersOf(std::string_view word) : size_(word.size()) {
        for (unsigned char c : word) ++counts_[c];
    }
    std::size_t ApartFrom(std::string_view other) const {
        if (size_ > MostCounted) return 0;  // a count could have overflowed: no telling
        std::array<unsigned char, 256> left = counts_;
        std::size_t shared = 0;
        for (unsigned char c : other)
            if (left[c] > 0) {
                --left[c];
                ++shared;
            }
        return size_ + other.size() - 2 * shared;
    }

private:
    std::array<unsigned char, 256> counts_{};
    std::size_t size_;
};
}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) { return DistanceUpTo(a, b, NoLimit); }

std::optional<std::string> GuessCommand(std::string_view word, const std::vector<std::string>& known) {
    std::optional<std::string> best;
    std::size_t bestDistance = FarthestGuess + 1;
    bool tied = false;
    const LettersOf letters(word);
    for (const std::string& name : known) {
        if (name == word) return std::nullopt;  // known after all: nothing to guess
        if (LengthGap(name, word) > FarthestGuess) continue;
        // Anything beyond the farthest guess is as good as no guess at all.
        const std::size_t limit = std::min(bestDistance, FarthestGuess);
        if (letters.ApartFrom(name) > 2 * limit) continue;
        std::size_t distance = DistanceUpTo(word, name, limit);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
            tied = false;
        } else if (distance == bestDistance) {
            tied = true;
        }
    }
    if (!best || tied) return std::nullopt;
    return best;
}

}  // namespace zu::shell
