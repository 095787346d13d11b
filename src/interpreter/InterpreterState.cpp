#include "interpreter/InterpreterState.hpp"

#include "interpreter/BreakHandling.hpp"
#include "interpreter/DataArea.hpp"
#include "interpreter/Messages.hpp"
#include "pc/ProgramSegment.hpp"

namespace zu::interpreter {

namespace {
constexpr std::string_view DefaultPrompt = "$P$G";
}  // namespace

InterpreterState::InterpreterState(const ProgramContext& context) : dos(context), environment(area::EnvironmentBytes) {
    inheritedEnvironment_ = dos.Bus().Read16({dos.Psp(), pc::psp::Environment});
    environment.Load(dos.Bus(), inheritedEnvironment_);
    environment.Store(dos.Bus(), EnvironmentSegment());
    // Children, and anyone reading our prefix, see the copy that SET changes.
    dos.Bus().Write16({dos.Psp(), pc::psp::Environment}, EnvironmentSegment());
    TakeBreaks(*this);
}

InterpreterState::~InterpreterState() {
    DropBreaks(*this);
    dos.Bus().Write16({dos.Psp(), pc::psp::Environment}, inheritedEnvironment_);
}

std::uint16_t InterpreterState::EnvironmentSegment() const {
    return static_cast<std::uint16_t>(dos.DataSegment() + area::Environment / 16);
}

void InterpreterState::WriteLine(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    Write(line);
}

bool InterpreterState::SetVariable(std::string_view name, std::string_view value) {
    if (!environment.Set(name, value)) {
        WriteLine(message::OutOfEnvironment);
        return false;
    }
    environment.Store(dos.Bus(), EnvironmentSegment());
    return true;
}

void InterpreterState::WaitForKey() {
    Write(message::PressAnyKey);
    if (dos.ReadKey() == 0) dos.ReadKey();  // the scan code of an extended key
    Write("\r\n");
}

namespace {
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Backspace = 8;
constexpr std::size_t LongestAnswer = 16;
}  // namespace

bool InterpreterState::AskYesNo(std::string_view question) {
    for (;;) {
        Write(question);
        std::string answer;
        for (std::uint8_t key = dos.ReadKey(); key != Enter; key = dos.ReadKey()) {
            if (key == 0) {
                dos.ReadKey();
            } else if (key == Backspace) {
                if (!answer.empty()) {
                    answer.pop_back();
                    Write("\b \b");
                }
            } else if (key >= ' ' && answer.size() < LongestAnswer) {
                answer.push_back(static_cast<char>(key));
                Write(answer.substr(answer.size() - 1));
            }
        }
        Write("\r\n");
        std::size_t first = answer.find_first_not_of(' ');
        char reply = first == std::string::npos ? 0 : answer[first];
        if (reply == 'Y' || reply == 'y') return true;
        if (reply == 'N' || reply == 'n') return false;
    }
}

std::string InterpreterState::PromptText() const {
    return environment.Find("PROMPT").value_or(std::string(DefaultPrompt));
}

}  // namespace zu::interpreter
