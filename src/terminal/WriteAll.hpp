#pragma once
// Output to a terminal, a pty or a file that takes more than one write().
#include <string_view>

namespace zu::terminal {

// Writes every byte, again after a signal broke in; false when the
// descriptor takes no more.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zu::terminal
