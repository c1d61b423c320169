// First occurrence of a word in a text by Two-Way string matching
// (M. Crochemore, D. Perrin, "Two-way string-matching", J. ACM 38(3), 1991):
// linear in the worst case, with constant extra space. In front of it what
// filtro.h holds, skips and a filter, passes over, many at a time, the
// windows that cannot hold the word.
#ifndef CONTIENE_CERCA_H
#define CONTIENE_CERCA_H

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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
    if (m < 8)
        return std::memcmp(x, t, m) == 0;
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
// when there is none. Every caller steps only at a window that fits in the
// text: past ultima the word's bytes would be compared with what follows it.
inline bool passo_due_vie(const unsigned char* t, size_t& j, [[maybe_unused]] size_t ultima,
    size_t& noto, const studio& s, size_t da)
{
    assert(j <= ultima);
    const size_t i = diversa_da(s.x, s.m, t + j, da);
    if (i < s.m) {
        j += i - s.l + 1;
        noto = 0;
        return false;
    }
    if (diversa_fino(s.x, s.l, t + j, noto) <= noto)
        return true;
    j += s.passo;
    noto = s.periodica ? s.m - s.passo : 0;
    return false;
}

// Two-Way alone over the windows from j to fino: true with the answer in j,
// else false with j the first window after fino that can hold the word.
// Where the first byte it reads differs, the next window that can match
// has that byte, which memchr finds fast.
inline bool due_vie(const unsigned char* t, size_t& j, size_t fino, const studio& s, size_t noto)
{
    const size_t l = s.l;
    const unsigned char a = s.x[l];
    while (j <= fino) {
        if (noto == 0 && t[j + l] != a) {
            if (j == fino || t[j + 1 + l] == a) {
                ++j;
                continue;
            }
            const void* q = std::memchr(t + j + 1 + l, a, fino - j);
            if (q == nullptr) {
                j = fino + 1;
                return false;
            }
            j = static_cast<size_t>(static_cast<const unsigned char*>(q) - t) - l;
        } else if (passo_due_vie(t, j, fino, noto, s, noto == 0 ? l + 1 : std::max(l, noto))) {
            return true;
        }
    }
    return false;
}

// The plain comparisons of a word not studied yet, since a try began at
// partenza: they may read its length and a byte for each byte moved on.
struct conto {
    size_t partenza;
    size_t letti;
};

// Window j, as far as it is known to hold the word or not: true where it
// does; otherwise j moves on to the next window that can, past ultima where
// there is none. A word of up to 255 bytes not studied yet, or always with
// in_pieno, is compared in full; a longer one plainly within the reads that
// c allows, and past them it is studied; a studied one by a step of
// Two-Way.
inline bool prova(const unsigned char* t, size_t& j, size_t ultima, studio& w, size_t& noto,
    conto& c, bool in_pieno)
{
    if (w.m <= salti::massimo && (in_pieno || !w.fatto)) {
        if (uguale_corta(w.x, w.m, t + j))
            return true;
        ++j;
        return false;
    }
    if (!w.fatto) {
        const size_t resto = std::min(w.m, w.m + (j - c.partenza) - c.letti);
        const size_t i = diversa_da(w.x, resto, t + j, 0);
        if (i == w.m)
            return true;
        if (i < resto) {
            c.letti += i + 1;
            ++j;
            return false;
        }
        w = studia(w.x, w.m);
        noto = 0;
    }
    return passo_due_vie(t, j, ultima, noto, w, std::max(w.l, noto));
}

// The filter as it goes deeper: the one before, and how far the search
// moved on over its last giro windows let through; fermo once it went back.
struct profondita {
    filtro f;
    filtro prima;
    size_t avanti_prima;
    bool fermo;
    // The last windows let through, from which going deeper picks its bytes.
    static constexpr size_t memoria = 8;
    size_t visti[memoria];
    size_t quanti_visti;
};

// The bytes a window must be moved on by for a way of skipping windows to
// pay for the window it comes to, as the filter's stock-taking below and
// the skips' have it.
constexpr size_t lontano = 2048;

// After giro windows let through over avanti bytes, of which the filter
// skipped saltati: whether the filter pays, going deeper or back first
// where that is due.
inline bool rivedi(const unsigned char* t, profondita& p, const studio& w, size_t giro,
    size_t avanti, size_t saltati)
{
    const bool poco = 4 * saltati < 3 * avanti;
    if (!p.fermo && p.f.quanti > p.prima.quanti && avanti < 2 * p.avanti_prima) {
        p.f = p.prima;
        p.fermo = true;
        return true;
    }
    if (!p.fermo && p.f.quanti < filtro::massimo && 2 * p.f.quanti <= w.m) {
        if (poco || avanti < giro * lontano) {
            p.prima = p.f;
            p.avanti_prima = avanti;
            p.f = approfondisci(
                w.x, w.m, p.f, t, p.visti, std::min(p.quanti_visti, profondita::memoria));
        }
        return true;
    }
    return !poco && avanti >= giro * 32;
}

// Two-Way behind the filter f from window j on, testing windows the way v
// says: true with the answer in j (npos where there is none) once it is
// known; false where even the deepest filter does not pay, j and noto then
// being where Two-Way alone goes on, j at most ultima.
//
// The filter pays while the windows that it lets through are few and it
// does most of the moving on. A window let through costs some hundred
// cycles, the scan of a window a tenth of one for each byte tested, and
// Two-Way alone a cycle or two a byte; so over each run of giro windows let
// through, the search must have moved on 2,048 bytes a window, and the
// filter skipped 3 bytes in 4, for the filter to stay as it is; at its
// deepest, 32 bytes a window and the same share skipped for it to stay at
// all.
//
// A word not studied yet is compared plainly with the windows let through:
// one of at most 255 bytes in full, which has no branch on where a window
// differs, mostly at random and so mostly mispredicted; a longer one from
// its first byte, while all those reads stay within its length and the
// bytes moved on since. A word found at the first window that can hold it,
// or let through seldom, then costs no study. Past that the word is
// studied, and Two-Way goes on from the window where the reads stopped.
//
// Where going deeper did not halve the windows let through, the filter
// goes back to the bytes it had, whose scan costs less, and stays there.
inline bool filtrata(const unsigned char* t, size_t& j, size_t ultima, studio& w, filtro f, via v,
    size_t& noto, size_t& pagato)
{
    constexpr size_t giro = 256;
    size_t esaminate = 0;
    size_t da = j;
    size_t saltati = 0;
    conto c {j, 0};
    noto = 0; // bytes at the start of window j known to match
    blocco b {0, 0, 0};
    profondita p {f, f, 0, false, {}, 0};
    // The window handed over has not been through the filter: a long word
    // compared plainly there could read most of its length for nothing.
    for (;;) {
        const size_t k = prossima(v, t, j, ultima, p.f, b);
        if (k > ultima) {
            j = std::string_view::npos;
            return true;
        }
        if (k != j) {
            saltati += k - j;
            pagato += k - j >= lontano ? k - j : 0;
            j = k;
            noto = 0;
        }
        if (esaminate == giro) {
            const size_t quanti = p.f.quanti;
            if (!rivedi(t, p, w, giro, j - da, saltati))
                return false;
            if (p.f.quanti != quanti)
                b = {0, 0, 0};
            esaminate = 0;
            saltati = 0;
            da = j;
        }
        p.visti[p.quanti_visti++ % profondita::memoria] = j;
        if (prova(t, j, ultima, w, noto, c, false))
            return true;
        ++esaminate;
    }
}

// Window j, where the skips stop: true where it holds the word; otherwise
// j moves on. A long word's window is first tested by the filter's bytes.
inline bool ferma(const unsigned char* t, size_t& j, size_t ultima, studio& w, const filtro& f,
    size_t& noto, conto& c)
{
    if (w.m > salti::massimo && !regge(t, j, f)) {
        ++j;
        noto = 0;
        return false;
    }
    return prova(t, j, ultima, w, noto, c, true);
}

// The bytes of a move of the skips that, with the probes it took, would
// pass their stock-taking below on its own; else 0.
inline size_t da_sola(size_t mossa, size_t sonde, size_t soglia, size_t a_finestra)
{
    return mossa >= a_finestra && mossa >= soglia * sonde ? mossa : 0;
}

// The skips of s from window j on: a word of up to 255 bytes compared in
// full with each window they stop at, with no branch on where it differs;
// a longer one tested by the filter f's bytes there, then compared plainly
// as filtrata does, then by Two-Way. True with the answer in j once it is
// known, false where the skips are too short to pay or j has
// passed fino, j then being the window, at most ultima, from which the next
// way goes on. A probe that does not find q bytes the word lacks waits for
// the one before it, a dozen cycles, in which the filter tests some hundred
// windows: so ahead of the filter the skips pay while they move on 1,024
// bytes a probe so counted, and 2,048 a window they stop at, as the filter
// does. A word of few letters, for which q is 4 or more, has no byte that
// is rare in a text of its letters, through which the filter lets many
// windows: there 128 bytes a counted probe are enough (on random a/b text
// they move on some 250 at half the filter's cost). Where the filter has
// not paid either (dopo), the skips need only be ahead of Two-Way alone, a
// few cycles a byte: 8 bytes a counted probe and 16 a window, as on copies
// of the word, each with a byte changed, side by side.
inline bool saltata(const unsigned char* t, size_t& j, size_t ultima, size_t fino, studio& w,
    const salti& s, const filtro& f, bool dopo, size_t& pagato)
{
    constexpr size_t budget = 4096;
    constexpr size_t giro = 256;
    const size_t soglia = dopo ? 8 : s.q >= 4 ? 128 : 1024; // bytes a counted probe
    const size_t a_finestra = dopo ? 16 : lontano;
    size_t sonde = 0;
    size_t esaminate = 0;
    size_t da = j;
    conto c {j, 0};
    size_t noto = 0; // bytes at the start of window j known to match
    for (;;) {
        const size_t prima = sonde;
        const size_t k = scorri_salti(t, j, ultima, s, sonde, budget);
        if (k > ultima) {
            j = std::string_view::npos;
            return true;
        }
        if (k != j) {
            pagato += da_sola(k - j, sonde - prima, soglia, a_finestra);
            j = k;
            noto = 0;
        }
        if (j > fino)
            return false;
        const bool fermo = sonde >= budget;
        if (!fermo && ferma(t, j, ultima, w, f, noto, c))
            return true;
        // Past fino, or past the text with nothing left to hand over: the
        // next turn says which.
        if (j > fino)
            continue;
        if (fermo || ++esaminate == giro) {
            if (j - da < soglia * sonde || j - da < a_finestra * esaminate)
                return false;
            sonde = 0;
            esaminate = 0;
            da = j;
        }
    }
}

// From window j on, the skips of s (where the word has them), then the
// filter f, then over a stretch the skips held to less, then Two-Way alone,
// and again, each handing over where the one before it stopped paying: a
// text that opens otherwise than it goes on gets the fast ways back. The
// first stretch is 4 KiB, or the word's length if longer. It is back at
// that length after a try over which the skips or the filter paid for as
// far, so that a text which only now and then holds what they cannot pass
// over keeps Two-Way alone for little more than that; after any other try
// it doubles, so that a text they never pass over pays for few tries.
inline size_t alterna(const unsigned char* t, size_t j, size_t ultima, studio w, const salti* s,
    const filtro& f, via v)
{
    constexpr size_t npos = std::string_view::npos;
    const size_t primo = std::max<size_t>(4096, w.m);
    size_t tratto = primo;
    for (;;) {
        size_t pagato = 0; // bytes moved on by skips that paid on their own
        if (s != nullptr && saltata(t, j, ultima, ultima, w, *s, f, false, pagato))
            return j;
        size_t noto = 0;
        if (filtrata(t, j, ultima, w, f, v, noto, pagato))
            return j;
        if (pagato >= primo)
            tratto = primo;
        if (!w.fatto)
            w = studia(w.x, w.m);
        const size_t fino = ultima - j > tratto ? j + tratto : ultima;
        if (s != nullptr) {
            if (saltata(t, j, ultima, fino, w, *s, f, true, pagato))
                return j;
            noto = 0;
        }
        if (due_vie(t, j, fino, w, noto))
            return j;
        if (j > ultima)
            return npos;
        if (tratto <= ultima)
            tratto *= 2;
    }
}

} // namespace cerca_dettagli

// Position of the first occurrence of parola in testo, or npos; an empty word
// occurs at 0. The same answer as std::string_view::find.
//
// In front of Two-Way, the skips by runs of q bytes of a word of 32 bytes
// or more, while they move on far enough; then the filter, which skips
// windows whose bytes at a few offsets differ from the word's, which is
// what makes ordinary text fast; no occurrence is among them. Where the
// filter lets too many windows through, it tests more of the word's bytes,
// two, then four, then eight; where even that does not pay, the text is
// too much like the word, and for a stretch Two-Way goes on alone, or
// behind the skips where they still move on further than it would, after
// which the skips and the filter try again. The windows that the skips
// stop at and the filter lets through are compared plainly while the word
// is not studied, which it is only once Two-Way is needed: where neither
// pays, or, for a word longer than 255 bytes, where those comparisons read
// too much.
//
// Linear all the same. A probe of the skips moves on at least a byte; a
// scan tests each window at most once a filter, at most eight bytes each,
// since it keeps the block of windows that it tested until the search has
// passed it; each window stopped at or let through costs a plain
// comparison of at most 255 bytes, a test of the filter's two bytes, a
// plain comparison within the budget below, or one step of Two-Way;
// memchr reads each byte once, then moves past it. A window that
// mismatches in the right part x[l, m) pays for the bytes it read with a
// shift as long, also when a skip had made it forget what was known. One
// that reads the left part pays for it with its shift, which is longer
// than l: the cut comes before the word's period p, since were l >= p the
// suffix at l - p would begin with x[l, m) and be greater in either order
// of the bytes, and x[l, m) would not be the greatest suffix. That leaves
// the windows that read the right part in full after such a reset; take
// two of them d apart. Where d >= m - l, the second read costs no more
// than the bytes moved on since the first. Where d < m - l, the reads
// overlap, so d is a period of the right part, and d >= p; and were
// d <= m - l - p, they would overlap by p or more, and the text under both
// would have period p. A word without the period p moves on more than
// m - l after the first, so it has that period; with l < p the window p
// after the first would then hold the word, and so be the second, whose
// read ends the search. So d > max(p, m - l - p) >= (m - l) / 2: each such
// read costs at most two bytes a byte moved on.
//
// A try of the skips and the filter after a stretch of Two-Way alone costs,
// beyond the bytes it moves on, at most three times 256 windows let
// through, the skips' budget of probes, one word's length read again for
// the reset, and for going deeper twice some 32 bytes of each new offset's
// stretch compared with eight windows. A try over which the skips or the
// filter paid for the first stretch's length is set against those bytes;
// any other, against the stretch before it, at least as long; no bytes are
// set against two tries. So all the tries together cost at most a constant
// share of the text. Before a word longer than 255 bytes is studied, which
// is at the latest when the first try ends, the plain comparisons read at
// most its length and a byte for each byte moved on. The study, once,
// reads the word a few times.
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
        return due_vie(t, j, ultima, studia(x, m), 0) ? j : npos;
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
    const filtro f = coppia(x, m, p);
    if (m >= salti::minimo) {
        salti s;
        prepara(s, x, m, p);
        return alterna(t, 0, ultima, da_studiare(x, m), &s, f, v);
    }
    // Other words are studied only once plain comparisons stop paying.
    const size_t j = scorri(v, t, 0, ultima, f);
    if (j > ultima)
        return npos;
    return alterna(t, j, ultima, da_studiare(x, m), nullptr, f, v);
}

#endif
