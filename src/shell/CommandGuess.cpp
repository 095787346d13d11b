#include "shell/CommandGuess.hpp"

#include <algorithm>

namespace zu::shell {

namespace {
// Names whose lengths differ by more than this are never near enough.
std::size_t LengthGap(std::string_view a, std::string_view b) {
    return a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
}
}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
    const std::size_t columns = b.size() + 1;
    // Three rows of the table: two back (for swaps), the last and this one.
    std::vector<std::size_t> twoBack(columns), last(columns), row(columns);
    for (std::size_t j = 0; j < columns; ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j < columns; ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
        }
        std::swap(twoBack, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::optional<std::string> GuessCommand(std::string_view word, const std::vector<std::string>& known) {
    std::optional<std::string> best;
    std::size_t bestDistance = FarthestGuess + 1;
    bool tied = false;
    for (const std::string& name : known) {
        if (name == word) return std::nullopt;  // known after all: nothing to guess
        if (LengthGap(name, word) > FarthestGuess) continue;
        std::size_t distance = EditDistance(word, name);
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
