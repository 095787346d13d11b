#include "terminal/KeyDecoder.hpp"

#include <cwchar>

#include "terminal/Terminfo.hpp"

namespace zu::terminal {

namespace {
constexpr char Escape = '\x1b';
constexpr std::size_t Unfinished = static_cast<std::size_t>(-1);

bool IsIn(char c, unsigned low, unsigned high) {
    auto u = static_cast<unsigned char>(c);
    return u >= low && u <= high;
}

// The length of the control sequence (CSI or SS3) at the front: 0 when the
// bytes start none, Unfinished when they end inside one.
std::size_t ControlSequenceLength(std::string_view bytes) {
    if (bytes.size() < 2) return Unfinished;
    if (bytes[1] == 'O') {
        if (bytes.size() < 3) return Unfinished;
        return IsIn(bytes[2], 0x40, 0x7E) ? 3 : 0;
    }
    if (bytes[1] != '[') return 0;
    std::size_t i = 2;
    while (i < bytes.size() && IsIn(bytes[i], 0x30, 0x3F)) ++i;  // parameters
    while (i < bytes.size() && IsIn(bytes[i], 0x20, 0x2F)) ++i;  // intermediates
    if (i == bytes.size()) return Unfinished;
    return IsIn(bytes[i], 0x40, 0x7E) ? i + 1 : 0;
}
}  // namespace

KeyDecoder KeyDecoder::ForCurrentTerminal() {
    KeyDecoder d;
    for (const CapabilityKey& k : EditingCapabilities) d.Add(CapabilityText(k.capability), k.key);
    for (const FunctionKey& k : FunctionKeys) d.Add(CapabilityText(("kf" + std::to_string(k.number)).c_str()), k.key);
    for (const ModifiedKey& k : ModifiedKeys) d.Add(CapabilityText(k.capability), k.key);
    for (const ModifiedKey& k : ModifiedKeys) d.Add(k.xtermSequence, k.key);
    for (const SequenceKey& k : XtermSequences) d.Add(k.sequence.data(), k.key);
    for (const SequenceKey& k : ShiftedSequences) d.Add(k.sequence.data(), k.key);
    for (const SequenceKey& k : KeypadSequences) d.Add(k.sequence.data(), k.key);
    // A few terminals send DEL for Delete, and Backspace as Ctrl-H.
    if (CapabilityText("kdch1") == std::string(1, static_cast<char>(Delete))) d.delKey_ = Extended(scan::Delete);
    return d;
}

void KeyDecoder::Add(std::string_view sequence, Key key) {
    if (sequence.size() < 2 || sequence[0] != Escape) return;
    for (const Entry& e : entries_)
        if (e.bytes == sequence) return;
    entries_.push_back({std::string(sequence), key});
}

KeyDecoder::Step KeyDecoder::Next(std::string_view bytes, bool morePossible) const {
    if (bytes.empty()) return {};
    if (bytes[0] == Escape) return NextSequence(bytes, morePossible);
    return NextCharacter(bytes, morePossible);
}

KeyDecoder::Step KeyDecoder::NextSequence(std::string_view bytes, bool morePossible) const {
    const Entry* longest = nullptr;
    bool longerPossible = false;
    for (const Entry& e : entries_) {
        if (bytes.starts_with(e.bytes)) {
            if (longest == nullptr || e.bytes.size() > longest->bytes.size()) longest = &e;
        } else if (std::string_view(e.bytes).starts_with(bytes)) {
            longerPossible = true;
        }
    }
    if (longerPossible && morePossible) return {};
    if (longest != nullptr) return {longest->bytes.size(), longest->key};
    std::size_t length = ControlSequenceLength(bytes);
    if (length == Unfinished && morePossible) return {};
    if (length != Unfinished && length > 0) return {length, std::nullopt};
    return {1, ControlKeys[static_cast<unsigned char>(Escape)]};
}

KeyDecoder::Step KeyDecoder::NextCharacter(std::string_view bytes, bool morePossible) const {
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first == Delete) return {1, delKey_};
    if (first < 0x80) return {1, KeyForCharacter(first), first};
    // Beyond ASCII the locale says how many bytes make a character.
    std::mbstate_t state{};
    wchar_t wide = 0;
    std::size_t used = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
    if (used == static_cast<std::size_t>(-2)) return morePossible ? Step{} : Step{1, std::nullopt};
    if (used == static_cast<std::size_t>(-1) || used == 0) return {1, std::nullopt};
    return {used, KeyForCharacter(static_cast<char32_t>(wide)), static_cast<char32_t>(wide)};
}

}  // namespace zu::terminal
