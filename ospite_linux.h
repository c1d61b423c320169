// The Linux host, whole: standard input as it is (ingresso_linux.h) or, at
// a terminal, when both streams are one, through the line editor
// (terminale.h); standard output as it is, through the sentinel.
#ifndef CONTIENE_OSPITE_LINUX_H
#define CONTIENE_OSPITE_LINUX_H

#include <cstddef>
#include <iostream>

#include <unistd.h>

#include "ingresso_linux.h"
#include "piattaforma.h"
#include "riga.h"
#include "sentinella.h"
#include "terminale.h"

// The host object: the source of the lines and the sentinel over standard
// output's buffer, from before the dialogue to after it.
class ospite_linux {
public:
    static constexpr piattaforma questa = piattaforma::gnu;

    ospite_linux()
        : sorveglia(std::cout.rdbuf())
    {
        // The terminal's fonte, when both streams are one terminal.
        if (isatty(0) != 0 && isatty(1) != 0)
            da = &editore;
    }

    fonte& ingresso() { return *da; }

    // After the dialogue: nothing waits on Linux.
    void congeda() { }

    // The errno of the first write to standard output that failed, or 0.
    int causa_scrittura() const { return sorveglia.causa(); }

private:
    ingresso_standard standard;
    fonte* da = &standard;
    tasto::terminale editore;
    // Last, so that cout is flushed and given back before the rest goes.
    guardia sorveglia;
};

#endif
