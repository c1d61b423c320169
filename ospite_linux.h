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
#ifdef CONTIENE_EDITLINE
#include "terminale.h"
#endif

// The host object: the source of the lines and the sentinel over standard
// output's buffer, from before the dialogue to after it.
class ospite_linux {
public:
    static constexpr piattaforma questa = piattaforma::gnu;

    ospite_linux()
        : sorveglia(std::cout.rdbuf())
    {
#ifdef CONTIENE_EDITLINE
        // The terminal's fonte, when both streams are one terminal: the
        // editor is told what cout writes, the question among it.
        if (isatty(0) != 0 && isatty(1) != 0) {
            da = &editore;
            sorveglia.ricorda(&ascolta, &domanda);
            editore.domanda(domanda);
        }
#endif
    }

    fonte& ingresso()
    {
        return *da;
    }

    // Before the dialogue's first prompt: the terminal that the editor reads
    // is taken then, so that no key sent the moment the prompt shows meets
    // the terminal's own mode.
    void prepara()
    {
#ifdef CONTIENE_EDITLINE
        if (da == &editore)
            editore.prepara();
#endif
    }

    // After the dialogue: nothing waits on Linux.
    void congeda() { }

    // The errno of the first write to standard output that failed, or 0.
    int causa_scrittura() const
    {
        return sorveglia.causa();
    }

private:
    ingresso_standard standard;
    fonte* da = &standard;
#ifdef CONTIENE_EDITLINE
    tasto::eco domanda;
    tasto::linea editore;

    // What cout writes, told the eco that keeps the editor's question.
    static void ascolta(void* e, const char* p, std::size_t n)
    {
        static_cast<tasto::eco*>(e)->scritto(p, n);
    }
#endif
    // Last, so that cout is flushed and given back before the rest goes.
    guardia sorveglia;
};

#endif
