#include "interpreter/Environment.hpp"

#include <algorithm>

#include "interpreter/CommandText.hpp"

namespace zu::interpreter {

namespace {
constexpr std::uint16_t ScanLimit = 0x7FFF;

std::string ReadAsciiz(const GuestBus& bus, std::uint16_t segment, std::uint16_t& at) {
    std::string text;
    while (at < ScanLimit) {
        std::uint8_t c = bus.Read8({segment, at++});
        if (c == 0) break;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }
}  // namespace

void Environment::Load(const GuestBus& bus, std::uint16_t segment) {
    entries_.clear();
    programPath_.clear();
    if (segment == 0) return;
    std::uint16_t at = 0;
    while (at < ScanLimit && bus.Read8({segment, at}) != 0) {
        std::string entry = ReadAsciiz(bus, segment, at);
        if (entry.find('=') != std::string::npos) entries_.push_back(std::move(entry));
    }
    ++at;
    // DOS 3 and later: a count of strings, then the program's path.
    if (bus.Read16({segment, at}) >= 1) {
        at = static_cast<std::uint16_t>(at + 2);
        programPath_ = ReadAsciiz(bus, segment, at);
    }
    while (BlockBytes() > capacity_ && !entries_.empty()) entries_.pop_back();
    if (BlockBytes() > capacity_) programPath_.clear();
}

std::size_t Environment::BlockBytes() const {
    std::size_t bytes = 1 + 2;
    for (const auto& e : entries_) bytes += e.size() + 1;
    if (!programPath_.empty()) bytes += programPath_.size() + 1;
    return bytes;
}

void Environment::Store(GuestBus& bus, std::uint16_t segment) const {
    std::uint16_t at = 0;
    auto put = [&](std::string_view text) {
        bus.WriteBytes({segment, at}, text);
        at = static_cast<std::uint16_t>(at + text.size());
        bus.Write8({segment, at++}, 0);
    };
    for (const auto& e : entries_) put(e);
    bus.Write8({segment, at++}, 0);
    bus.Write16({segment, at}, programPath_.empty() ? 0 : 1);
    at = static_cast<std::uint16_t>(at + 2);
    if (!programPath_.empty()) put(programPath_);
}

std::vector<std::string>::iterator Environment::Position(std::string_view name) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [name](const std::string& e) { return SameDosName(NameOf(e), name); });
}

std::optional<std::string> Environment::Find(std::string_view name) const {
    for (const auto& e : entries_)
        if (SameDosName(NameOf(e), name)) return e.substr(NameOf(e).size() + 1);
    return std::nullopt;
}

bool Environment::Set(std::string_view name, std::string_view value) {
    auto previous = entries_;
    auto at = Position(name);
    if (at != entries_.end()) entries_.erase(at);
    if (!value.empty()) entries_.push_back(std::string(name) + "=" + std::string(value));
    if (BlockBytes() <= capacity_) return true;
    entries_ = std::move(previous);
    return false;
}

}  // namespace zu::interpreter
