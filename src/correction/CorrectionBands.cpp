/*
 * Turns what the alias table holds about a failed command word into a band, a suggested word and
 * the text that proposes it. AssessFailure finds the word's entry, divides its uses by epsilon,
 * maps the quotient to a band and fetches the linked word; a word that is not found keeps the Ask
 * band and an empty suggestion. The text functions only build messages, which the caller writes.
 * Assessing can change the table, since an entry without a usable link loses its uses.
 */
#include "correction/CorrectionBands.hpp"

#include <initializer_list>

namespace zu {

namespace {

constexpr double ThinkLimit = 0.35;   // up to and including
constexpr double SureLimit = 0.75;    // up to and including
constexpr double CertainLimit = 1.0;  // from here on nothing is asked

// Links count from 1, with 0 for none, so a link equal to the count still names an entry. One past
// the count is treated as no link, which keeps SuggestionFor from looking up an entry outside the
// table's count.
bool HasTarget(const AliasTable& table, const AliasEntry& entry) {
    return entry.link != 0 && entry.link <= table.count;
}

double MeasureCertainty(AliasTable& table, std::uint16_t position, std::uint8_t epsilon) {
    AliasEntry& entry = table.Entry(position);
    if (!HasTarget(table, entry)) {
        entry.uses = 0;
        return 0;
    }
    // Epsilon is never 0; should it ever be, it counts as 1.
    return static_cast<double>(entry.uses) / static_cast<double>(epsilon == 0 ? 1 : epsilon);
}

}  // namespace

Message Assemble(std::initializer_list<std::string_view> pieces) {
    Message message;
    for (std::string_view piece : pieces) message.Append(piece);
    return message;
}

Message AskText(std::string_view w, std::string_view reason) {
    return Assemble({"I don't understand \"", w, reason, "Please enter either the correct spelling, or\n\r",
                     "the command you really meant (without any parameters), and", "\n\r", "press [Enter]:"});
}

Message ProposalText(Band band, std::string_view s, std::string_view w) {
    switch (band) {
    case Band::Think:
        return Assemble({"I think you meant to say \"", s, "\" instead of \"", w, "\",\n\r",
                         "but I'm not sure.  If this is what you meant, ", "press [Enter], otherwise", "\n\r",
                         "enter the correct spelling, ", "or the command you really meant,\n\r", "and press [Enter]:"});
    case Band::Sure:
        return Assemble({"I'm sure you meant to say \"", s, "\" instead of \"", w, "\".\n\r",
                         "If this is what you meant, press [Enter], ", "otherwise enter\n\rthe correct spelling, ",
                         "or the command you really meant,\n\r", "and press [Enter]:"});
    // Assume lands here, but so would Ask or Silent, so a caller has to settle those two bands
    // first.
    default:
        return Assemble({"I assume you meant to say \"", s, "\" instead of \"", w, ".\"\n\r",
                         "If this is what you meant, press [Enter], ",
                         "otherwise enter\n\rthe command you really meant, ", "and press [Enter]:"});
    }
}

// Each test relies on the ones before it having failed. With epsilon 4, 1 use gives 0.25 and
// Think, 3 give 0.75 and still Sure, 4 give 1.0 and Silent. A linked word with no uses yet gives 0
// and so Ask.
Band BandOf(double certainty) {
    if (certainty <= 0) return Band::Ask;
    if (certainty <= ThinkLimit) return Band::Think;
    if (certainty <= SureLimit) return Band::Sure;
    if (certainty < CertainLimit) return Band::Assume;
    return Band::Silent;
}

Word SuggestionFor(const AliasTable& table, std::uint16_t position) {
    const AliasEntry& entry = table.Entry(position);
    return HasTarget(table, entry) ? table.Entry(entry.link).word : Word();
}

Assessment AssessFailure(AliasTable& table, const Word& failed, std::uint8_t epsilon) {
    FoundWord found = FindWord(table, failed);
    Assessment a;
    if (!found.found) return a;
    a.found = true;
    a.position = found.position;
    a.band = BandOf(MeasureCertainty(table, found.position, epsilon));
    a.suggestion = SuggestionFor(table, found.position);
    return a;
}

}  // namespace zu
