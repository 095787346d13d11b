#pragma once
// The machine run from a key script with no terminal: keys come from the
// script whenever the guest wants one, and the run ends when they run out.
// What is left on the screen is then reported as text.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/Face.hpp"
#include "machine/KeyQueue.hpp"
#include "machine/Machine.hpp"

namespace zu::machine {

// Where keys come from one at a time; none when the script has ended.
using KeyFeed = std::function<std::optional<Key>()>;

class HeadlessFace final : public Face {
public:
    explicit HeadlessFace(std::vector<Key> keys) : keys_(std::move(keys)) {}
    // Keys drawn from the feed as the guest wants them, for scripts too long to hold.
    explicit HeadlessFace(KeyFeed feed) : feed_(std::move(feed)) {}

    bool WaitForKey(KeyQueue& keys) override { return HandOver(keys); }
    // One key for each poll that finds the queue empty, so that a polling
    // loop sees the script's keys one at a time and never spins.
    bool PollKey(KeyQueue& keys, unsigned) override { return HandOver(keys); }
    // A script's Ctrl-C or Ctrl-Break is typed, as any key, when the guest
    // wants a key; or else once the guest has gone on for a while without
    // wanting one (BreakPatience looks for a break), so that an endless
    // loop is stopped and a command that ends by itself is not.
    void CheckForBreak(KeyQueue& keys) override;
    static constexpr unsigned BreakPatience = 256;

    // Of a face made from a list of keys.
    std::size_t KeysLeft() const { return keys_.size() - next_ + (lookahead_ ? 1 : 0); }

private:
    bool HandOver(KeyQueue& keys);
    std::optional<Key> Next();

    KeyFeed feed_;
    std::optional<Key> lookahead_;  // drawn from the feed by a look for a break
    unsigned looks_ = 0;            // looks for a break since a key was handed over
    std::vector<Key> keys_;
    std::size_t next_ = 0;
};

// Screen row (from 1) in UTF-8 as it shows, trailing spaces removed.
std::string ScreenRowText(const Video& video, std::uint8_t row);
// A line the interpreter received, for a report line: quotes and backslashes
// escaped, bytes outside 32 to 126 as \xHH.
std::string EscapeInputText(std::string_view text);

struct HeadlessRun {
    RunResult result;
    std::vector<std::string> inputs;  // the interpreter's answered line requests, oldest first
};

// Runs the program with the script's keys and records the interpreter's input.
HeadlessRun RunHeadless(Machine& machine, std::string_view program, std::string_view commandTail,
                        std::vector<Key> keys);
// The same with the face given, each input line handed to onInput as the
// interpreter gets it, so that a run of any length keeps none of them.
RunResult RunHeadless(Machine& machine, std::string_view program, std::string_view commandTail, HeadlessFace& face,
                      std::function<void(std::string_view)> onInput);

// The 25 screen rows, the "-- input" lines, the cursor line and the end state.
std::string HeadlessReport(const Video& video, const HeadlessRun& run);
// The report's three parts: the rows, one "-- input" line, and the cursor and end lines.
std::string HeadlessScreenRows(const Video& video);
std::string HeadlessInputLine(std::string_view line);
std::string HeadlessEnd(const Video& video, const RunResult& result);
// The exit status for the run: the program's exit code, or 0 when the keys ran out first.
int HeadlessExitStatus(const RunResult& result);

}  // namespace zu::machine
