#pragma once
// Where in the bytes for libvterm its parser reads printable ASCII as text
// that prints as the bytes themselves, one column each: the character set
// shifted in holds US ASCII, no single shift waits, insert mode and left and
// right margins are off and no row was made double width. The model writes
// the middle of such a run into its grid itself and has libvterm only move
// its cursor there: libvterm's text path, which takes each character through
// its decoder and its table of widths, was most of the model's time.
//
// A second VTerm, of which only the parser is used, reads the same bytes as
// the one that draws, so a run is text exactly where libvterm reads text
// (not a parameter, not part of a title or a device string). Modes are
// followed from its sequences; anything not known for sure counts as not
// plain (libvterm keeps modes past DECSTR, reads only the first parameter
// of SM and RM, and keeps a set designated with a final it does not know).
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "screen/OwnedVterm.hpp"

namespace zu::screen {

struct TextRun {
    std::size_t offset;
    std::size_t length;
    bool plain;  // prints as the bytes themselves
    // Right after characters beyond ASCII: libvterm decodes the rest of a
    // write as UTF-8 when its text starts with those, so this run, read in
    // the same write, would bypass the character set in GL (a line-drawing
    // set, say) that it meets when the write starts with it.
    bool cutBefore;
};

class TextRunFinder {
public:
    TextRunFinder();
    ~TextRunFinder();
    TextRunFinder(const TextRunFinder&) = delete;  // libvterm's callbacks hold its address
    TextRunFinder& operator=(const TextRunFinder&) = delete;

    // Reads bytes, which go to the drawing VTerm in the same order, and
    // returns the runs of printable ASCII that libvterm reads as text, in
    // order. Valid until the next call.
    const std::vector<TextRun>& Find(std::string_view bytes);
    // Text goes where its bytes say, a line feed on the last row scrolls the
    // whole screen of that many rows up, and neither changes any mode: the
    // runs are plain and no scrolling region is set.
    bool WholeScreenScrolls(int rows) const;

private:
    friend struct TextRunFinderCallbacks;

    bool Plain() const { return asciiSets_[shifted_] && !singleShift_ && !insert_ && !margins_ && !doubleWidth_; }
    void Reset();

    OwnedVterm parser_;
    const char* start_ = nullptr;           // of the bytes being read
    const char* beyondAsciiEnd_ = nullptr;  // where the last text beyond ASCII ended
    std::vector<TextRun> runs_;
    std::array<bool, 4> asciiSets_{};  // G0..G3 hold US ASCII for sure
    int shifted_ = 0;                  // the set in GL
    bool singleShift_ = false;         // SS2 or SS3 waits for the next character
    bool insert_ = false;              // insert mode may be on
    bool margins_ = false;             // left and right margins may be on
    bool doubleWidth_ = false;         // a row may be double width
    // The last DECSTBM's rows, 1-based; 0 where a number was left out.
    long regionTop_ = 0;
    long regionBottom_ = 0;
};

}  // namespace zu::screen
