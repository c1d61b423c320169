// What a search spends, block by block and part by part, as its rules'
// observer is told, and the bound that cerca.h states for each part.
#ifndef CONTIENE_TEST_SPESA_H
#define CONTIENE_TEST_SPESA_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vie.h"

// One block's counts.
struct conto {
    std::uint64_t passi = 0;
    std::uint64_t confronti = 0;
    std::uint64_t salti = 0;
    std::uint64_t chiamate = 0;
    std::uint64_t finestre = 0;
    std::uint64_t campioni = 0;
    std::uint64_t letti = 0;
    std::uint64_t candidati = 0;
    std::uint64_t in_loco = 0;

    [[nodiscard]] std::uint64_t unita() const
    {
        using namespace cerca_dettagli;
        return passo_costa * passi + confronti + salto_costa * salti + chiamata_costa * chiamate
            + (finestre + finestre_a_unita - 1) / finestre_a_unita + campione_costa * campioni
            + letti + candidato_costa * candidati + in_loco;
    }
};

struct registro {
    std::vector<conto> blocchi;

    conto& di(std::size_t finestra)
    {
        const std::size_t b = finestra / cerca_dettagli::blocco;
        if (blocchi.size() <= b)
            blocchi.resize(b + 1);
        return blocchi[b];
    }

    void aggiungi(cerca_dettagli::voce v, std::size_t dove, std::size_t quanto)
    {
        using cerca_dettagli::voce;
        conto& c = di(dove);
        switch (v) {
        case voce::passo:
            ++c.passi;
            c.confronti += quanto;
            break;
        case voce::salto:
            ++c.salti;
            break;
        case voce::chiamata:
            ++c.chiamate;
            // The windows passed over, each to its own block.
            for (std::size_t k = dove; k < dove + quanto;) {
                const std::size_t fine = std::min(
                    dove + quanto, (k / cerca_dettagli::blocco + 1) * cerca_dettagli::blocco);
                di(k).finestre += fine - k;
                k = fine;
            }
            break;
        case voce::campione:
            ++c.campioni;
            c.letti += quanto;
            break;
        case voce::candidato:
            ++c.candidati;
            c.in_loco += quanto;
            break;
        }
    }
};

template <class P, cerca_dettagli::corse C = cerca_dettagli::corse::proprie,
    cerca_dettagli::corte B = cerca_dettagli::corte::in_loco>
struct osserva {
    using prefiltro = P;
    static constexpr cerca_dettagli::corse di_corse = C;
    static constexpr cerca_dettagli::corte di_corte = B;
    registro* r = nullptr;
    void spesa(cerca_dettagli::voce v, std::size_t dove, std::size_t quanto) const
    {
        r->aggiungi(v, dove, quanto);
    }
};

// Whether a part's bound is a sum over the block that a text can steer, or
// a count that each window or each m of them adds one to.
enum class specie {
    somma,
    conteggio,
};

// A part of a block's cost, and its bound.
struct parte {
    const char* nome;
    std::uint64_t valore;
    std::uint64_t limite;
    specie s = specie::somma;
};

// How the prefilter is kept in the search whose cost is bounded.
enum class tenuta {
    regola, // resa_prefiltro's
    sempre, // called wherever Two-Way knows nothing: no bound on its calls
};

// The parts of block b's cost, of a search of a word of m bytes over
// finestre windows in all, with their bounds as cerca.h states them; where
// the prefilter is kept on always, its calls are bounded only by the steps
// and shifts they come before, and the stretches they pass over whole.
inline std::vector<parte> parti(const conto& c, std::size_t b, std::size_t finestre,
    std::size_t lunga, tenuta k = tenuta::regola)
{
    const std::uint64_t m = lunga;
    const std::uint64_t n = std::min<std::uint64_t>(
        cerca_dettagli::blocco, finestre - std::min(finestre, b * cerca_dettagli::blocco));
    const std::uint64_t giro = cerca_dettagli::resa_prefiltro::giro;
    if (k == tenuta::sempre)
        return {
            {"Two-Way's steps", c.passi, n, specie::conteggio},
            {"bytes Two-Way compares", c.confronti, 4 * n + 3 * m},
            {"shifts by the last byte", c.salti, n, specie::conteggio},
            {"calls of the prefilter", c.chiamate,
                c.passi + c.salti + n / cerca_dettagli::tratto_minimo + 3},
        };
    return {
        {"Two-Way's steps", c.passi, n, specie::conteggio},
        {"bytes Two-Way compares", c.confronti, 4 * n + 3 * m},
        {"shifts by the last byte", c.salti, n, specie::conteggio},
        {"calls of the prefilter", c.chiamate,
            n / 2 + giro * (n / cerca_dettagli::resa_prefiltro::pausa + 3)},
        {"windows the prefilter passes", c.finestre, n, specie::conteggio},
        {"probes of a run", c.campioni, n / m + 1, specie::conteggio},
        {"bytes a run's probes read", c.letti, 2 * (n + m)},
        {"windows compared in place", c.candidati, n, specie::conteggio},
        {"bytes compared in place", c.in_loco, (m <= cerca_dettagli::corta ? m : 8) * n},
        {"units", c.unita(),
            m <= cerca_dettagli::corta ? (m + 2) * n + n / 8 + 8 : 24 * n + n / 8 + 3 * m + 4866},
    };
}

// The most that any sum of any block of the search takes of its bound,
// and which, in block and part.
struct peggio {
    double quota = 0;
    std::size_t blocco = 0;
    const char* parte = "";
};

inline peggio il_peggio(const registro& r, std::size_t finestre, std::size_t m)
{
    peggio p;
    for (std::size_t b = 0; b < r.blocchi.size(); ++b)
        for (const parte& q : parti(r.blocchi[b], b, finestre, m)) {
            if (q.s == specie::conteggio)
                continue;
            const double quota = static_cast<double>(q.valore) / static_cast<double>(q.limite);
            if (quota > p.quota)
                p = {quota, b, q.nome};
        }
    return p;
}

// The search with the prefilter's keeping P, runs searched as C and short
// words as B, told to r.
template <class P, cerca_dettagli::corse C = cerca_dettagli::corse::proprie,
    cerca_dettagli::corte B = cerca_dettagli::corte::in_loco>
std::size_t registra(
    std::string_view t, std::string_view x, registro& r, corsia c = corsia::automatica)
{
    osserva<P, C, B> o;
    o.r = &r;
    return cerca(t, x, c, o);
}

#endif
