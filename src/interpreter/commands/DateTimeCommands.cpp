// DATE and TIME: show the clock, and set it from the tail or from a line
// asked for, as often as what is typed is refused.
#include <optional>
#include <vector>

#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Prompt.hpp"
#include "interpreter/commands/Commands.hpp"

namespace zu::interpreter {

namespace {
constexpr unsigned CenturyPivot = 80;  // two-digit years from 80 are 19xx, below it 20xx

// The numbers of text separated by any of separators; nothing when anything else stands there.
std::optional<std::vector<unsigned>> Numbers(std::string_view text, std::string_view separators) {
    std::vector<unsigned> numbers;
    bool inNumber = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (!inNumber) numbers.push_back(0);
            inNumber = true;
            if (numbers.back() > 9999) return std::nullopt;
            numbers.back() = numbers.back() * 10 + static_cast<unsigned>(c - '0');
        } else if (separators.find(c) != std::string_view::npos && inNumber) {
            inNumber = false;
        } else {
            return std::nullopt;
        }
    }
    if (!inNumber && !numbers.empty()) return std::nullopt;  // a separator at the end
    return numbers;
}

std::optional<Date> ParseDate(std::string_view text) {
    auto numbers = Numbers(Trim(text), "-/.");
    if (!numbers || numbers->size() != 3) return std::nullopt;
    unsigned year = (*numbers)[2];
    if (year < 100) year += year >= CenturyPivot ? 1900 : 2000;
    return Date{year, (*numbers)[0], (*numbers)[1], 0};
}

// "13:45", "1:45:10.50p": what is left out is 0.
std::optional<Time> ParseTime(std::string_view text) {
    text = Trim(text);
    char half = text.empty() ? 0 : UpperDosChar(text.back());
    if (half == 'A' || half == 'P') {
        text = Trim(text.substr(0, text.size() - 1));
    } else {
        half = 0;
    }
    auto numbers = Numbers(text, ":.");
    if (!numbers || numbers->empty() || numbers->size() > 4) return std::nullopt;
    numbers->resize(4, 0);
    unsigned hour = (*numbers)[0];
    if (half != 0 && (hour == 0 || hour > 12)) return std::nullopt;
    if (half == 'P' && hour < 12) hour += 12;
    if (half == 'A' && hour == 12) hour = 0;
    return Time{hour, (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}

// " 7:07:21.36p", as the TIME command shows it.
std::string TwelveHourText(const Time& time) {
    unsigned hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    return PadLeft(Decimal(hour), 2) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second) + "." +
           TwoDigits(time.hundredths) + (time.hour < 12 ? "a" : "p");
}

std::string AskLine(InterpreterState& session, std::string_view question) {
    session.Write(question);
    std::string line = session.dos.ReadCommandLine();
    session.Write("\r\n");
    return line;
}

// Sets the clock from given, else from lines asked for, until one is taken or left empty.
template <typename Value>
void SetClock(InterpreterState& session, std::string_view given, std::string_view question, std::string_view refused,
              std::optional<Value> (*parse)(std::string_view), bool (DosCalls::*set)(const Value&)) {
    std::string text(Trim(given));
    bool asked = text.empty();
    if (asked) text = AskLine(session, question);
    while (!Trim(text).empty()) {
        auto value = parse(text);
        if (value && (session.dos.*set)(*value)) return;
        session.WriteLine(refused);
        text = AskLine(session, question);
    }
}
}  // namespace

void ShowDate(InterpreterState& session, const Invocation& call) {
    if (Trim(call.tail).empty()) session.WriteLine("Current date is " + DateText(session.dos.Today()));
    SetClock<Date>(session, call.tail, message::EnterNewDate, message::InvalidDate, ParseDate, &DosCalls::SetDate);
}

void ShowTime(InterpreterState& session, const Invocation& call) {
    if (Trim(call.tail).empty()) session.WriteLine("Current time is " + TwelveHourText(session.dos.Now()));
    SetClock<Time>(session, call.tail, message::EnterNewTime, message::InvalidTime, ParseTime, &DosCalls::SetTime);
}

}  // namespace zu::interpreter
