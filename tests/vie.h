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

// The ways, by name.
enum class via {
    otto,
    sse2,
    avx2,
    sola_due_vie,
    sempre_prefiltro,
    corse_come_parole,
    corte_come_parole,
};

inline constexpr via tutte_le_vie[] = {via::otto, via::sse2, via::avx2, via::sola_due_vie,
    via::sempre_prefiltro, via::corse_come_parole, via::corte_come_parole};

inline const char* nome(via v)
{
    switch (v) {
    case via::otto:
        return "eight at a time";
    case via::sse2:
        return "SSE2";
    case via::avx2:
        return "AVX2";
    case via::sola_due_vie:
        return "Two-Way alone";
    case via::sempre_prefiltro:
        return "the prefilter always";
    case via::corte_come_parole:
        return "short words and runs as other words";
    default:
        return "runs as other words";
    }
}

inline bool ha(via v)
{
    if (v == via::sse2)
        return cerca_dettagli::ha(corsia::sse2);
    if (v == via::avx2)
        return cerca_dettagli::ha(corsia::avx2);
    return true;
}

inline std::size_t cerca_per(via v, std::string_view t, std::string_view p)
{
    using cerca_dettagli::corse;
    switch (v) {
    case via::otto:
        return cerca(t, p, corsia::otto);
    case via::sse2:
        return cerca(t, p, corsia::sse2);
    case via::avx2:
        return cerca(t, p, corsia::avx2);
    case via::sola_due_vie:
        return cerca(t, p, corsia::automatica, sola<mai> {});
    case via::sempre_prefiltro:
        return cerca(t, p, corsia::automatica, sola<sempre> {});
    case via::corte_come_parole:
        return cerca(t, p, corsia::automatica, sola<cerca_dettagli::resa_prefiltro> {});
    default:
        return cerca(t, p, corsia::automatica,
            regole_con<cerca_dettagli::resa_prefiltro, corse::due_vie> {});
    }
}

#endif
