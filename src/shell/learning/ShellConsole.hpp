#pragma once
// The MessageSink of zu's messages in front of a shell: what the meta-commands
// and the dictionary's reports write is gathered as bytes for the user's
// terminal (and the screen model), which the session shows in one piece.
// The double line of the listings' headers (code page 437's 205) becomes
// its Unicode character; control bytes other than line ends are shown as
// ^X; every other byte goes on as it is, since words may be UTF-8.
#include <string>

#include "editor/MessageSink.hpp"

namespace zu::shell {

class ShellConsole final : public MessageSink {
public:
    void WriteChar(std::uint8_t character) override;
    void WriteText(std::string_view text) override;
    void WriteOutput(std::string_view text) override { WriteText(text); }

    // What was written since the last call.
    std::string Take();

private:
    std::string out_;
};

}  // namespace zu::shell
