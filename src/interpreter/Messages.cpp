#include "interpreter/Messages.hpp"

#include <array>

namespace zu::interpreter::message {

namespace {
struct ErrorText {
    std::uint16_t code;
    std::string_view text;
};

constexpr std::array<ErrorText, 6> DosErrors{{
    {2, FileNotFound},
    {3, PathNotFound},
    {5, AccessDenied},
    {15, InvalidDrive},
    {18, FileNotFound},
    {19, AccessDenied},
}};
}  // namespace

std::string CannotRun(std::string_view programName) {
    return "Cannot run " + std::string(programName) + ": not a real-mode DOS program";
}

std::string PageNotPrepared(std::string_view page) {
    return "Code page " + std::string(page) + " not prepared for system";
}

std::string_view ForDosError(std::uint16_t code) {
    for (const auto& e : DosErrors)
        if (e.code == code) return e.text;
    return AccessDenied;
}

}  // namespace zu::interpreter::message
