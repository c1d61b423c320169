// First occurrence of a word in a text by Two-Way string matching
// (M. Crochemore, D. Perrin, "Two-way string-matching", J. ACM 38(3), 1991):
// linear in the worst case, with constant extra space. In front of it what
// filtro.h holds, skips and a filter, passes over, many at a time, the
// windows that cannot hold the word; the three take turns, the fastest
// leading.
#ifndef CONTIENE_CERCA_H
#define CONTIENE_CERCA_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "filtro.h"

namespace cerca_dettagli {

using std::size_t;

// x = x[0, l) x[l, m) with p the period of x[l, m).
struct taglio {
    size_t l;
    size_t p;
};

// Start and period of the greatest suffix of x[0, m), bytes ordered as
// unsigned values or, with inverso, the other way round.
inline taglio suffisso_massimo(const unsigned char* x, size_t m, bool inverso)
{
    size_t i = 0; // start of the greatest suffix so far
    size_t j = 1; // start of the suffix that challenges it
    size_t k = 1; // 1 + bytes of the challenger that match so far
    size_t p = 1; // period of the greatest suffix so far
    while (j + k <= m) {
        const unsigned char a = x[j + k - 1];
        const unsigned char b = x[i + k - 1];
        if (a == b) {
            if (k == p) {
                j += p;
                k = 1;
            } else {
                ++k;
            }
        } else if ((a < b) != inverso) {
            j += k;
            k = 1;
            p = j - i;
        } else {
            i = j;
            j = i + 1;
            k = 1;
            p = 1;
        }
    }
    return {i, p};
}

// Of the two greatest suffixes, the later one starts at a critical position:
// its local period is the period of the whole word.
inline taglio fattorizza(const unsigned char* x, size_t m)
{
    const taglio a = suffisso_massimo(x, m, false);
    const taglio b = suffisso_massimo(x, m, true);
    return a.l >= b.l ? a : b;
}

// Scanning x against the window at t from the left, from i on: the first
// position that differs, or m. Eight bytes at a time, since a window of a
// periodic text can agree with a long word for most of its length.
inline size_t diversa_da(const unsigned char* x, size_t m, const unsigned char* t, size_t i)
{
#ifdef CONTIENE_A_OTTO
    for (; i + 8 <= m; i += 8) {
        const std::uint64_t d = otto_da(x + i) ^ otto_da(t + i);
        if (d != 0)
            return i + static_cast<size_t>(__builtin_ctzll(d)) / 8;
    }
#endif
    while (i < m && x[i] == t[i])
        ++i;
    return i;
}

// Whether x[0, m) and t[0, m) agree, for a short x: the eight bytes at a
// time that the word has, all read, so that the only branch that depends
// on the text is the answer's, which mostly is no.
inline bool uguale_corta(const unsigned char* x, size_t m, const unsigned char* t)
{
    if (m < 8) {
        if (m < 4)
            return std::memcmp(x, t, m) == 0;
        // Two four-byte halves that overlap, as the eight-byte blocks do.
        const auto quattro = [](const unsigned char* p) {
            std::uint32_t u;
            std::memcpy(&u, p, 4);
            return u;
        };
        return ((quattro(x) ^ quattro(t)) | (quattro(x + m - 4) ^ quattro(t + m - 4))) == 0;
    }
    std::uint64_t d = 0;
    const auto differenza = [x, t](size_t i) { return otto_da(x + i) ^ otto_da(t + i); };
    for (size_t i = 0; i + 8 <= m; i += 8)
        d |= differenza(i);
    return (d | differenza(m - 8)) == 0;
}

// Scanning x[noto, l) against the window at t from the right: at most noto
// when all agree, else one past the position that differs.
inline size_t diversa_fino(const unsigned char* x, size_t l, const unsigned char* t, size_t noto)
{
    size_t i = l;
#ifdef CONTIENE_A_OTTO
    for (; i >= noto + 8; i -= 8) {
        const std::uint64_t d = otto_da(x + i - 8) ^ otto_da(t + i - 8);
        if (d != 0)
            return i - static_cast<size_t>(__builtin_clzll(d)) / 8;
    }
#endif
    while (i > noto && x[i - 1] == t[i - 1])
        --i;
    return i;
}

// The word as Two-Way sees it: cut at l, and how far a full match moves on.
struct studio {
    const unsigned char* x;
    size_t m;
    size_t l;
    size_t passo;
    bool periodica; // then a full match leaves m - passo bytes known
    bool fatto; // false until the word is studied
};

// A word not yet studied: the filter's windows are compared plainly.
inline studio da_studiare(const unsigned char* x, size_t m)
{
    return {x, m, 0, 0, false, false};
}

inline studio studia(const unsigned char* x, size_t m)
{
    const taglio f = fattorizza(x, m);
    // With x of period f.p, a full match leaves the first m - f.p bytes of
    // the window f.p further on matched already. Otherwise no period is
    // short enough to overlap two occurrences across the cut.
    const bool periodica = std::memcmp(x, x + f.p, f.l) == 0;
    const size_t passo = periodica ? f.p : (f.l > m - f.l ? f.l : m - f.l) + 1;
    return {x, m, f.l, passo, periodica, true};
}

// One step of Two-Way at window j, noto bytes at its start known to match
// and the right part known to match up to da: true on a match; otherwise j
// and noto move on to the next window that can hold the word, j past ultima
// when there is none. letti grows by the bytes compared. Every caller steps
// only at a window that fits in the text: past ultima the word's bytes
// would be compared with what follows it.
inline bool passo_due_vie(const unsigned char* t, size_t& j, [[maybe_unused]] size_t ultima,
    size_t& noto, const studio& s, size_t da, size_t& letti)
{
    assert(j <= ultima);
    const size_t i = diversa_da(s.x, s.m, t + j, da);
    letti += i - da + 1;
    if (i < s.m) {
        j += i - s.l + 1;
        noto = 0;
        return false;
    }
    const size_t k = diversa_fino(s.x, s.l, t + j, noto);
    letti += s.l - k + 1;
    if (k <= noto)
        return true;
    j += s.passo;
    noto = s.periodica ? s.m - s.passo : 0;
    return false;
}

// The fewest windows a block has: a multiple of the word's length at least
// this.
constexpr size_t blocco_minimo = std::size_t {1} << 20;

// What the ways spend, in units of about a cycle, a quarter of a
// nanosecond, as fitted to their times on this project's bench texts: a
// window scanned by the filter, an eighth of a unit as it tests two or four
// bytes (at the pace of memory), a third as it tests eight; a window it
// lets through, some 44, most of it the branches that the processor
// mispredicts there; a window that the skips stop at, a couple, since
// their stops come as foreseeably as their probes; two bytes compared,
// one; a probe of the skips, 22 where it waits on the probe before, 6
// where q bytes the word lacks move it on by a constant that the
// processor foresees; a step of Two-Way, 29, as it waits on its compare,
// and its bytes compared and passed over by memchr, two fifths and an
// eighth of a unit each.
constexpr size_t finestre_a_unita[3] = {8, 8, 3};
constexpr size_t passata_costa = 44;
constexpr size_t fermata_costa = 2;
constexpr size_t confronti_a_unita = 2;
constexpr size_t sonda_costa = 22;
constexpr size_t salto_costa = 6;
constexpr size_t passo_costa = 29;
constexpr size_t memchr_a_unita = 8;

// Two-Way alone over the windows from j to fino, until it has spent
// budget: true with the answer in j, else false with j the first window
// that can hold the word, past fino where it is done. Where the first byte
// it reads differs, the next window that can match has that byte, which
// memchr finds fast.
inline bool due_vie(
    const unsigned char* t, size_t& j, size_t fino, const studio& s, size_t& spesa, size_t budget)
{
    const size_t l = s.l;
    const unsigned char a = s.x[l];
    size_t noto = 0;
    size_t letti = 0;
    while (j <= fino && spesa < budget) {
        spesa += passo_costa;
        if (noto == 0 && t[j + l] != a) {
            if (j == fino || t[j + 1 + l] == a) {
                ++j;
                continue;
            }
            // Not past what the budget pays for, which may be all of it.
            const size_t resto = spesa < budget ? budget - spesa : 0;
            const size_t fin
                = resto > (fino - j) / memchr_a_unita ? fino : j + resto * memchr_a_unita;
            const void* q = std::memchr(t + j + 1 + l, a, fin - j);
            const size_t k = q == nullptr
                ? fin + 1
                : static_cast<size_t>(static_cast<const unsigned char*>(q) - t) - l;
            spesa += (k - j) / memchr_a_unita;
            j = k;
        } else {
            letti = 0;
            const bool trovata
                = passo_due_vie(t, j, fino, noto, s, noto == 0 ? l + 1 : std::max(l, noto), letti);
            spesa += letti * 2 / 5;
            if (trovata)
                return true;
        }
    }
    return false;
}

// The plain comparisons of a word not studied yet, since the search began
// at partenza: they may read its length and a byte for each byte moved on.
struct conto {
    size_t partenza;
    size_t letti;
};

// A word of up to corta bytes is compared in full with a window that a way
// stops at: a few loads, and no branch on where the window differs, which
// is mostly at random and so mostly mispredicted.
constexpr size_t corta = 255;

// The filter as it goes deeper within a block: the bytes it tests, two,
// four or eight, each set chosen by the windows that the one before let
// through; what a window cost at the level before it went deeper, and
// whether it went back, to stay, where going deeper did not pay.
struct profondita {
    filtro f[3];
    size_t livello;
    size_t passate; // windows let through since da
    size_t da;
    double prima; // what a window cost at the level before
    bool fermo;
    static constexpr size_t ogni = 16;
    size_t visti[ogni]; // the last windows let through
};

// What the ways share over one search of the word in the text.
struct ricerca {
    const unsigned char* t;
    size_t ultima;
    via v;
    studio w; // studied once Two-Way is needed
    conto c;
    salti* s; // none for a word too short to skip by
    const posti* dove; // where the word's bytes stand, for the skips' tables
    bool pieni; // whether those tables are filled
    filtro sparsi; // eight bytes spread over the word
    profondita p;
};

// Window j, where a way stops: true where it holds the word; otherwise j
// moves on to the next window that can. A long word is tested by the
// deepest filter's bytes first, then compared plainly while those reads
// stay within the word's length and the bytes moved on since the start;
// past that it is studied, and a step of Two-Way tests the window.
inline bool vaglia(ricerca& r, size_t& j, size_t& spesa)
{
    spesa += fermata_costa;
    const size_t m = r.w.m;
    if (m <= corta) {
        spesa += m / confronti_a_unita;
        if (uguale_corta(r.w.x, m, r.t + j))
            return true;
        ++j;
        return false;
    }
    if (!regge(r.t, j, r.sparsi)) {
        ++j;
        return false;
    }
    if (!r.w.fatto) {
        const size_t resto = std::min(m, m + (j - r.c.partenza) - r.c.letti);
        const size_t i = diversa_da(r.w.x, resto, r.t + j, 0);
        spesa += i / confronti_a_unita;
        if (i == m)
            return true;
        if (i < resto) {
            r.c.letti += i + 1;
            ++j;
            return false;
        }
        r.w = studia(r.w.x, m);
    }
    size_t noto = 0;
    size_t letti = 0;
    const bool trovata = passo_due_vie(r.t, j, r.ultima, noto, r.w, r.w.l, letti);
    spesa += letti / confronti_a_unita;
    return trovata;
}

// How a way's turn ended.
enum class esito {
    trovata, // the word is at j
    finita, // j is past the block's last window
    spesa, // the budget is spent
};

// What the filter spends a window at level l, where it let through quante
// windows of sparse.
inline double per_finestra(size_t l, size_t quante, size_t sparse)
{
    return 1.0 / static_cast<double>(finestre_a_unita[l])
        + static_cast<double>(passata_costa * quante) / static_cast<double>(sparse);
}

// Of the filter in a block, where it has let through its windows since
// p.da: deeper, where the windows it would no longer let through, were it
// to let none, would save more than the scan of more bytes costs; back, to
// stay, where going deeper did not pay for that scan.
inline void rivedi(ricerca& r, size_t j)
{
    profondita& p = r.p;
    const size_t sparse = std::max<size_t>(j - p.da, 1);
    const size_t l = p.livello;
    const double ora = per_finestra(l, p.passate, sparse);
    if (!p.fermo && l > 0 && ora >= p.prima) {
        --p.livello;
        p.fermo = true;
    } else if (!p.fermo && l < 2 && ora > per_finestra(l + 1, 0, 1)) {
        // Eight bytes are all of a short word's.
        p.f[l + 1] = l == 1 && r.w.m <= 8
            ? intera(r.w.x, r.w.m)
            : approfondisci(r.w.x, r.w.m, p.f[l], r.t, p.visti, p.passate);
        ++p.livello;
        p.prima = ora;
    }
    p.passate = 0;
    p.da = j;
}

// The windows of block b that the filter let through, from its first on,
// tested while the budget lasts: true where one holds the word, then at k;
// else k is where the scan goes on, which a step of Two-Way may have moved
// past the block, and every sixteen windows rivedi has said whether the
// filter goes deeper or back.
__attribute__((always_inline)) inline bool prova_blocco(
    ricerca& r, const blocco& b, size_t& k, size_t& spesa, size_t budget)
{
    const size_t m = r.w.m;
    profondita& p = r.p;
    const size_t livello = p.livello;
    k = b.base + primo_bit(b.maschera);
    for (;;) {
        p.visti[p.passate] = k;
        spesa += passata_costa;
        if (m <= corta) {
            spesa += m / confronti_a_unita;
            if (uguale_corta(r.w.x, m, r.t + k))
                return true;
            ++k;
        } else if (vaglia(r, k, spesa)) {
            return true;
        }
        if (++p.passate == profondita::ogni)
            rivedi(r, k);
        const std::uint64_t resto = k - b.base >= 64 ? 0 : b.maschera >> (k - b.base);
        if (resto == 0)
            k = std::max(k, b.fine);
        if (resto == 0 || spesa >= budget || p.livello != livello)
            return false;
        k += primo_bit(resto);
    }
}

// The filter from window j to fino, the windows it lets through tested in
// the scan's own loop, until it has spent budget; at the end of the turn,
// rivedi also has its say on the windows that it let through.
inline esito col_filtro(ricerca& r, size_t& j, size_t fino, size_t budget, size_t& spesa)
{
    profondita& p = r.p;
    // Windows let through are counted from the turn's start: another way
    // may have gone far since the last of them.
    p.passate = 0;
    p.da = j;
    bool trovata = false;
    while (spesa < budget && j <= fino && !trovata) {
        const size_t livello = p.livello;
        const auto esamina = [&](const blocco& b) __attribute__((always_inline))
        {
            spesa += (b.fine - j) / finestre_a_unita[livello];
            trovata = prova_blocco(r, b, j, spesa, budget);
            return trovata || spesa >= budget || p.livello != livello || j != b.fine;
        };
        // Not past what the budget pays for.
        const size_t pagate = (budget - spesa) * finestre_a_unita[livello];
        const size_t fin = fino - j > pagate ? j + pagate : fino;
        const blocco b = scandisci(r.v, r.t, j, fin, p.f[livello], r.ultima, esamina);
        if (b.maschera == 0) {
            spesa += (b.base - j) / finestre_a_unita[livello];
            j = b.base;
        }
    }
    if (trovata)
        return esito::trovata;
    // A turn too short for the windows of a review still tells something.
    if (p.passate >= profondita::ogni / 4)
        rivedi(r, j);
    return j > fino ? esito::finita : esito::spesa;
}

// The skips from window j to fino, the windows they stop at tested by
// vaglia, until they have spent budget.
inline esito coi_salti(ricerca& r, size_t& j, size_t fino, size_t budget, size_t& spesa)
{
    if (!r.pieni) {
        riempi(*r.s, r.w.x, *r.dove);
        r.pieni = true;
    }
    while (spesa < budget && j <= fino) {
        size_t sonde = 0;
        size_t corse = 0;
        // Not past what the budget pays for.
        const size_t salti_pagati = (budget - spesa) / salto_costa + 1;
        const size_t fin
            = fino - j > salti_pagati * r.s->tutto ? j + salti_pagati * r.s->tutto : fino;
        j = scorri_salti(r.t, j, fin, *r.s, sonde, corse, (budget - spesa) / sonda_costa + 1);
        spesa += sonda_costa * sonde + salto_costa * corse;
        if (j > fino)
            return esito::finita;
        if (spesa >= budget)
            break;
        if (vaglia(r, j, spesa))
            return esito::trovata;
    }
    return j > fino ? esito::finita : esito::spesa;
}

// Two-Way alone from window j to fino, until it has spent budget.
inline esito a_due_vie(ricerca& r, size_t& j, size_t fino, size_t budget, size_t& spesa)
{
    if (!r.w.fatto)
        r.w = studia(r.w.x, r.w.m);
    if (due_vie(r.t, j, fino, r.w, spesa, budget))
        return esito::trovata;
    return j > fino ? esito::finita : esito::spesa;
}

using modo = esito (*)(ricerca&, size_t&, size_t, size_t, size_t&);

// The most bytes a way can move on a unit spent: the filter scanning two
// bytes a window, the skips moving on past q bytes that the word lacks
// every probe, or past a last byte that it lacks, Two-Way passing over
// bytes with memchr.
inline size_t resa_massima(const ricerca& r, size_t k)
{
    switch (k) {
    case 0:
        return finestre_a_unita[0];
    case 1:
        return std::max(r.s->tutto / salto_costa, r.w.m / sonda_costa);
    default:
        return memchr_a_unita;
    }
}

// The ways' turns in a block: what each moved on and spent in its last
// turn, before it has had one the most it could move on a unit; and which
// leads.
struct turni {
    size_t avanti[3];
    size_t spese[3];
    size_t primo;

    // Whether way a moved on faster than way b, by quarti quarters of b's
    // pace.
    bool batte(size_t a, size_t b, std::uint64_t quarti) const
    {
        using u64 = std::uint64_t;
        return 4 * u64 {avanti[a]} * spese[b] > quarti * u64 {avanti[b]} * spese[a];
    }
};

// Whether way k sits out a round in which meglio has been the fastest so
// far: where it is not there, where at its best it could not move on as
// fast, or, for Two-Way while a long word is not studied, where meglio
// moved on a byte a unit or more, which study would hardly pay for.
inline bool fuori(const ricerca& r, const turni& g, size_t k, size_t meglio)
{
    const std::uint64_t spesa = g.spese[meglio];
    return (k == 1 && r.s == nullptr) || resa_massima(r, k) * spesa <= g.avanti[meglio]
        || (k == 2 && !r.w.fatto && r.w.m > corta && spesa <= g.avanti[meglio]);
}

// A turn of way k from window j, of up to budget units in pieces of
// pezzo: how it ended. It stops early where a piece moved on less than a
// quarter as fast as the way's last turn did, since the text has changed
// under it: a way that took the lead on prose does not spend its whole
// turn on a line of '=' that it crawls over. What it moved on and spent
// goes to g.
inline esito turno(
    ricerca& r, size_t& j, size_t fino, turni& g, size_t k, size_t budget, size_t pezzo)
{
    const modo vie[3] = {col_filtro, coi_salti, a_due_vie};
    const size_t livello = r.p.livello;
    const size_t da = j;
    // The pace of its last turn, against which each piece is set.
    const std::uint64_t prima_avanti = g.avanti[k];
    const std::uint64_t prima_spese = g.spese[k];
    size_t spesa = 0;
    esito e = esito::spesa;
    for (bool crollo = false; e == esito::spesa && spesa < budget && !crollo;) {
        const size_t prima = j;
        const size_t gia = spesa;
        e = vie[k](r, j, fino, gia + pezzo, spesa);
        const std::uint64_t avanti = j - prima;
        const std::uint64_t speso = std::max<size_t>(spesa - gia, 1);
        crollo = 4 * avanti * prima_spese < speso * prima_avanti;
    }
    g.avanti[k] = j - da;
    g.spese[k] = std::max<size_t>(spesa, 1);
    // A filter that went deeper or back in its turn is taken to move on as
    // fast as it can, until a turn tells otherwise.
    if (k == 0 && r.p.livello != livello) {
        g.avanti[k] = resa_massima(r, 0);
        g.spese[k] = 1;
    }
    return e;
}

// One round of the ways' turns from window j to fino, the leader's of capo
// units but in the block's first, the others' of altro: how the last turn
// ended. The fastest of the round leads the next; a way takes the lead from
// the leader only if it moved on a quarter faster, so that two ways about
// as fast do not change places at every round.
inline esito giro(ricerca& r, size_t& j, size_t fino, turni& g, bool primo_giro)
{
    constexpr size_t capo = 32768;
    constexpr size_t altro = 1024;
    // The leader, then the others from the cheapest on.
    size_t ordine[3] = {g.primo, 0, 0};
    for (size_t k = 0, n = 1; k < 3; ++k)
        if (k != g.primo)
            ordine[n++] = k;
    size_t meglio = g.primo;
    esito e = esito::spesa;
    for (size_t n = 0; n < 3 && e == esito::spesa; ++n) {
        const size_t k = ordine[n];
        if (n > 0 && fuori(r, g, k, meglio))
            continue;
        e = n == 0 && !primo_giro ? turno(r, j, fino, g, k, capo, 4 * altro)
                                  : turno(r, j, fino, g, k, altro, altro);
        if (g.batte(k, meglio, primo_giro || meglio != g.primo ? 4 : 5))
            meglio = k;
    }
    g.primo = meglio;
    return e;
}

// The windows of the text in blocks of lungo, each searched the same way
// whatever came before it, by rounds of the ways' turns, each going on
// from where the one before stopped: in a block's first round every way has
// a short turn, the cheapest first; then the one that moved on fastest
// leads, with a long turn. The skips lead first for a word so long that
// they pass over more than the filter scans for the same units, but for
// the text's first block: there a word found at once does not wait for
// their tables. The answer, or npos.
inline size_t a_blocchi(ricerca& r, size_t lungo)
{
    size_t j = 0;
    while (j <= r.ultima) {
        const size_t resto = lungo - j % lungo;
        const size_t fino = r.ultima - j < resto ? r.ultima : j + resto - 1;
        r.p.livello = 0;
        r.p.fermo = false;
        turni g {{resa_massima(r, 0), r.s != nullptr ? resa_massima(r, 1) : 0, resa_massima(r, 2)},
            {1, 1, 1}, r.s != nullptr && r.w.m >= 256 && j > 0 ? 1U : 0U};
        esito e = giro(r, j, fino, g, true);
        while (e == esito::spesa)
            e = giro(r, j, fino, g, false);
        if (e == esito::trovata)
            return j;
    }
    return std::string_view::npos;
}

} // namespace cerca_dettagli

// Position of the first occurrence of parola in testo, or npos; an empty word
// occurs at 0. The same answer as std::string_view::find.
//
// In front of Two-Way, two ways pass over many windows that cannot hold the
// word: the filter, which passes over those whose bytes at a few offsets
// differ from the word's (two of its rarest, then four, then eight where
// too many windows pass), and for a word of 32 bytes or more the skips by
// its runs of q bytes. A window that they do not pass over is compared
// with the word: one of up to 255 bytes in full, a longer one plainly
// while the word is not studied, which it is only once those comparisons
// read too much or Two-Way alone is to run.
//
// The text is searched in blocks of windows, each at least 1 MiB and a
// multiple of the word's length, and each block the same way whatever
// came before it (a_blocchi): the three ways take turns, the fastest of
// the round before with a turn of capo units, the others one of altro
// each. No text can steer that for long: take the way that would cost the
// least over a block alone, C units. Each round it has a turn of at least
// altro units, or else the round's fastest so far moved on faster than it
// ever can, over a stretch that it would take at least as long for; the
// stretches of its turns are apart, and together would cost it no more
// than C. A round costs at most capo + 2 altro. So a block costs at most
// (capo + 2 altro) / altro = 34 times C, the turns' restarts aside; and
// where one way is the fastest all through it and leads, its own turns and
// at most 2 altro / capo = 1/16 more for the others'.
//
// Linear all the same. A probe of the skips moves on at least a byte; a
// scan tests each window at most once a filter, at most eight bytes each;
// each window stopped at or let through costs a plain comparison of at
// most 255 bytes, a test of the filter's bytes, a plain comparison within
// the budget below, or one step of Two-Way, which starts there knowing
// nothing; memchr reads each byte once, then moves past it. A window that
// mismatches in the right part x[l, m) pays for the bytes it read with a
// shift as long, also when a way before it had made it forget what was
// known. One that reads the left part pays for it with its shift, which is
// longer than l: the cut comes before the word's period p, since were
// l >= p the suffix at l - p would begin with x[l, m) and be greater in
// either order of the bytes, and x[l, m) would not be the greatest suffix.
// That leaves the windows that read the right part in full after such a
// reset; take two of them d apart. Where d >= m - l, the second read costs
// no more than the bytes moved on since the first. Where d < m - l, the
// reads overlap, so d is a period of the right part, and d >= p; and were
// d <= m - l - p, they would overlap by p or more, and the text under both
// would have period p. A word without the period p moves on more than
// m - l after the first, so it has that period; with l < p the window p
// after the first would then hold the word, and so be the second, whose
// read ends the search. So d > max(p, m - l - p) >= (m - l) / 2: each such
// read costs at most two bytes a byte moved on. Before the word is
// studied, the plain comparisons read at most its length and a byte for
// each byte moved on. The study, once, reads the word a few times.
inline std::size_t cerca(std::string_view testo, std::string_view parola, via v = via::automatica)
{
    using namespace cerca_dettagli;
    constexpr size_t npos = std::string_view::npos;
    constexpr size_t breve = 4096;
    const size_t n = testo.size();
    const size_t m = parola.size();
    if (m == 0)
        return 0;
    if (m > n)
        return npos;
    // Asking the processor for its ways costs some microseconds a CPUID
    // under a hypervisor, more than a short text's whole search.
    if (v == via::automatica && n < breve)
        v = via::otto;
    const auto* t = reinterpret_cast<const unsigned char*>(testo.data());
    const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
    if (m == 1) {
        const void* q = std::memchr(t, x[0], n);
        return q == nullptr ? npos : static_cast<size_t>(static_cast<const unsigned char*>(q) - t);
    }

    const size_t ultima = n - m;
    if (v == via::nessuna) {
        size_t j = 0;
        size_t spesa = 0;
        return due_vie(t, j, ultima, studia(x, m), spesa, npos) ? j : npos;
    }
    if (v == via::automatica)
        v = via_migliore();
    // A word of up to four bytes is a filter of all its bytes: the first
    // window that passes it holds the word.
    if (m <= 4) {
        const size_t j = scorri(v, t, 0, ultima, intera(x, m));
        return j > ultima ? npos : j;
    }
    posti p;
    trova_posti(p, x, m);
    ricerca r {t, ultima, v, da_studiare(x, m), {0, 0}, nullptr, &p, false, {}, {}};
    r.p.f[0] = coppia(x, m, p);
    // Only a long word's windows are tested by them before a comparison.
    if (m > corta)
        r.sparsi = approfondisci(
            x, m, approfondisci(x, m, r.p.f[0], nullptr, nullptr, 0, 8), nullptr, nullptr, 0, 8);
    salti s;
    if (m >= salti::minimo) {
        misura(s, m, p);
        r.s = &s;
    }
    const size_t lungo = (blocco_minimo + m - 1) / m * m;
    return a_blocchi(r, lungo);
}

#endif
