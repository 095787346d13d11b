#include "interpreter/CommandText.hpp"

#include <algorithm>

#include "text/Decimal.hpp"

namespace zu::interpreter {

std::string Upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UpperDosChar);
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

namespace {
bool SeparatesParameters(char c) { return IsBlank(c) || c == ',' || c == ';' || c == '='; }
}  // namespace

std::vector<std::string> SplitParameters(std::string_view tail, bool switchesApart) {
    std::vector<std::string> parameters;
    std::string current;
    auto finish = [&] {
        if (!current.empty()) parameters.push_back(std::move(current));
        current.clear();
    };
    for (char c : tail) {
        if (SeparatesParameters(c)) {
            finish();
        } else {
            if (c == '/' && switchesApart) finish();
            current.push_back(c);
        }
    }
    finish();
    return parameters;
}

Parameters ParseParameters(std::string_view tail) {
    Parameters out;
    for (auto& p : SplitParameters(tail)) {
        if (p.front() == '/') {
            out.switches.push_back(Upper(std::string_view(p).substr(1)));
        } else {
            out.values.push_back(std::move(p));
        }
    }
    return out;
}

std::string Decimal(std::uint32_t value) { return std::string(zu::Decimal(value).View()); }

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string out(text.size() < width ? width - text.size() : 0, ' ');
    out += text;
    return out;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string TwoDigits(unsigned value) {
    std::string out = Decimal(value % 100);
    return out.size() < 2 ? "0" + out : out;
}

}  // namespace zu::interpreter
