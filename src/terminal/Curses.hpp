#pragma once
// ncursesw with its wide-character API and without the function-like macros
// (move, clear, erase, refresh...) that would clash with ordinary names.
// term.h is left out on purpose: its capability macros (lines, columns, tab)
// would clash even more; curses.h declares tigetstr and tiparm already.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <ncursesw/curses.h>
