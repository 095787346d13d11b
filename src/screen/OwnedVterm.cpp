/*
 * Frees a VTerm with vterm_free, keeping vterm.h out of the header.
 */
#include "screen/OwnedVterm.hpp"

#include <vterm.h>

namespace zu::screen {

void VtermFree::operator()(VTerm* vterm) const { vterm_free(vterm); }

}  // namespace zu::screen
