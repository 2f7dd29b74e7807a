// The standard <regex>, for tests, without the compiler's false warnings from inside it.
// GCC 12, optimising with the sanitizers on, reports members of the states that <regex> moves
// while it builds its automaton as maybe used uninitialized. The code is the standard
// library's own and sound; only this warning is turned off, and only for what <regex> brings.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif
