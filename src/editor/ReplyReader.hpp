#pragma once
// The plain line reader of the correction dialog: type, Backspace, Ctrl-X, Enter.
#include "editor/Console.hpp"
#include "text/BoundedString.hpp"

namespace zu {

enum class ReplyEnd { Enter, Escape };

// Empties reply, then reads keys until Enter or Esc, echoing at the cursor.
// Either ends the reply's row; Esc tells the caller the user gave up.
ReplyEnd ReadReply(Console& console, Message& reply);

}  // namespace zu
