// BREAK, VERIFY, CTTY, LH (LOADHIGH), TRUENAME and CHCP.
#include <optional>

#include "interpreter/CommandText.hpp"
#include "interpreter/Dispatcher.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Prompt.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
// "BREAK is on", or the switch set from ON or OFF.
void Switch(InterpreterState& session, const Invocation& call, std::string_view name, bool (DosCalls::*get)(),
            void (DosCalls::*set)(bool)) {
    std::string_view text = Trim(call.tail);
    if (text.empty()) {
        session.WriteLine(std::string(name) + ((session.dos.*get)() ? " is on" : " is off"));
    } else if (SameDosName(text, "ON") || SameDosName(text, "OFF")) {
        (session.dos.*set)(SameDosName(text, "ON"));
    } else {
        session.WriteLine(message::SpecifyOnOrOff);
    }
}

// The screen shows code page 437 only; no other page is prepared.
constexpr unsigned ActivePage = 437;

// A code page is a number of up to five digits.
std::optional<unsigned> PageNumber(std::string_view text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    unsigned page = 0;
    for (char c : text) page = page * 10 + static_cast<unsigned>(c - '0');
    return page;
}

bool NamesDevice(std::string_view name, std::string_view device) {
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    return SameDosName(name, device);
}
}  // namespace

void Break(InterpreterState& session, const Invocation& call) {
    Switch(session, call, "BREAK", &DosCalls::BreakChecking, &DosCalls::SetBreakChecking);
}

void Verify(InterpreterState& session, const Invocation& call) {
    Switch(session, call, "VERIFY", &DosCalls::Verifying, &DosCalls::SetVerifying);
}

// The console moves to another device: standard input, output and error.
// The machine has CON and NUL; there is no serial port.
void Ctty(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    if (p.values.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    const std::string& device = p.values.front();
    if (!NamesDevice(device, "CON") && !NamesDevice(device, "NUL")) {
        session.WriteLine(message::InvalidDevice);
        return;
    }
    DosCalls& dos = session.dos;
    DosResult opened = dos.Open(NamesDevice(device, "CON") ? "CON" : "NUL", access::ReadWrite);
    if (!opened.ok) {
        session.WriteLine(message::InvalidDevice);
        return;
    }
    for (std::uint16_t handle : {StandardInput, StandardOutput, StandardError})
        dos.ForceDuplicate(opened.value, handle);
    dos.Close(opened.value);
}

// Upper memory is not there to load into: the program runs as it would without.
void LoadHigh(InterpreterState& session, const Invocation& call) {
    std::string_view text = TrimLeft(call.tail);
    while (!text.empty() && text.front() == '/') {  // /L:region,size
        std::size_t end = 0;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        text = TrimLeft(text.substr(end));
    }
    if (text.empty()) {
        session.WriteLine(message::ParameterMissing);
        return;
    }
    RunCommand(session, text, call.start);
}

void TrueName(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    std::string path = p.values.empty() ? "." : p.values.front();
    std::uint16_t error = 0;
    auto name = session.dos.TrueName(path, error);
    session.WriteLine(name ? Upper(*name) : std::string(message::ForDosError(error)));
}

void CodePage(InterpreterState& session, const Invocation& call) {
    Parameters p = ParseParameters(call.tail);
    std::optional<unsigned> page = p.values.size() == 1 ? PageNumber(p.values.front()) : std::nullopt;
    if (p.values.empty() && p.switches.empty()) {
        session.WriteLine(std::string(message::ActiveCodePage) + Decimal(ActivePage));
    } else if (!page || p.values.size() != 1 || !p.switches.empty()) {
        session.WriteLine(message::InvalidCodePage);
    } else if (*page != ActivePage) {
        session.WriteLine(message::PageNotPrepared(Decimal(*page)));
    }
}

}  // namespace zu::interpreter
