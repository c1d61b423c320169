// The one place that knows there are several hosts: it includes the one
// that the program is built for, whose header defines its whole host
// object (its source of the lines, its standard output through the
// sentinel, what it does before and after the dialogue), and names it
// ospite.
#ifndef CONTIENE_OSPITE_H
#define CONTIENE_OSPITE_H

#if defined(_WIN32)
#include "ospite_win.h"
using ospite = ospite_windows;
#elif defined(__linux__)
#include "ospite_linux.h"
using ospite = ospite_linux;
#else
#error "contiene is built for Linux and for Windows"
#endif

#endif
