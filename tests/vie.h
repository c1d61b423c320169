// The ways the search's tests force, each against std::string_view::find:
// each lane of the prefilter's scan that this processor has, and Two-Way
// alone, Two-Way with the prefilter kept on always (both for every word,
// runs and short words too), and runs, and short words, searched as any
// other word.
#ifndef CONTIENE_TEST_VIE_H
#define CONTIENE_TEST_VIE_H

#include <cstddef>
#include <string_view>

#include "cerca.h"

// The prefilter never called, and called wherever Two-Way knows nothing.
struct mai {
    [[nodiscard]] static bool acceso(std::size_t /*j*/) { return false; }
    static void conta(std::size_t /*j*/, std::size_t /*quante*/) { }
};

struct sempre {
    [[nodiscard]] static bool acceso(std::size_t /*j*/) { return true; }
    static void conta(std::size_t /*j*/, std::size_t /*quante*/) { }
};

template <class P, cerca_dettagli::corse C = cerca_dettagli::corse::proprie,
    cerca_dettagli::corte B = cerca_dettagli::corte::in_loco>
struct regole_con {
    using prefiltro = P;
    static constexpr cerca_dettagli::corse di_corse = C;
    static constexpr cerca_dettagli::corte di_corte = B;
    void spesa(cerca_dettagli::voce /*v*/, std::size_t /*dove*/, std::size_t /*quanto*/) const { }
};

// Two-Way, with the prefilter as P keeps it, for every word.
template <class P>
using sola = regole_con<P, cerca_dettagli::corse::due_vie, cerca_dettagli::corte::due_vie>;

// The ways the tests force, by name: each lane, and each way alone.
enum class percorso {
    otto,
    sse2,
    avx2,
    sola_due_vie,
    sempre_prefiltro,
    corse_come_parole,
    corte_come_parole,
};

inline constexpr percorso tutti_i_percorsi[]
    = {percorso::otto, percorso::sse2, percorso::avx2, percorso::sola_due_vie,
        percorso::sempre_prefiltro, percorso::corse_come_parole, percorso::corte_come_parole};

inline const char* nome(percorso v)
{
    switch (v) {
    case percorso::otto:
        return "eight at a time";
    case percorso::sse2:
        return "SSE2";
    case percorso::avx2:
        return "AVX2";
    case percorso::sola_due_vie:
        return "Two-Way alone";
    case percorso::sempre_prefiltro:
        return "the prefilter always";
    case percorso::corte_come_parole:
        return "short words and runs as other words";
    default:
        return "runs as other words";
    }
}

inline bool ha(percorso v)
{
    if (v == percorso::sse2)
        return cerca_dettagli::ha(corsia::sse2);
    if (v == percorso::avx2)
        return cerca_dettagli::ha(corsia::avx2);
    return true;
}

inline std::size_t cerca_per(percorso v, std::string_view t, std::string_view p)
{
    using cerca_dettagli::corse;
    switch (v) {
    case percorso::otto:
        return cerca(t, p, corsia::otto);
    case percorso::sse2:
        return cerca(t, p, corsia::sse2);
    case percorso::avx2:
        return cerca(t, p, corsia::avx2);
    case percorso::sola_due_vie:
        return cerca(t, p, corsia::automatica, sola<mai> {});
    case percorso::sempre_prefiltro:
        return cerca(t, p, corsia::automatica, sola<sempre> {});
    case percorso::corte_come_parole:
        return cerca(t, p, corsia::automatica, sola<cerca_dettagli::resa_prefiltro> {});
    default:
        return cerca(t, p, corsia::automatica,
            regole_con<cerca_dettagli::resa_prefiltro, corse::due_vie> {});
    }
}

#endif
