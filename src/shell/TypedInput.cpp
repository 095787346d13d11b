#include "shell/TypedInput.hpp"

#include <algorithm>

namespace zu::shell {

void Wipe(std::string& bytes) {
    std::fill(bytes.begin(), bytes.end(), '\0');
    bytes.clear();
}

void TypedInput::Drop(std::size_t count) {
    std::fill_n(bytes_.begin(), std::min(count, bytes_.size()), '\0');
    bytes_.erase(0, count);
}

bool TypedInput::TakePaste() {
    auto end = bytes_.find(PasteEnd, PasteStart.size());
    if (end == std::string::npos) return false;
    std::string_view text = std::string_view(bytes_).substr(PasteStart.size(), end - PasteStart.size());
    while (!text.empty()) {
        auto lineEnd = text.find_first_of("\r\n");
        bool complete = lineEnd != std::string_view::npos;
        pasted_.push_back({std::string(text.substr(0, lineEnd)), complete});
        if (!complete) break;
        std::size_t skip = text.substr(lineEnd).starts_with("\r\n") ? 2 : 1;
        text.remove_prefix(lineEnd + skip);
    }
    Drop(end + PasteEnd.size());
    return true;
}

std::optional<PastedLine> TypedInput::NextPastedLine() {
    if (pasted_.empty()) return std::nullopt;
    PastedLine line = std::move(pasted_.front());
    pasted_.pop_front();
    return line;
}

// Ctrl-C, Ctrl-D or a signal key ends what the pasted lines were for: the
// rest must not run as commands at the shell's next prompt.
void TypedInput::DropPaste() {
    for (PastedLine& line : pasted_) Wipe(line.text);
    pasted_.clear();
}

}  // namespace zu::shell
