// A DOS program in zu on a real terminal (tmux): what it writes straight
// into video memory is drawn by the time it waits for a key.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "dos/DosPrograms.hpp"
#include "kit/TestMachine.hpp"
#include "kit/TmuxPane.hpp"

namespace zu::test {
namespace {

TEST(ZuTerminalProgramsTest, VideoMemoryWrittenStraightIsDrawnWhileTheProgramWaits) {
    const char* zu = std::getenv("ZU_BINARY");
    ASSERT_NE(zu, nullptr);
    ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0) << "tmux is needed (make deps)";
    TempFolder root;
    CopyDosPrograms(root.path);
    TmuxPane tmux(Quote(zu) + " --root " + Quote(root.path.string()));
    ASSERT_TRUE(tmux.Await("C:\\>")) << tmux.PaneText();
    tmux.Type("VIDWAIT");
    tmux.Keys("Enter");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // into the first wait
    tmux.Type("j");
    EXPECT_TRUE(tmux.Await("straight to the screen", std::chrono::milliseconds(3000))) << tmux.PaneText();
    tmux.Type("k");
    tmux.Type("EXIT");
    tmux.Keys("Enter");
}

}  // namespace
}  // namespace zu::test
