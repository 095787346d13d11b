#pragma once
// The two shared declarations the line editor builds on. Their owners are
// other folders; until those land here, the same declarations stand in.
#include <cstdint>

#if __has_include("editor/EditCommand.hpp")
#include "editor/EditCommand.hpp"
#else
namespace zu {
enum class EditCommand : std::uint8_t {
    None, TypeCharacter, MoveLeft, MoveRight, WordLeft, WordRight, MoveHome, MoveEnd,
    DeleteAtCursor, DeleteBeforeCursor, DeleteWord, DeleteToEnd, ClearLine, ToggleInsert,
    RecallOlder, RecallNewer, RecallMacro, Submit, SwitchToPlain,
};
}  // namespace zu
#endif

#if __has_include("screen/ScreenModel.hpp")
#include "screen/ScreenModel.hpp"
#else
namespace zu::screen {
struct Position { int row = 0; int column = 0; };  // from 0
}  // namespace zu::screen
#endif
