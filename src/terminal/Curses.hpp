#pragma once
// The terminfo functions (tigetstr, tigetflag, tigetnum, tiparm) as ncurses
// declares them, without the function-like macros (move, clear, erase...)
// that would clash with ordinary names. Only libtinfo is linked: zu draws
// the screen and reads the keys itself. term.h is left out on purpose: its
// capability macros (lines, columns, bell) would clash even more.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <ncursesw/curses.h>
