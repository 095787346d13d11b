#pragma once
// A libvterm instance that is freed with its owner.
#include <memory>

struct VTerm;

namespace zu::screen {

struct VtermFree {
    void operator()(VTerm* vterm) const;
};
using OwnedVterm = std::unique_ptr<VTerm, VtermFree>;

}  // namespace zu::screen
