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
// window scanned by the filter, an eighth of a unit for its first two
// bytes (at the pace of memory) and as much for each further pair that a
// level of it reads; a window it lets through, some 44, most of it the
// branches that the processor mispredicts there; a window that the skips
// stop at, a couple, since their stops come as foreseeably as their
// probes; two bytes compared, one; a probe of the skips, 22 where it waits
// on the probe before, 3 where q bytes the word lacks move it on by a
// constant that the processor foresees; a step of Two-Way, 29, as it waits
// on its compare, and its bytes compared and passed over by memchr, two
// fifths and a sixteenth of a unit each; the study of a word, a unit a
// byte, as it reads the word a few times. The skips' runs and memchr's
// bytes were refitted, from 6 and an eighth, on each way alone over the
// bench's 16 MiB texts: at those, natural text and protein took 0.12 to
// 0.14 ns a unit of the skips, and Two-Way's memchr on the texts where it
// leads 0.09 to 0.11. The scan asks for the text in_anticipo bytes ahead:
// the least that kept the AVX2 scan of a 256 MiB text at the pace of
// memory on this project's machine.
constexpr size_t finestre_a_unita = 8;
constexpr size_t passata_costa = 44;
constexpr size_t fermata_costa = 2;
constexpr size_t confronti_a_unita = 2;
constexpr size_t sonda_costa = 22;
constexpr size_t salto_costa = 3;
constexpr size_t passo_costa = 29;
constexpr size_t memchr_a_unita = 16;
constexpr size_t in_anticipo = 8192;

// The schedule's pieces, in units: a way that leads has pieces of
// pezzo_pieno, the others' tastes of assaggio, and a turn is pezzi_a_turno
// pieces at most. A piece is long enough for its pace to tell against its
// restart (a few windows let through, a step of Two-Way); a taste, short
// enough that two of them cost under 1% of a turn, about a block at the
// filter's best pace. Longer pieces made the scan of a text where the
// filter lets nothing through no faster.
constexpr size_t pezzo_pieno = 4096;
constexpr size_t assaggio = 512;
constexpr size_t pezzi_a_turno = 32;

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

// The plain comparisons of the windows that a way stops at, since the search
// began at partenza: they may read the word's length and a byte for each
// byte moved on; once they would read more, finite, a step of Two-Way tests
// those windows instead. Two-Way's own study does not end them: a window
// that the filter or the skips stop at costs the same whether or not
// Two-Way has had a piece.
struct conto {
    size_t partenza;
    size_t letti;
    bool finite;
};

// A word of up to corta bytes is compared in full with a window that a way
// stops at: a few loads, and no branch on where the window differs, which
// is mostly at random and so mostly mispredicted.
constexpr size_t corta = 255;

// The parts of the search that can be left out, so that the bench can time
// what each is worth: the three ways, the filter's second and third
// levels, the skips' shift by a window's last byte, the scan's asking for
// the text ahead.
enum class parte : unsigned {
    filtro,
    salti,
    due_vie,
    quattro,
    otto,
    horspool,
    anticipo,
};
constexpr unsigned parti = 7;

// A pace: bytes moved on over units spent.
struct ritmo {
    std::uint64_t byte;
    std::uint64_t unita;
};

inline bool piu_lento(ritmo a, ritmo b)
{
    return a.byte * b.unita < b.byte * a.unita;
}

inline ritmo piu_veloce(ritmo a, ritmo b)
{
    return piu_lento(a, b) ? b : a;
}

// How a piece of a way's turn went on: fast where no way could have passed
// over its stretch for less than a quarter of what it cost.
enum class andatura {
    veloce,
    lenta,
};

// One piece of a turn, as the schedule reckons it: the block, by its
// number; the way, 0 for the filter, 1 the skips, 2 Two-Way; the windows
// it went from and to; the units it spent; how fast the way can go.
struct pezzo_fatto {
    size_t blocco;
    size_t via;
    size_t da;
    size_t a;
    size_t spesa;
    andatura come;
    ritmo resa;
};

// Whoever watches the schedule, told of each piece.
struct osservatore {
    void (*pezzo)(void* dati, const pezzo_fatto& p);
    void* dati;
};

// How the search goes: the filter's way, the parts left out, one bit a
// parte, and who watches.
struct opzioni {
    via v = via::automatica;
    unsigned senza = 0;
    const osservatore* chi = nullptr;

    [[nodiscard]] bool manca(parte p) const
    {
        return (senza >> static_cast<unsigned>(p) & 1U) != 0;
    }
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
    filtro f; // the filter's bytes, by levels
    size_t anticipo;
    horspool h;
    const osservatore* chi;
};

// Window j, where a way stops: true where it holds the word; otherwise j
// moves on to the next window that can. A long word is tested by the
// filter's bytes first, then compared plainly while those reads stay
// within the word's length and the bytes moved on since the start; past
// that it is studied, and a step of Two-Way tests the window.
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
    if (!regge(r.t, j, r.f)) {
        ++j;
        return false;
    }
    if (!r.c.finite) {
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
        r.c.finite = true;
    }
    if (!r.w.fatto) {
        r.w = studia(r.w.x, m);
        spesa += m;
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

// The windows of block b that the filter let through, from its first on,
// tested while the budget lasts: true where one holds the word, then at k;
// else k is where the scan goes on, which a step of Two-Way may have moved
// past the block.
__attribute__((always_inline)) inline bool prova_blocco(
    ricerca& r, const blocco& b, size_t& k, size_t& spesa, size_t budget)
{
    k = b.base + primo_bit(b.maschera);
    for (;;) {
        spesa += passata_costa;
        if (vaglia(r, k, spesa))
            return true;
        const std::uint64_t resto = k - b.base >= 64 ? 0 : b.maschera >> (k - b.base);
        if (resto == 0)
            k = std::max(k, b.fine);
        if (resto == 0 || spesa >= budget)
            return false;
        k += primo_bit(resto);
    }
}

// The filter from window j to fino, the windows it lets through tested in
// the scan's own loop, until it has spent budget. The scan is paid for as
// it goes: its windows, and the pairs its deeper levels read, an eighth of
// a unit each, rounded up.
inline esito col_filtro(ricerca& r, size_t& j, size_t fino, size_t budget, size_t& spesa)
{
    const size_t a_unita = finestre_a_unita;
    size_t piu = 0;
    size_t pagati = 0;
    const auto paga = [&](size_t fine) {
        spesa += (fine - j + a_unita - 1) / a_unita + (piu - pagati + a_unita - 1) / a_unita;
        pagati = piu;
    };
    bool trovata = false;
    while (spesa < budget && j <= fino && !trovata) {
        // Not past what the budget pays for, the windows and the deeper
        // levels' pairs together, at least a block and its levels for the
        // scan to move on; whole blocks of 64, or the last ones go one at a
        // time. What the windows let through cost comes off as they do.
        const size_t pagate = (budget - spesa) * a_unita;
        const size_t intere = std::max<size_t>(pagate / 64, 1) * 64;
        const size_t fin = fino - j >= intere ? j + intere - 1 : fino;
        size_t limite = std::max<size_t>(pagate, size_t {4} * 64);
        const auto esamina = [&](const blocco& b) __attribute__((always_inline))
        {
            const size_t contati = b.fine - j + piu - pagati;
            const size_t prima = spesa;
            paga(b.fine);
            trovata = prova_blocco(r, b, j, spesa, budget);
            const size_t altro = (spesa - prima) * a_unita - contati;
            limite = limite > altro ? limite - altro : 0;
            return trovata || spesa >= budget || j != b.fine;
        };
        const blocco b
            = scandisci(r.v, r.t, j, fin, r.f, r.ultima, r.anticipo, limite, piu, esamina);
        if (b.maschera == 0) {
            paga(b.base);
            j = b.base;
        }
    }
    if (trovata)
        return esito::trovata;
    return j > fino ? esito::finita : esito::spesa;
}

// The skips from window j to fino, the windows they stop at tested by
// vaglia, until they have spent budget.
inline esito coi_salti(ricerca& r, size_t& j, size_t fino, size_t budget, size_t& spesa)
{
    if (!r.pieni) {
        riempi(*r.s, r.w.x, *r.dove, r.h);
        r.pieni = true;
    }
    while (spesa < budget && j <= fino) {
        size_t sonde = 0;
        size_t corse = 0;
        // Not past what the budget pays for: half of it for each kind of
        // probe, which stop apart.
        const size_t meta = (budget - spesa) / 2;
        const size_t salti_pagati = meta / salto_costa + 1;
        const size_t fin
            = fino - j > salti_pagati * r.s->tutto ? j + salti_pagati * r.s->tutto : fino;
        j = scorri_salti(r.t, j, fin, *r.s, sonde, corse, meta / sonda_costa + 1);
        spesa += sonda_costa * sonde + salto_costa * corse;
        if (j > fino)
            return esito::finita;
        // Only a window the skips stopped at is tested, after its probe.
        if (spesa >= budget || j > fin)
            continue;
        if (vaglia(r, j, spesa))
            return esito::trovata;
    }
    return j > fino ? esito::finita : esito::spesa;
}

// Two-Way alone from window j to fino, until it has spent budget.
inline esito a_due_vie(ricerca& r, size_t& j, size_t fino, size_t budget, size_t& spesa)
{
    if (!r.w.fatto) {
        r.w = studia(r.w.x, r.w.m);
        spesa += r.w.m;
    }
    if (due_vie(r.t, j, fino, r.w, spesa, budget))
        return esito::trovata;
    return j > fino ? esito::finita : esito::spesa;
}

// The most bytes a way can move on for the units it spends, whatever the
// text: a window scanned by the filter, or a window let through that a
// step of Two-Way moves on by up to the word's length; q bytes that the
// word lacks, or a probe of the skips moving on by up to its length; a byte
// passed over by memchr, or a step of Two-Way.
inline ritmo resa_massima(const ricerca& r, size_t k)
{
    const size_t m = r.w.m;
    switch (k) {
    case 0:
        return piu_veloce({finestre_a_unita, 1}, {m, passata_costa + fermata_costa});
    case 1:
        return piu_veloce({r.s->tutto, salto_costa}, {m, sonda_costa});
    default:
        return piu_veloce({memchr_a_unita, 1}, {m, passo_costa});
    }
}

// The most a piece can spend past its budget: the scan's last block and
// its levels, the last window it tests, the last probes of the skips, a
// step of Two-Way over the word twice, or the study of the word. What two
// ways' slow spending can differ by is twice a piece and this.
inline size_t eccesso(size_t m)
{
    return 64 + passata_costa + fermata_costa + passo_costa + 2 * m;
}

// A block's rounds: which ways take part, and how many; what each has
// spent on its slow pieces and the pace of its last piece; the fastest any
// of them can go; the longest stretch that one of their steps moves on;
// by how much a way's slow spending may pass the least for it to have a
// piece, and past how much it is ahead.
struct giri {
    size_t blocco;
    bool in_gara[3];
    size_t quante;
    size_t lenti[3];
    ritmo ultimo[3];
    ritmo massima;
    size_t lungo;
    size_t scarto;
    size_t avanti;
};

// Whether way k may have a piece, which may turn out slow, while capo
// leads: where what it spent on slow pieces is at most scarto over the
// least that any way did; or, for the leader, where no other way is ahead
// and it spent at most 5 - k times the least and scarto, k the ways. A way
// that had a piece by the first rule is not ahead after it, so at most one
// way ever is.
inline bool puo(const giri& g, size_t k, size_t capo)
{
    if (!g.in_gara[k])
        return false;
    size_t minimo = SIZE_MAX;
    for (size_t i = 0; i < 3; ++i)
        if (g.in_gara[i])
            minimo = std::min(minimo, g.lenti[i]);
    if (g.lenti[k] <= minimo + g.scarto)
        return true;
    if (k != capo || g.lenti[k] > (5 - g.quante) * minimo + g.scarto)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (i != k && g.in_gara[i] && g.lenti[i] > minimo + g.avanti)
            return false;
    return true;
}

using modo = esito (*)(ricerca&, size_t&, size_t, size_t, size_t&);

// A piece of way k from window j of up to budget units: how it ended, and
// in come how fast it went. It is fast where, but for a step's stretch at
// either end, it moved on a quarter as fast as any way can: a way alone
// there could not have spent less than a quarter of it.
inline esito pezzo(
    ricerca& r, size_t& j, size_t fino, giri& g, size_t k, size_t budget, andatura& come)
{
    static constexpr modo vie[3] = {col_filtro, coi_salti, a_due_vie};
    const size_t da = j;
    size_t spesa = 0;
    const esito e = vie[k](r, j, fino, budget, spesa);
    const std::uint64_t avanti = j - da;
    const std::uint64_t margine = std::uint64_t {2} * g.lungo;
    const std::uint64_t netto = avanti > margine ? avanti - margine : 0;
    come = 4 * netto * g.massima.unita >= spesa * g.massima.byte ? andatura::veloce
                                                                 : andatura::lenta;
    if (come == andatura::lenta)
        g.lenti[k] += spesa;
    g.ultimo[k] = {avanti, std::max<size_t>(spesa, 1)};
    if (r.chi != nullptr)
        r.chi->pezzo(r.chi->dati, {g.blocco, k, da, j, spesa, come, resa_massima(r, k)});
    return e;
}

// A taste of each way but salvo that may have one while capo leads, in
// order, until one ends other than by its budget: how the last ended.
inline esito assaggi(ricerca& r, size_t& j, size_t fino, giri& g, size_t salvo, size_t capo)
{
    esito e = esito::spesa;
    andatura come = andatura::veloce;
    for (size_t k = 0; k < 3 && e == esito::spesa; ++k)
        if (k != salvo && puo(g, k, capo))
            e = pezzo(r, j, fino, g, k, assaggio, come);
    return e;
}

// The leader: of the ways that may have a piece as leaders, the one whose
// last piece was fastest. The one that spent least on slow pieces always
// may.
inline size_t capo_di(const giri& g)
{
    size_t capo = 0;
    for (size_t k = 0; k < 3; ++k)
        if (g.in_gara[k] && (!g.in_gara[capo] || g.lenti[k] < g.lenti[capo]))
            capo = k;
    for (size_t k = 0; k < 3; ++k)
        if (puo(g, k, k) && piu_lento(g.ultimo[capo], g.ultimo[k]))
            capo = k;
    return capo;
}

// The ways' turns over a block from window j to fino: a taste of each,
// then by turns the fastest last piece leads, piece after piece while its
// pieces are fast, and the others have a taste each after it. How the
// last piece ended.
inline esito a_turni(ricerca& r, size_t& j, size_t fino, giri& g)
{
    esito e = assaggi(r, j, fino, g, 3, 3);
    while (e == esito::spesa) {
        const size_t capo = capo_di(g);
        andatura come = andatura::veloce;
        for (size_t n = 0; n < pezzi_a_turno && e == esito::spesa && come == andatura::veloce
             && puo(g, capo, capo);
             ++n)
            e = pezzo(r, j, fino, g, capo, pezzo_pieno, come);
        if (e == esito::spesa)
            e = assaggi(r, j, fino, g, capo, capo);
    }
    return e;
}

// The windows of the text in blocks of lungo, each searched the same way
// whatever came before it, by the ways in gara: the answer, or npos.
inline size_t a_blocchi(ricerca& r, size_t lungo, const bool (&in_gara)[3])
{
    giri g {};
    g.massima = {0, 1};
    for (size_t k = 0; k < 3; ++k) {
        g.in_gara[k] = in_gara[k];
        if (in_gara[k])
            g.massima = piu_veloce(g.massima, resa_massima(r, k));
    }
    g.lungo = std::max<size_t>(r.w.m, 64);
    g.quante = static_cast<size_t>(in_gara[0]) + in_gara[1] + in_gara[2];
    g.scarto = pezzo_pieno;
    g.avanti = 2 * pezzo_pieno + eccesso(r.w.m);
    size_t j = 0;
    while (j <= r.ultima) {
        const size_t resto = lungo - j % lungo;
        const size_t fino = r.ultima - j < resto ? r.ultima : j + resto - 1;
        g.blocco = j / lungo;
        for (size_t k = 0; k < 3; ++k) {
            g.lenti[k] = 0;
            g.ultimo[k] = in_gara[k] ? resa_massima(r, k) : ritmo {0, 1};
        }
        if (a_turni(r, j, fino, g) == esito::trovata)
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
// differ from the word's (two of its rarest, and where those agree four,
// then eight), and for a word of 32 bytes or more the skips by
// its runs of q bytes. A window that they do not pass over is compared
// with the word: one of up to 255 bytes in full, a longer one plainly
// while the word is not studied, which it is only once those comparisons
// read too much or Two-Way alone is to run.
//
// The text is searched in blocks of windows, each at least 1 MiB and a
// multiple of the word's length, and each block the same way whatever
// came before it (a_blocchi). There the ways go by pieces (a_turni): a
// taste of each; then, by turns, the way whose last piece was fastest
// leads, piece after piece while they are fast, up to pezzi_a_turno, and
// the others have a taste each. No way carries anything from one piece to
// the next that its cost depends on: the filter's bytes are the word's,
// the skips' tables too, Two-Way starts each piece knowing nothing, and
// its study does not change how the others test a window (conto).
//
// The bound, in the units above, where k <= 3 ways take part. Let P be
// the most bytes any of them moves on for a unit (resa_massima), L the
// longest stretch one of their steps moves on, max(m, 64), and C what the
// cheapest of them alone spends over the block. A piece that moved on a
// bytes for s units is fast where 4 (a - 2 L) / P >= s: any way alone,
// over the steps of its own that lie within that stretch, spends
// (a - 2 L) / P or more, which is s / 4. The other pieces are slow. A way
// has a piece only while what it spent on slow pieces is at most
// pezzo_pieno over the least that any way did, or, for the leader, at
// most 5 - k times the least and pezzo_pieno while no other way is ahead,
// more than E = 2 pezzo_pieno + eccesso(m) over the least. A piece costs
// at most pezzo_pieno + eccesso(m), so at most one way is ever ahead, by
// at most 5 - k times the least and E. Take c, the cheapest way: its slow
// pieces cost what it spends alone over their stretches, but for the
// steps that cross their ends, and the stretches of all the pieces are
// apart. So the fast pieces cost at most 4 times what c spends alone over
// theirs; the slow ones, c's own, the one ahead's and the others', at
// most 1 + (5 - k) + (k - 2) = 4 times c's and (k - 1) E. A block costs
// at most 4 C + (k - 1) E, those steps aside. Where one way is the
// fastest all through a block and fast, it leads after the tastes, and the
// others have a taste each every pezzi_a_turno pieces of pezzo_pieno: a
// block costs what that way alone does and, for the first tastes and after
// each turn, (k - 1) (assaggio + eccesso(m)); for a word of up to 255
// bytes over a block at the filter's best pace, under 4%.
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
inline std::size_t cerca(
    std::string_view testo, std::string_view parola, const cerca_dettagli::opzioni& o)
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
    via v = o.v;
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
        const filtro estremi {2, {0, m - 1}, {x[0], x[m - 1]}};
        const size_t j = scorri(v, t, 0, ultima, intera(x, m, estremi));
        return j > ultima ? npos : j;
    }
    posti p;
    trova_posti(p, x, m);
    filtro f = coppia(x, m, p);
    f = m <= 8 ? intera(x, m, f) : approfondisci(x, m, approfondisci(x, m, f));
    if (o.manca(parte::otto))
        f.quanti = std::min<size_t>(f.quanti, 4);
    if (o.manca(parte::quattro))
        f.quanti = 2;
    ricerca r {t, ultima, v, da_studiare(x, m), {0, 0, false}, nullptr, &p, false, f,
        o.manca(parte::anticipo) ? 0 : in_anticipo,
        o.manca(parte::horspool) ? horspool::no : horspool::si, o.chi};
    salti s;
    if (m >= salti::minimo && !o.manca(parte::salti)) {
        misura(s, m, p);
        r.s = &s;
    }
    // Two-Way alone takes part only for a word whose steps cost about a
    // piece at most: a taste of it could spend more than a block's worth
    // of the others' turns in one step.
    bool in_gara[3]
        = {!o.manca(parte::filtro), r.s != nullptr, !o.manca(parte::due_vie) && m <= pezzo_pieno};
    // Two-Way alone, where every way is left out.
    if (!in_gara[0] && !in_gara[1])
        in_gara[2] = true;
    const size_t lungo = (blocco_minimo + m - 1) / m * m;
    return a_blocchi(r, lungo, in_gara);
}

inline std::size_t cerca(std::string_view testo, std::string_view parola, via v = via::automatica)
{
    return cerca(testo, parola, cerca_dettagli::opzioni {v});
}

#endif
