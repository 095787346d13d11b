#pragma once
// Serves each line-input request of the interpreter: failure check and
// correction, or the editing loop until Enter, then the line handed back.
#include "resident/Interception.hpp"
#include "resident/ZuState.hpp"

namespace zu {

RequestExit LineInputDriver(ZuState& zu);
// Writes line into the caller's buffer, cut to what the buffer takes.
RequestExit HandBackLine(ZuState& zu, const Line& line);
void AnalysePrompt(ZuState& zu, std::string_view prompt);

}  // namespace zu
