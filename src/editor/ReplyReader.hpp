#pragma once
// The plain line reader of the correction dialog: type, Backspace, Ctrl-X, Enter.
#include "editor/Console.hpp"
#include "text/BoundedString.hpp"

namespace zu {

// Empties reply, then reads keys until Enter, echoing at the cursor.
void ReadReply(Console& console, Message& reply);

}  // namespace zu
