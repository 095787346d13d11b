/*
 * Stores bindings in an ordered map, with a count per first byte that lets Find answer without a
 * search when no binding starts that way. Bind must keep that count in step with the map, since
 * Find trusts a zero completely. Find reports an exact binding and whether longer ones exist,
 * falling back to the printable binding for a single printable byte.
 */
#include "keys/Keymap.hpp"

namespace zu::keys {

bool IsPrintableLead(unsigned char byte) { return (byte >= 0x20 && byte < 0x7f) || byte >= 0xc2; }

Keymap::Keymap(Command printable) : printable_{printable, {}} {}

void Keymap::Bind(std::string_view keys, Binding binding) {
    if (keys.empty()) return;
    std::uint16_t& starting = startingWith_[static_cast<unsigned char>(keys[0])];
    if (!binding.Bound()) {
        auto found = bindings_.find(keys);
        if (found == bindings_.end()) return;
        bindings_.erase(found);
        --starting;
        return;
    }
    // Replacing an existing binding adds no key, so only a true insertion raises the count.
    if (bindings_.insert_or_assign(std::string(keys), std::move(binding)).second) ++starting;
}

Keymap::Probe Keymap::Find(std::string_view keys) const {
    Probe probe;
    if (keys.empty()) return probe;
    bool printable = keys.size() == 1 && IsPrintableLead(static_cast<unsigned char>(keys[0])) && printable_.Bound();
    if (startingWith_[static_cast<unsigned char>(keys[0])] == 0) {
        if (printable) probe.exact = &printable_;
        return probe;
    }
    auto at = bindings_.lower_bound(keys);
    if (at != bindings_.end() && at->first == keys) {
        probe.exact = &at->second;
        // Step past the exact match: the next key in order is the first that could extend it.
        ++at;
    }
    probe.longer = at != bindings_.end() && at->first.starts_with(keys);
    if (!probe.exact && printable) probe.exact = &printable_;
    return probe;
}

namespace {
template <typename Maps>
auto& Pick(Maps& keymaps, KeymapName name) {
    switch (name) {
    case KeymapName::ViInsert: return keymaps.viInsert;
    case KeymapName::ViCommand: return keymaps.viCommand;
    case KeymapName::Emacs: break;
    }
    return keymaps.emacs;
}
}  // namespace

Keymap& Keymaps::operator[](KeymapName name) { return Pick(*this, name); }
const Keymap& Keymaps::operator[](KeymapName name) const { return Pick(*this, name); }

}  // namespace zu::keys
