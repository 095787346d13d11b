#include "interpreter/commands/CommandTable.hpp"

#include <array>

namespace zu::interpreter {

namespace {
struct Binding {
    std::string_view name;
    CommandHandler handler;
};

// The internal commands of the index, in its order.
constexpr std::array<Binding, 37> Bindings{{
    {"BREAK", Break},
    {"CALL", Call},
    {"CD", ChangeDirectory},
    {"CHCP", CodePage},
    {"CHDIR", ChangeDirectory},
    {"CLS", ClearScreen},
    {"COPY", Copy},
    {"CTTY", Ctty},
    {"DATE", ShowDate},
    {"DEL", Delete},
    {"DIR", Dir},
    {"ECHO", Echo},
    {"ERASE", Delete},
    {"EXIT", Exit},
    {"FOR", For},
    {"GOTO", Goto},
    {"IF", If},
    {"LH", LoadHigh},
    {"LOADHIGH", LoadHigh},
    {"MD", MakeDirectory},
    {"MKDIR", MakeDirectory},
    {"PATH", SetPath},
    {"PAUSE", Pause},
    {"PROMPT", SetPrompt},
    {"RD", RemoveDirectory},
    {"REM", Remark},
    {"REN", Rename},
    {"RENAME", Rename},
    {"RMDIR", RemoveDirectory},
    {"SET", Set},
    {"SHIFT", Shift},
    {"TIME", ShowTime},
    {"TRUENAME", TrueName},
    {"TYPE", Type},
    {"VER", ShowVersion},
    {"VERIFY", Verify},
    {"VOL", ShowVolume},
}};

// A command added to the index without a handler here, or the other way
// round, does not build.
constexpr bool BindsTheIndex() {
    std::size_t next = 0;
    for (const pc::DosCommand& command : pc::DosCommands) {
        if (command.kind != pc::CommandKind::Internal) continue;
        if (next == Bindings.size() || Bindings[next].name != command.name) return false;
        ++next;
    }
    return next == Bindings.size();
}
static_assert(BindsTheIndex());

constexpr std::size_t InternalPosition(const pc::DosCommand& command) {
    std::size_t position = 0;
    for (const pc::DosCommand& c : pc::DosCommands) {
        if (&c == &command) break;
        if (c.kind == pc::CommandKind::Internal) ++position;
    }
    return position;
}
}  // namespace

CommandHandler HandlerOf(const pc::DosCommand& command) {
    return command.kind == pc::CommandKind::Internal ? Bindings[InternalPosition(command)].handler : nullptr;
}

}  // namespace zu::interpreter
