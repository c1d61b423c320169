// A console that hands out UTF-16 units as a script says.
#ifndef CONTIENE_TEST_TASTI_H
#define CONTIENE_TEST_TASTI_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "console.h"

class tasti final : public fonte16 {
public:
    static constexpr std::size_t tutto = static_cast<std::size_t>(-1);

    std::u16string dati;
    std::vector<std::size_t> pezzi; // the size of each read in turn; then as asked
    std::size_t soglia = tutto; // a request above it fails for lack of memory
    int senza_memoria = 0; // requests refused so far
    std::size_t pos = 0; // units handed out so far

    std::ptrdiff_t leggi(char16_t* dove, std::size_t quanti) override
    {
        if (quanti > soglia) {
            ++senza_memoria;
            errno = ENOMEM;
            return -1;
        }
        std::size_t k = std::min(dati.size() - pos, quanti);
        if (prossimo < pezzi.size())
            k = std::min(k, pezzi[prossimo++]);
        dati.copy(dove, k, pos);
        pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::size_t prossimo = 0;
};

#endif
