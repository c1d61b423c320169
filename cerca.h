// First occurrence of a word in a text by Two-Way string matching
// (M. Crochemore, D. Perrin, "Two-way string-matching", J. ACM 38(3), 1991):
// linear in the worst case, with constant extra space. In front of it a
// filter passes over, many at a time, the windows that cannot hold the word.
#ifndef CONTIENE_CERCA_H
#define CONTIENE_CERCA_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#define CONTIENE_X86 1
#include <cpuid.h>
#include <emmintrin.h>
// x86-64 always has SSE2; a 32-bit x86 may not, so there the vector code is
// compiled for it apart and only run once the processor says it has it.
#ifdef __SSE2__
#define CONTIENE_SSE2
#else
#define CONTIENE_SSE2 __attribute__((target("sse2")))
#endif
#endif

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

// How often a byte turns up in ordinary text, 0 for the rarest. Text in
// Italian or English, ASCII or UTF-8, is mostly lower-case letters and
// spaces: the space first, then the letters in the order of their frequency
// in both languages (e, a, i, o, n, t, r lead either; k, w, x, y are rare in
// Italian), the commonest punctuation and the line end, capitals in the same
// order, then digits and the rest of the punctuation. Control bytes and
// bytes above 0x7f are the rarest: they stand alone or, in UTF-8, begin and
// continue the few letters with accents.
struct tabella_frequenze {
    unsigned char di[256];
};

constexpr tabella_frequenze fai_frequenze()
{
    constexpr char comuni[] = " eaiontrlscdumpghvfbzqyjkxw,.'\n"
                              "EAIONTRLSCDUMPGHVFBZQYJKXW0123456789-;:!?()\"/\t";
    constexpr size_t quanti = sizeof comuni - 1;
    tabella_frequenze f {};
    for (size_t q = 0; q < quanti; ++q)
        f.di[static_cast<unsigned char>(comuni[q])] = static_cast<unsigned char>(quanti - q);
    return f;
}

inline constexpr tabella_frequenze frequenze = fai_frequenze();

inline unsigned frequenza(unsigned char c)
{
    return frequenze.di[c];
}

// Two bytes of the word at their offsets: a window whose bytes there differ
// holds no occurrence.
struct coppia {
    size_t i;
    size_t k;
    unsigned char a;
    unsigned char b;
};

// Past the run of equal bytes that starts at q, eight bytes at a time.
inline size_t dopo_la_serie(const unsigned char* x, size_t q, size_t m)
{
    const unsigned char c = x[q++];
    const std::uint64_t tutti = 0x0101010101010101U * c;
    for (; q + 8 <= m; q += 8) {
        std::uint64_t u;
        std::memcpy(&u, x + q, 8);
        if (u != tutti)
            break;
    }
    while (q < m && x[q] == c)
        ++q;
    return q;
}

// The rarest byte at its first occurrence, then the rarest of the others,
// the farther the better: two bytes far apart seldom agree by chance in the
// same window. Both passes go a run of equal bytes at a time, of which only
// the ends can be first or farthest, so that a long word of few runs costs
// little more than reading it.
inline coppia scegli_coppia(const unsigned char* x, size_t m)
{
    size_t i = 0;
    for (size_t q = 0; q < m; q = dopo_la_serie(x, q, m))
        if (frequenza(x[q]) < frequenza(x[i]))
            i = q;
    const auto distanza = [i](size_t q) { return q > i ? q - i : i - q; };
    size_t k = i == 0 ? 1 : 0;
    for (size_t q = 0; q < m;) {
        const size_t r = dopo_la_serie(x, q, m);
        const unsigned f = frequenza(x[q]);
        for (const size_t e : {q, r - 1}) {
            const unsigned g = frequenza(x[k]);
            if (e != i && (f < g || (f == g && distanza(e) > distanza(k))))
                k = e;
        }
        q = r;
    }
    return {i, k, x[i], x[k]};
}

inline bool regge(const unsigned char* t, size_t j, const coppia& c)
{
    return t[j + c.i] == c.a && t[j + c.k] == c.b;
}

// Each filter gives the first window from j to ultima at which the pair
// agrees, or a position past ultima when there is none.

inline size_t scorri_uno(const unsigned char* t, size_t j, size_t ultima, const coppia& c)
{
    while (j <= ultima && !regge(t, j, c))
        ++j;
    return j;
}

// Eight windows at a time, a window to a byte lane of a 64-bit word: a lane
// is zero where both bytes agree.
inline size_t scorri_otto(const unsigned char* t, size_t j, size_t ultima, const coppia& c)
{
    constexpr std::uint64_t uni = 0x0101010101010101U;
    constexpr std::uint64_t alti = 0x8080808080808080U;
    const std::uint64_t a = uni * c.a;
    const std::uint64_t b = uni * c.b;
    for (; j + 8 <= ultima + 1; j += 8) {
        std::uint64_t u;
        std::uint64_t v;
        std::memcpy(&u, t + j + c.i, 8);
        std::memcpy(&v, t + j + c.k, 8);
        const std::uint64_t z = (u ^ a) | (v ^ b);
        if (((z - uni) & ~z & alti) != 0)
            break;
    }
    return scorri_uno(t, j, ultima, c);
}

#ifdef CONTIENE_X86
// Sixteen windows at a time, a window to a lane of an SSE2 register.
CONTIENE_SSE2 inline size_t scorri_sse2(
    const unsigned char* t, size_t j, size_t ultima, const coppia& c)
{
    const __m128i a = _mm_set1_epi8(static_cast<char>(c.a));
    const __m128i b = _mm_set1_epi8(static_cast<char>(c.b));
    for (; j + 16 <= ultima + 1; j += 16) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j + c.i));
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + j + c.k));
        const int uguali
            = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(u, a), _mm_cmpeq_epi8(v, b)));
        if (uguali != 0)
            return j + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(uguali)));
    }
    return scorri_uno(t, j, ultima, c);
}

inline bool ha_sse2()
{
#ifdef __SSE2__
    return true;
#else
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (d & bit_SSE2) != 0;
#endif
}
#endif

// Scanning x against the window at t from the left, from i on: the first
// position that differs, or m.
inline size_t diversa_da(const unsigned char* x, size_t m, const unsigned char* t, size_t i)
{
    while (i < m && x[i] == t[i])
        ++i;
    return i;
}

// Scanning x[noto, l) against the window at t from the right: at most noto
// when all agree, else one past the position that differs.
inline size_t diversa_fino(const unsigned char* x, size_t l, const unsigned char* t, size_t noto)
{
    size_t i = l;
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
};

inline studio studia(const unsigned char* x, size_t m)
{
    const taglio f = fattorizza(x, m);
    // With x of period f.p, a full match leaves the first m - f.p bytes of
    // the window f.p further on matched already. Otherwise no period is
    // short enough to overlap two occurrences across the cut.
    const bool periodica = std::memcmp(x, x + f.p, f.l) == 0;
    const size_t passo = periodica ? f.p : (f.l > m - f.l ? f.l : m - f.l) + 1;
    return {x, m, f.l, passo, periodica};
}

// One step of Two-Way at window j, noto bytes at its start known to match
// and the right part known to match up to da: true on a match; otherwise j
// and noto move on to the next window that can hold the word, j past ultima
// when there is none.
inline bool passo_due_vie(
    const unsigned char* t, size_t& j, size_t& noto, const studio& s, size_t da)
{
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

// Two-Way alone from window j on. Where the first byte it reads differs,
// the next window that can match has that byte, which memchr finds fast.
inline size_t due_vie(const unsigned char* t, size_t j, size_t ultima, const studio& s, size_t noto)
{
    constexpr size_t npos = std::string_view::npos;
    const size_t l = s.l;
    const unsigned char a = s.x[l];
    while (j <= ultima) {
        if (noto == 0 && t[j + l] != a) {
            if (j == ultima)
                return npos;
            if (t[j + 1 + l] == a) {
                ++j;
                continue;
            }
            const void* q = std::memchr(t + j + 1 + l, a, ultima - j);
            if (q == nullptr)
                return npos;
            j = static_cast<size_t>(static_cast<const unsigned char*>(q) - t) - l;
        } else if (passo_due_vie(t, j, noto, s, noto == 0 ? l + 1 : std::max(l, noto))) {
            return j;
        }
    }
    return npos;
}

} // namespace cerca_dettagli

// How the filter tests windows. The program leaves it to the processor;
// the tests force each in turn.
enum class via {
    automatica,
    nessuna, // no filter: Two-Way alone
    otto, // eight windows at a time, on any processor
    sse2, // sixteen at a time, on x86 with SSE2
};

// Position of the first occurrence of parola in testo, or npos; an empty word
// occurs at 0. The same answer as std::string_view::find.
//
// The filter skips windows whose bytes at the two offsets of a pair differ
// from the word's, which is what makes ordinary text fast; no occurrence is
// among them. Where it lets too many windows through, the text is too much
// like the word for it to pay, and Two-Way goes on alone.
//
// Linear all the same: a window that mismatches in the right part of the
// word pays for the bytes it read with a shift as long, also when a skip had
// made it forget what was known, and memchr reads each byte once, then moves
// past it. A window that reads the right part in full
// after such a reset lies at least half a word past the previous one that
// did: otherwise both sit in one run of the word's period, and every window
// between them would have matched, leaving the filter nothing to skip.
inline std::size_t cerca(std::string_view testo, std::string_view parola, via v = via::automatica)
{
    using namespace cerca_dettagli;
    constexpr size_t npos = std::string_view::npos;
    const size_t n = testo.size();
    const size_t m = parola.size();
    if (m == 0)
        return 0;
    if (m > n)
        return npos;
    const auto* t = reinterpret_cast<const unsigned char*>(testo.data());
    const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
    if (m == 1) {
        const void* q = std::memchr(t, x[0], n);
        return q == nullptr ? npos : static_cast<size_t>(static_cast<const unsigned char*>(q) - t);
    }

    if (v == via::automatica) {
        v = via::otto;
#ifdef CONTIENE_X86
        if (ha_sse2())
            v = via::sse2;
#endif
    }
    const coppia c = scegli_coppia(x, m);
    const size_t ultima = n - m;
    const auto scorri = [&](size_t j) {
        switch (v) {
#ifdef CONTIENE_X86
        case via::sse2:
            return scorri_sse2(t, j, ultima, c);
#endif
        case via::otto:
            return scorri_otto(t, j, ultima, c);
        default:
            return j;
        }
    };

    // The word is only studied once some window could hold it.
    size_t j = scorri(0);
    if (j > ultima)
        return npos;
    const studio w = studia(x, m);
    if (v == via::nessuna)
        return due_vie(t, j, ultima, w, 0);

    // The filter pays while it does most of the moving on: counted over each
    // run of giro windows that it lets through, it must have skipped more
    // than three bytes in four.
    constexpr size_t giro = 256;
    size_t esaminate = 0;
    size_t da = j;
    size_t saltati = 0;
    size_t noto = 0; // bytes at the start of window j known to match
    for (;;) {
        if (passo_due_vie(t, j, noto, w, std::max(w.l, noto)))
            return j;
        const size_t k = scorri(j);
        if (k > ultima)
            return npos;
        if (k != j) {
            saltati += k - j;
            j = k;
            noto = 0;
        }
        if (++esaminate == giro) {
            if (4 * saltati < 3 * (j - da))
                return due_vie(t, j, ultima, w, noto);
            esaminate = 0;
            saltati = 0;
            da = j;
        }
    }
}

#endif
