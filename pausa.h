// A console that the program has to itself, as when it is started from
// Explorer, closes the moment the program ends, and the answer with it. There
// the program asks for Enter before it goes; wherever else it runs (streams
// redirected, or a console shared with a shell) nothing changes.
#ifndef CONTIENE_PAUSA_H
#define CONTIENE_PAUSA_H

#ifdef _WIN32
#include <cstring>
#include <iostream>
#include <windows.h>

inline bool console_propria()
{
    DWORD processi[2];
    DWORD modo = 0;
    return GetConsoleProcessList(processi, 2) == 1
        && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &modo) != 0
        && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &modo) != 0;
}

// Reads the console itself: the end of the dialogue's input is no end of the
// console's, and a line typed ahead is not the Enter asked for.
inline void pausa()
{
    if (!console_propria())
        return;
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(in);
    std::cout << "premi invio per chiudere" << std::endl;
    char c[64];
    DWORD letti = 0;
    while (ReadFile(in, c, sizeof c, &letti, nullptr) != 0 && letti > 0
        && std::memchr(c, '\n', letti) == nullptr) { }
}
#else
inline void pausa() { }
#endif

#endif
