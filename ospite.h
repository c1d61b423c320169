// The one place that picks, for the host the program runs on, the source of
// its lines and the sink of its output, and holds the sentinel between cout
// and its buffer: each host's own code is in a file of its own.
//
// On Windows a console is read and written in UTF-16, whatever the other
// stream is (ospite_win.h); at a Linux terminal, when both streams are one,
// the lines are read with the editor (terminale.h); else standard input is
// read as it is (ospite_linux.h, ospite_win.h) and standard output gets the
// bytes as they are. Every write of cout passes the sentinel, which keeps
// why one failed; at a Linux terminal the editor draws the line with writes
// of its own, which pass it by, and is told by it what cout last wrote.
#ifndef CONTIENE_OSPITE_H
#define CONTIENE_OSPITE_H

#include <cstddef>
#include <iostream>
#include <streambuf>

#include "riga.h"
#include "sentinella.h"

#if defined(_WIN32)
#include "ospite_win.h"
#elif defined(__linux__)
#include "ospite_linux.h"
#ifdef CONTIENE_EDITLINE
#include "terminale.h"
#endif
#else
#error "contiene is built for Linux and for Windows"
#endif

// The hosts, for what the dialogue says of itself: Windows' commands also
// take /? for help, and its manual is LEGGIMI.txt.
enum class piattaforma { gnu, windows };
#ifdef _WIN32
inline constexpr piattaforma questa = piattaforma::windows;
#else
inline constexpr piattaforma questa = piattaforma::gnu;
#endif

class ospite {
public:
    ospite()
    {
        std::streambuf* b = std::cout.rdbuf();
#if defined(_WIN32)
        if (legge_console())
            da = &unicode;
        if (scrive_console())
            b = &scrittore;
        guardia.interpreta(errno_di_scrittura);
#elif defined(CONTIENE_EDITLINE)
        if (isatty(0) != 0 && isatty(1) != 0) {
            da = &editore;
            guardia.ricorda(&ascolta, &domanda);
            editore.domanda(domanda);
        }
#endif
        guardia.sopra(b);
        prima = std::cout.rdbuf(&guardia);
    }

    ospite(const ospite&) = delete;
    ospite& operator=(const ospite&) = delete;
    ospite(ospite&&) = delete;
    ospite& operator=(ospite&&) = delete;

    ~ospite()
    {
        std::cout.flush();
        std::cout.rdbuf(prima);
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
#if defined(CONTIENE_EDITLINE) && !defined(_WIN32)
        if (da == &editore)
            editore.prepara();
#endif
    }

    // After the dialogue: a console window of its own waits for Enter.
    static void congeda()
    {
#ifdef _WIN32
        pausa();
#endif
    }

    // The errno of the first write to standard output that failed, or 0.
    int causa_scrittura() const
    {
        return guardia.causa();
    }

private:
#if defined(_WIN32)
    ingresso_windows standard;
    fonte* da = &standard;
    tastiera tasti;
    fonte_utf8 unicode {tasti};
    finestra vista;
    scrittore_utf16 scrittore {vista};
#else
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
#endif
    sentinella guardia;
    std::streambuf* prima = nullptr;
};

#endif
