// The schedule's bound, in its own units: over texts built to steer it,
// what each block costs the search against what each of its ways alone
// spends there, by the same reckoning, piece by piece. No block may cost
// more than 4 C + (k - 1) E, C the cheapest way's units alone, k the ways,
// E two pieces and what one can spend past its budget; where one way leads
// all through a text and is fast, more than that way alone and a taste of
// each other way after each of its turns and at the start; and no piece
// may move on faster than its way's best pace, or cost more than a piece
// and the most its last step can spend past it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cerca.h"
#include "sequenza.h"
#include "testi.h"

namespace {

using cerca_dettagli::opzioni;
using cerca_dettagli::parte;
using cerca_dettagli::pezzo_fatto;

// What the pieces of one search cost, block by block.
struct registro {
    std::vector<std::uint64_t> unita;
    std::vector<std::uint64_t> pezzi;
    std::uint64_t spesa_massima = 0;
    pezzo_fatto piu_caro {};
    bool troppo_veloce = false;
    pezzo_fatto primo_troppo {};

    static void annota(void* dati, const pezzo_fatto& p)
    {
        auto& r = *static_cast<registro*>(dati);
        if (r.unita.size() <= p.blocco) {
            r.unita.resize(p.blocco + 1, 0);
            r.pezzi.resize(p.blocco + 1, 0);
        }
        r.unita[p.blocco] += p.spesa;
        if (p.spesa > r.spesa_massima) {
            r.spesa_massima = p.spesa;
            r.piu_caro = p;
        }
        ++r.pezzi[p.blocco];
        if ((p.a - p.da) * p.resa.unita > p.spesa * p.resa.byte && !r.troppo_veloce) {
            r.troppo_veloce = true;
            r.primo_troppo = p;
        }
    }
};

unsigned bit(parte p)
{
    return 1U << static_cast<unsigned>(p);
}

registro misura(std::string_view testo, std::string_view parola, unsigned senza, bool& giusta)
{
    registro r;
    const cerca_dettagli::osservatore chi {registro::annota, &r};
    opzioni o;
    o.senza = senza;
    o.chi = &chi;
    giusta = cerca(testo, parola, o) == testo.find(parola);
    return r;
}

// Occurrences of the word broken: its last byte made '#'.
void rompi(std::string& t, std::string_view parola)
{
    for (std::size_t k = t.find(parola); k != std::string::npos; k = t.find(parola, k + 1))
        t[k + parola.size() - 1] = '#';
}

constexpr std::size_t mib = std::size_t {1} << 20;

struct caso {
    const char* nome;
    std::string testo;
    std::string parola;
    bool un_capo; // one way the fastest all through, and fast
};

// Blocks of lungo bytes, each opening with apertura and going on with what
// resto makes.
template <class F>
std::string per_blocchi(std::size_t n, std::size_t lungo, const std::string& apertura, F resto)
{
    std::string t;
    t.reserve(n);
    while (t.size() < n) {
        t += apertura;
        t += resto(lungo - apertura.size());
    }
    t.resize(n);
    return t;
}

std::size_t lungo_di(std::size_t m)
{
    return (cerca_dettagli::blocco_minimo + m - 1) / m * m;
}

std::vector<caso> casi()
{
    sequenza g(33);
    std::vector<caso> r;
    // Over {0, 1}, a word of one 1 among 0s, and one of two: each block
    // opening the same 160 bytes, the rest at random, no occurrence whole.
    for (const std::string parola : {"00000100", "00001100"}) {
        const std::string apertura = a_caso("01", 160, g);
        std::string t = per_blocchi(16 * mib, lungo_di(parola.size()), apertura,
            [&](std::size_t n) { return a_caso("01", n, g); });
        rompi(t, parola);
        r.push_back({"0/1, blocks opening alike", t, parola, false});
    }
    // Blocks opening on runs of spaces amid English, a word of 24 spaces.
    {
        const std::string parola(24, ' ');
        std::string apertura;
        while (apertura.size() < 4096)
            apertura += std::string(1 + g.sotto(23), ' ') + inglese(1 + g.sotto(8), g);
        const std::string t = per_blocchi(4 * mib, lungo_di(parola.size()), apertura,
            [&](std::size_t n) { return inglese(n, g); });
        r.push_back({"24 spaces, blocks opening on spaces", t, parola, false});
        r.push_back({"24 spaces, English", inglese(4 * mib, g), parola, false});
    }
    r.push_back({"e x 40, English", inglese(4 * mib, g), std::string(40, 'e'), false});
    // A way that takes the lead and turns slow at once, at every place in
    // a piece: English, in which the filter leads, then near copies of
    // the word, which the filter lets through, in stretches of many
    // lengths.
    {
        const std::string parola = a_caso("abcdefghijklmnopqrstuvwxyz", 40, g);
        std::string copia = parola;
        copia[39] = '#';
        for (const std::size_t tratto : {1000U, 3000U, 17000U, 70000U}) {
            std::string t;
            while (t.size() < 4 * mib) {
                t += inglese(tratto, g);
                for (std::size_t k = 0; k < tratto / 40 + 1; ++k)
                    t += copia;
            }
            t.resize(4 * mib);
            r.push_back({"English, then near copies", t, parola, false});
        }
    }
    // A leader that turns slow for good just after it took the lead: each
    // block opens on prose, where the filter leads, and goes on with the
    // filter's two bytes d apart as in the word, d of one then d of the
    // other, so that it lets every other window through, while the skips,
    // which find none of those q-grams in the word, fly.
    {
        const std::string parola = a_caso("abcdefghijklmnopqrstuvwxyz", 40, g);
        const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
        cerca_dettagli::posti p {};
        cerca_dettagli::trova_posti(p, x, parola.size());
        const cerca_dettagli::filtro f = cerca_dettagli::coppia(x, parola.size(), p);
        const std::size_t primo = std::min(f.o[0], f.o[1]);
        const std::size_t d = std::max<std::size_t>(std::max(f.o[0], f.o[1]) - primo, 1);
        const auto pari = [&](std::size_t n) {
            std::string t(n, ' ');
            for (std::size_t i = 0; i < n; ++i)
                t[i] = static_cast<char>(x[(i / d) % 2 == 0 ? primo : primo + d]);
            return t;
        };
        for (const std::size_t apertura : {5000U, 40000U}) {
            const std::string t
                = per_blocchi(4 * mib, lungo_di(parola.size()), inglese(apertura, g), pari);
            r.push_back({"prose, then the filter's pair", t, parola, false});
        }
    }
    // Pieces that end on every kind of stretch: 0/1, where every way but
    // Two-Way crawls, then prose, in stretches of lengths prime to a
    // piece's.
    for (const std::size_t tratto : {4099U, 32771U}) {
        const std::string parola = "people";
        std::string t;
        while (t.size() < 4 * mib)
            t += a_caso("01", tratto, g) + inglese(tratto, g);
        t.resize(4 * mib);
        rompi(t, parola);
        r.push_back({"0/1 and prose by turns", t, parola, false});
    }
    // Copies of a long word with its first byte changed, side by side: once
    // a piece of Two-Way has studied the word, the windows that the others
    // stop at must still cost what they cost those ways alone, a plain
    // comparison that ends at the first byte.
    for (const std::size_t m : {256U, 2000U, 4096U}) {
        std::string parola = a_caso("abcdefghijklmnopqrstuvwxyz", m, g);
        parola[0] = 'a';
        std::string copia = parola;
        copia[0] = 'b';
        std::string t;
        while (t.size() < 4 * mib)
            t += copia;
        r.push_back({"copies of a long word, its first byte changed", t, parola, false});
    }
    // Where one way leads all through: the filter on prose with a word of
    // letters, the skips with a long one.
    r.push_back({"English, 16 letters", inglese(4 * mib, g), "qwertyuiopasdfgh", true});
    r.push_back({"English, 300 letters", inglese(4 * mib, g),
        a_caso("abcdefghijklmnopqrstuvwxyz", 300, g), true});
    return r;
}

using ull = unsigned long long;

// Block b of case c against its bounds, the schedule's units u and the
// cheapest way's alone; false, and why, where it passes one. peggio and
// oltre keep the worst ratio to that way and to the bound.
bool nel_limite(const caso& c, std::size_t b, std::uint64_t u, std::uint64_t minimo, double& peggio,
    double& oltre)
{
    const std::size_t m = c.parola.size();
    const std::size_t k = m >= cerca_dettagli::salti::minimo ? 3 : 2;
    const std::uint64_t scarto = 2 * cerca_dettagli::pezzo_pieno + cerca_dettagli::eccesso(m);
    const std::uint64_t limite = 4 * minimo + (k - 1) * scarto;
    peggio = std::max(peggio, static_cast<double>(u) / static_cast<double>(minimo));
    oltre = std::max(oltre, static_cast<double>(u) / static_cast<double>(limite));
    if (u > limite) {
        std::printf("%s, word of %zu: block %zu costs %llu units, the cheapest way alone %llu, "
                    "over the bound of %llu\n",
            c.nome, m, b, static_cast<ull>(u), static_cast<ull>(minimo), static_cast<ull>(limite));
        return false;
    }
    // The leader's own, and the others' tastes after each turn and at the
    // block's start.
    const std::uint64_t turno
        = std::uint64_t {cerca_dettagli::pezzi_a_turno} * cerca_dettagli::pezzo_pieno;
    const std::uint64_t assaggi = (minimo + turno - 1) / turno + 1;
    const std::uint64_t da_solo
        = minimo + assaggi * (k - 1) * (cerca_dettagli::assaggio + cerca_dettagli::eccesso(m));
    if (c.un_capo && u > da_solo) {
        std::printf("%s: block %zu costs %llu units, more than the fastest way alone and the "
                    "others' tastes, %llu\n",
            c.nome, b, static_cast<ull>(u), static_cast<ull>(da_solo));
        return false;
    }
    return true;
}

// Whether no piece of a search moved on faster than its way can, or cost
// more than a piece and what the last of its steps can spend past it.
bool nel_ritmo(const caso& c, const registro& r)
{
    const std::uint64_t pieno
        = cerca_dettagli::pezzo_pieno + cerca_dettagli::eccesso(c.parola.size());
    if (r.spesa_massima > pieno) {
        std::printf("%s: a piece of way %zu from %zu to %zu cost %llu units, more than %llu\n",
            c.nome, r.piu_caro.via, r.piu_caro.da, r.piu_caro.a, static_cast<ull>(r.spesa_massima),
            static_cast<ull>(pieno));
        return false;
    }
    if (!r.troppo_veloce)
        return true;
    const pezzo_fatto& p = r.primo_troppo;
    std::printf("%s: way %zu moved on %zu bytes for %zu units, faster than its best pace of "
                "%llu bytes to %llu units\n",
        c.nome, p.via, p.a - p.da, p.spesa, static_cast<ull>(p.resa.byte),
        static_cast<ull>(p.resa.unita));
    return false;
}

// The search with every way, and with each alone, over case c.
bool esamina(const caso& c)
{
    const parte vie[3] = {parte::filtro, parte::salti, parte::due_vie};
    const unsigned tutte = bit(parte::filtro) | bit(parte::salti) | bit(parte::due_vie);
    const std::size_t m = c.parola.size();
    bool giusta = true;
    const registro insieme = misura(c.testo, c.parola, 0, giusta);
    std::vector<registro> soli;
    for (const parte v : vie)
        if (v != parte::salti || m >= cerca_dettagli::salti::minimo)
            soli.push_back(misura(c.testo, c.parola, tutte & ~bit(v), giusta));
    bool bene = giusta;
    if (!giusta)
        std::printf("%s: a wrong answer\n", c.nome);
    double peggio = 0;
    double oltre = 0;
    for (std::size_t b = 0; b < insieme.unita.size(); ++b) {
        std::uint64_t minimo = UINT64_MAX;
        for (const registro& s : soli)
            if (b < s.unita.size())
                minimo = std::min(minimo, s.unita[b]);
        bene = nel_limite(c, b, insieme.unita[b], minimo, peggio, oltre) && bene;
    }
    bene = nel_ritmo(c, insieme) && bene;
    for (const registro& s : soli)
        bene = nel_ritmo(c, s) && bene;
    std::printf("%-40s m %4zu: worst block %.2f times the cheapest way, %.2f of the bound\n",
        c.nome, m, peggio, oltre);
    return bene;
}

} // namespace

int main()
{
    bool bene = true;
    for (const caso& c : casi())
        bene = esamina(c) && bene;
    return bene ? EXIT_SUCCESS : EXIT_FAILURE;
}
