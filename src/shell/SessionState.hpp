#pragma once
// What a session does with keys and output, as one value. The transitions
// are the table below; PtySession::Enter is the only way to take one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace zu::shell {

enum class SessionState : std::uint8_t {
    PassingThrough,  // no line of zu's: keys go as the slave's mode says (raw, held, or starting a line)
    Plain,           // Ctrl-\: keys go to the program as typed until its next prompt
    Editing,         // zu edits a line
    Searching,       // Ctrl-R: the search's label stands for the prompt
    Completing,      // Tab found many matches: asked whether to list them
    InDialog,        // the line edited is a reply to the correction dialog
    Hidden,          // output came while editing: prompt and line erased until it is quiet
};

inline constexpr std::size_t SessionStateCount = 7;

namespace sessionstate {
using S = SessionState;
constexpr std::size_t Index(S s) { return static_cast<std::size_t>(s); }
constexpr std::uint8_t Bit(S s) { return static_cast<std::uint8_t>(1u << Index(s)); }
constexpr std::uint8_t Bits(std::initializer_list<S> states) {
    std::uint8_t bits = 0;
    for (S s : states) bits = static_cast<std::uint8_t>(bits | Bit(s));
    return bits;
}
// For each state, the states that may follow it.
inline constexpr std::array<std::uint8_t, SessionStateCount> Next{
    /* PassingThrough */ Bits({S::Editing, S::Plain}),
    /* Plain          */ Bits({S::Editing}),
    /* Editing        */ Bits({S::PassingThrough, S::Searching, S::Completing, S::InDialog, S::Hidden}),
    /* Searching      */ Bits({S::PassingThrough, S::Editing, S::Hidden}),
    /* Completing     */ Bits({S::PassingThrough, S::Editing, S::Hidden}),
    /* InDialog       */ Bits({S::PassingThrough, S::Editing, S::Hidden}),
    /* Hidden         */ Bits({S::Editing, S::Searching, S::InDialog}),
};
}  // namespace sessionstate

constexpr bool MayFollow(SessionState from, SessionState to) {
    return (sessionstate::Next[sessionstate::Index(from)] & sessionstate::Bit(to)) != 0;
}

// A line of zu's is on the screen, or hidden under output for now: every
// state from Editing on.
constexpr bool EditsLine(SessionState s) { return s >= SessionState::Editing; }
static_assert(!EditsLine(SessionState::PassingThrough) && !EditsLine(SessionState::Plain) &&
              EditsLine(SessionState::Hidden));

}  // namespace zu::shell
