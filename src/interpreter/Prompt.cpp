#include "interpreter/Prompt.hpp"

#include <array>

#include "interpreter/CommandText.hpp"

namespace zu::interpreter {

namespace {
// The stand-in's own DOS, not another maker's.
constexpr std::string_view DosName = "zu DOS";
constexpr std::array<std::string_view, 7> DayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The codes that stand for a fixed text.
struct PromptCode {
    char code;
    std::string_view text;
};
constexpr std::array<PromptCode, 8> FixedCodes{{
    {'G', ">"},
    {'L', "<"},
    {'B', "|"},
    {'Q', "="},
    {'$', "$"},
    {'_', "\r\n"},
    {'E', "\x1B"},
    {'H', "\b \b"},
}};
}  // namespace

std::string DateText(const Date& date) {
    return std::string(DayNames[date.weekday % 7]) + " " + TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" +
           Decimal(date.year);
}

std::string TimeText(const Time& time) {
    return Decimal(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second) + "." +
           TwoDigits(time.hundredths);
}

std::string VersionText(std::uint16_t version) {
    return std::string(DosName) + " Version " + Decimal(version & 0xFF) + "." + TwoDigits(version >> 8);
}

std::optional<std::string> CurrentPathText(DosCalls& dos, std::uint8_t drive) {
    std::uint8_t number = drive != 0 ? drive : static_cast<std::uint8_t>(dos.CurrentDrive() + 1);
    auto directory = dos.CurrentDirectory(number);
    if (!directory) return std::nullopt;
    return std::string{static_cast<char>('A' + number - 1), ':', '\\'} + *directory;
}

std::string ExpandPrompt(DosCalls& dos, std::string_view prompt) {
    std::string out;
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] != '$') {
            out.push_back(prompt[i]);
            continue;
        }
        if (++i == prompt.size()) break;
        char code = UpperDosChar(prompt[i]);
        for (const auto& fixed : FixedCodes)
            if (fixed.code == code) out += fixed.text;
        switch (code) {
        case 'P':
            out += CurrentPathText(dos).value_or(std::string{static_cast<char>('A' + dos.CurrentDrive()), ':'});
            break;
        case 'N': out.push_back(static_cast<char>('A' + dos.CurrentDrive())); break;
        case 'D': out += DateText(dos.Today()); break;
        case 'T': out += TimeText(dos.Now()); break;
        case 'V': out += VersionText(dos.Version()); break;
        default: break;  // unknown codes show nothing
        }
    }
    return out;
}

}  // namespace zu::interpreter
