// vi's `.`: the keys of the last change made from the command mode, from
// its first that is no count to the end of the insert that it may begin.
// What is typed in that insert is kept as one key of all its bytes, which
// puts them in at once, so that a paste costs its length here too. Plain
// code.
#ifndef CONTIENE_REGISTRO_H
#define CONTIENE_REGISTRO_H

#include <cstdint>
#include <utility>
#include <vector>

#include "tasto.h"

namespace tasto {

class registro {
public:
    enum class stato : std::uint8_t { fermo, registra, riproduce };
    // A key of the change, or one typed in its insert.
    enum class tipo : std::uint8_t { tasto, testo };
    stato s = stato::fermo;

    // A change begins with count n, after cambi changes to the line.
    void inizia(unsigned n, unsigned cambi)
    {
        s = stato::registra;
        tasti.clear();
        n_reg = n;
        cambi_prima = cambi;
        ultimo_tipo = tipo::tasto;
    }

    // Its next key.
    void aggiungi(const battuta& b, tipo t)
    {
        if (t == tipo::testo && ultimo_tipo == tipo::testo)
            tasti.back().byte += b.byte;
        else
            tasti.push_back(b);
        ultimo_tipo = t;
    }

    // The change is over: the last, where it changed the line.
    void chiudi(unsigned cambi)
    {
        s = stato::fermo;
        if (cambi != cambi_prima) {
            ult = std::move(tasti);
            n_ult = n_reg;
        }
    }

    const std::vector<battuta>& ultimo() const { return ult; }
    unsigned conto() const { return n_ult; }

private:
    std::vector<battuta> tasti;
    std::vector<battuta> ult;
    unsigned n_reg = 0;
    unsigned n_ult = 0;
    unsigned cambi_prima = 0;
    tipo ultimo_tipo = tipo::tasto;
};

} // namespace tasto

#endif
