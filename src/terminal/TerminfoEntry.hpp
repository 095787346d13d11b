#pragma once
// The terminfo entry that CapabilityText and Terminfo::Current read.

namespace zu::terminal {

// Makes the entry of termName ($TERM when null) the current one; false when
// there is none. fd is the terminal it describes.
bool LoadTerminfoEntry(const char* termName, int fd);
// Frees the current entry.
void ReleaseTerminfoEntry();

}  // namespace zu::terminal
