/*
 * Sorts the bytes at a non-ASCII position into valid, C1 control, ill-formed or unfinished, which
 * tells Feed and FinishHeld whether to pass, drop, replace or hold them. Nothing is remembered
 * between calls: a character cut off by a read is examined again from its first byte once more
 * bytes are there.
 */
#include "screen/Utf8Filter.hpp"

namespace zu::screen {
namespace {

struct Lead {
    std::size_t length;                   // 0 for a byte no character starts with
    unsigned char secondLow, secondHigh;  // the second byte's range, which rules out
                                          // overlong forms, surrogates and past U+10FFFF
};

Lead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

Utf8Filter::Step Utf8Filter::Examine(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const Lead form = LeadOf(lead);
    if (form.length == 0) return {Kind::Invalid, 1};
    for (std::size_t k = 1; k < form.length; ++k) {
        if (at + k >= bytes.size()) return {Kind::Unfinished, bytes.size() - at};
        const auto b = static_cast<unsigned char>(bytes[at + k]);
        const bool fits = k == 1 ? b >= form.secondLow && b <= form.secondHigh : b >= 0x80 && b <= 0xBF;
        // E2 41 gives length 1, so the 41 is read afresh. Held bytes have already fitted, so k is
        // never below their number and FinishHeld's subtraction cannot wrap.
        if (!fits) return {Kind::Invalid, k};
    }
    if (lead == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) <= 0x9F) return {Kind::Control1, 2};
    return {Kind::Valid, form.length};
}

}  // namespace zu::screen
