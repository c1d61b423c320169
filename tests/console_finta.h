// A console that hands out UTF-16 units as a script says.
#ifndef CONTIENE_TEST_CONSOLE_FINTA_H
#define CONTIENE_TEST_CONSOLE_FINTA_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "utf16.h"

class tasti final : public fonte16 {
public:
    static constexpr std::size_t tutto = static_cast<std::size_t>(-1);

    std::u16string dati;
    std::vector<std::size_t> pezzi; // the size of each read in turn; then as asked
    std::size_t soglia = tutto; // a request above it fails for lack of memory
    int senza_memoria = 0; // requests refused so far
    std::size_t passata = 0; // the last request that passed
    std::size_t pos = 0; // units handed out so far
    // As a real console: a line typed is kept in a buffer of the request's
    // size, of which CR LF takes two units; the keys past it are dropped.
    // Each read gives one line, its end among it.
    bool a_righe = false;

    std::ptrdiff_t leggi(char16_t* dove, std::size_t quanti) override
    {
        if (quanti > soglia) {
            ++senza_memoria;
            errno = ENOMEM;
            return -1;
        }
        passata = quanti;
        if (a_righe)
            return riga(dove, quanti);
        std::size_t k = std::min(dati.size() - pos, quanti);
        if (prossimo < pezzi.size())
            k = std::min(k, pezzi[prossimo++]);
        dati.copy(dove, k, pos);
        pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::ptrdiff_t riga(char16_t* dove, std::size_t quanti)
    {
        const std::size_t fine = std::min(dati.find(u"\r\n", pos), dati.size());
        const std::size_t k = std::min(fine - pos, quanti - 2);
        dati.copy(dove, k, pos);
        pos = fine;
        if (pos == dati.size())
            return static_cast<std::ptrdiff_t>(k);
        dove[k] = u'\r';
        dove[k + 1] = u'\n';
        pos += 2;
        return static_cast<std::ptrdiff_t>(k + 2);
    }

    std::size_t prossimo = 0;
};

#endif
