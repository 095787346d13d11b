// term.h defines a macro for every capability's long name (bell, columns,
// lines...), so it stays in this file alone.
#include "terminal/TerminfoEntry.hpp"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace zu::terminal {

bool LoadTerminfoEntry(const char* termName, int fd) {
    int status = 0;
    return setupterm(termName, fd, &status) == OK && status == 1;
}

void ReleaseTerminfoEntry() {
    if (cur_term != nullptr) del_curterm(cur_term);
}

}  // namespace zu::terminal
