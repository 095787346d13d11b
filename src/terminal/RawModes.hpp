#pragma once
// The user's terminal set to hand zu every key as typed.
#include <termios.h>

namespace zu::terminal {

// The modes with every byte read as typed, at once: no line editing, echo,
// signals from keys, flow control or carriage-return translation. What
// becomes of output is the caller's to say.
termios RawKeyModes(const termios& saved);

}  // namespace zu::terminal
