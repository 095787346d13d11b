#pragma once
// How sure zu is of a correction for a failed command word, from what the
// alias table has learnt: the band the dialog speaks in, the same in the
// virtual PC and in front of a shell.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "dictionary/AliasTable.hpp"
#include "text/BoundedString.hpp"

namespace zu {

enum class Band : std::uint8_t { Ask, Think, Sure, Assume, Silent };

// Up to 0.35 I think, up to 0.75 I'm sure, below 1 I assume, from 1 on silent.
Band BandOf(double certainty);

struct Assessment {
    Band band = Band::Ask;
    bool found = false;          // the word is in the table
    std::uint16_t position = 0;  // its entry, when found
    Word suggestion;             // the word its link names, as stored; empty without one
};

// Uses over epsilon for a word with a link. A word in the table without a
// link has its uses reset: they mean nothing without a target.
Assessment AssessFailure(AliasTable& table, const Word& failed, std::uint8_t epsilon);
// A message built whole before it is written; what passes 255 is lost.
Message Assemble(std::initializer_list<std::string_view> pieces);
// The question of the ask band, for a word of which nothing is known;
// reason closes the quoted word and says why it did not run.
Message AskText(std::string_view commandWord, std::string_view reason);
// The proposal of a band from I think to I assume, whose reply is then read.
Message ProposalText(Band band, std::string_view suggestion, std::string_view commandWord);
// The word the entry at position links to, as stored; empty without a link.
Word SuggestionFor(const AliasTable& table, std::uint16_t position);

}  // namespace zu
