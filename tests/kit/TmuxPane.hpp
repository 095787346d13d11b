#pragma once
// A program in a real terminal: one 80x25 pane of a tmux server on a private
// socket, typed at with send-keys and read back with capture-pane.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::test {

// The text in single quotes for sh.
std::string Quote(std::string_view text);
// Runs a shell command and returns its standard output.
std::string Capture(const std::string& command);
// The text's lines, trailing blanks cut.
std::vector<std::string> Lines(const std::string& text);

class TmuxPane {
public:
    // The command runs in a UTF-8 locale with tmux's TERM; pipeTo: a file
    // that gets all the pane's output, from the command's first byte on.
    explicit TmuxPane(const std::string& command, const std::string& pipeTo = "");
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string Run(const std::string& arguments) const;
    void Keys(const std::string& arguments) const { Run("send-keys -t zu " + arguments); }
    void Type(const std::string& text) const { Run("send-keys -t zu -l " + Quote(text)); }
    std::vector<std::string> Pane() const { return Lines(Run("capture-pane -p -t zu")); }
    std::string PaneText() const;
    // The format expanded by tmux for the pane, as "#{cursor_x}".
    std::string Show(const std::string& format) const;
    // Waits until the pane shows the text somewhere.
    bool Await(std::string_view text, std::chrono::milliseconds limit = std::chrono::milliseconds(15000)) const;
    // Waits until the pane's rows are as the test wants them.
    bool AwaitRows(const std::function<bool(const std::vector<std::string>&)>& wanted,
                   std::chrono::milliseconds limit) const;

private:
    std::string socket_;
};

}  // namespace zu::test
