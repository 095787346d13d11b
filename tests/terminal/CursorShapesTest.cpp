/*
 * Checks which cursor shape sequences are chosen for a terminal type, with its terminfo entry
 * loaded from the system.
 */
#include "terminal/CursorShapes.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "terminal/TerminfoEntry.hpp"

namespace zu::terminal {
namespace {

// The shapes are asked for between loading and releasing the entry, and what is returned must stay
// usable after the release. An entry that did not load is not released.
CursorShapes ShapesOf(const char* term) {
    int fd = open("/dev/null", O_WRONLY);
    bool loaded = LoadTerminfoEntry(term, fd);
    CursorShapes shapes = CursorShapes::ForTerminal(term);
    if (loaded) ReleaseTerminfoEntry();
    close(fd);
    return shapes;
}

TEST(CursorShapes, DecscusrOnlyWhereTheTerminalTakesIt) {
    CursorShapes xterm = ShapesOf("xterm-256color");
    EXPECT_EQ(xterm.line, "\x1b[4 q");
    EXPECT_EQ(xterm.block, "\x1b[2 q");
    EXPECT_EQ(xterm.restore, "\x1b[0 q");
    // The console's entry has no Ss, and the console shows DECSCUSR as text.
    CursorShapes console = ShapesOf("linux");
    EXPECT_TRUE(console.line.empty() && console.block.empty() && console.restore.empty());
}

}  // namespace
}  // namespace zu::terminal
