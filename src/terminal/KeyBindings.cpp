#include "terminal/KeyBindings.hpp"

namespace zu::terminal {

namespace {
// Codes far above those ncurses hands out to extended capabilities.
constexpr int FirstPrivateCode = 0x2000;

const char* Capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
    return s;
}

int UnusedCode(int from) {
    while (has_key(from) == TRUE) ++from;
    return from;
}

void BindIfFree(const char* sequence, int code) {
    if (key_defined(sequence) == 0) define_key(sequence, code);
}

int ResolveModifiedKey(const ModifiedKey& k, int privateCode) {
    const char* own = Capability(k.capability);
    int code = own != nullptr ? key_defined(own) : 0;
    if (code <= 0) code = UnusedCode(privateCode);
    if (own != nullptr) BindIfFree(own, code);
    BindIfFree(k.xtermSequence, code);
    return code;
}
}  // namespace

void KeyBindings::Install() {
    for (const SequenceKey& k : XtermSequences) BindIfFree(k.sequence.data(), k.code);
    int privateCode = FirstPrivateCode;
    for (std::size_t i = 0; i < ModifiedKeys.size(); ++i) {
        codes_[i] = ResolveModifiedKey(ModifiedKeys[i], privateCode);
        privateCode = codes_[i] + 1 > privateCode ? codes_[i] + 1 : privateCode;
    }
}

std::optional<Key> KeyBindings::Lookup(int code) const {
    for (std::size_t i = 0; i < codes_.size(); ++i)
        if (codes_[i] == code && code > 0) return ModifiedKeys[i].key;
    return KeyForCursesCode(code);
}

}  // namespace zu::terminal
