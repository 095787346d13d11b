#pragma once
// Where zu's messages go: the meta-commands' output and the dictionary's
// reports. The PC's teletype Console is one; the shell host gathers them as
// bytes for the user's terminal.
#include <cstdint>
#include <string_view>

#include "text/BoundedString.hpp"

namespace zu {

class MessageSink {
public:
    // Code page 437 bytes; line ends are "\n\r".
    virtual void WriteChar(std::uint8_t character) = 0;
    virtual void WriteText(std::string_view text) = 0;
    // Text as the program's standard output, which reports at start-up use.
    virtual void WriteOutput(std::string_view text) = 0;

protected:
    MessageSink() = default;
    MessageSink(const MessageSink&) = default;
    MessageSink& operator=(const MessageSink&) = default;
    ~MessageSink() = default;
};

inline void WriteChar(MessageSink& sink, std::uint8_t character) { sink.WriteChar(character); }
inline void WriteText(MessageSink& sink, std::string_view text) { sink.WriteText(text); }
template <std::size_t N>
void WriteText(MessageSink& sink, const BoundedString<N>& text) {
    sink.WriteText(text.View());
}

}  // namespace zu
