// The filter in front of the search: a window of the text whose bytes at a
// few of the word's offsets differ from the word's there cannot hold it, so
// the filter passes over such windows many at a time, one to a byte lane
// (W. Mula, "SIMD-friendly algorithms for substring searching", compares
// the word's first and last bytes so; here the bytes are rare ones, far
// apart, and two, four or eight of them).
#ifndef CONTIENE_FILTRO_H
#define CONTIENE_FILTRO_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#define CONTIENE_X86 1
#include <cpuid.h>
#include <immintrin.h>
// x86-64 always has SSE2; a 32-bit x86 may not, so there the vector code is
// compiled for it apart and only run once the processor says it has it.
// AVX2 is so everywhere.
#ifdef __SSE2__
#define CONTIENE_SSE2
#else
#define CONTIENE_SSE2 __attribute__((target("sse2")))
#endif
#define CONTIENE_AVX2 __attribute__((target("avx2")))
#endif

// How the filter tests windows. The program leaves it to the processor;
// the tests force each in turn.
enum class via {
    automatica,
    nessuna, // no filter: Two-Way alone
    otto, // eight windows at a time, on any processor
    sse2, // sixteen at a time, on x86 with SSE2
    avx2, // sixty-four at a time, two AVX2 registers, on x86 with AVX2
};

// Whether eight bytes read into a 64-bit word stand in it in their order,
// the first lowest, so that a byte's place follows from the word's bits.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define CONTIENE_A_OTTO 1
#endif

namespace cerca_dettagli {

using std::size_t;

// Eight bytes from x, at any alignment.
inline std::uint64_t otto_da(const unsigned char* x)
{
    std::uint64_t u;
    std::memcpy(&u, x, 8);
    return u;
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

// Bytes of the word at their offsets: a window whose bytes there differ
// holds no occurrence. quanti is 2, 4 or 8; an offset may stand twice.
struct filtro {
    static constexpr size_t massimo = 8;
    size_t quanti;
    size_t o[massimo];
    unsigned char b[massimo];
};

// Of each byte of the word, its first and its last position, m for one
// it lacks. One pass, eight bytes at a time; a run of one byte is read to
// its end, 64 bytes a turn where the build has SSE2, else 32, and then
// costs one store, so that a long word of few runs costs little more than
// reading it, and one of many no branch that depends on its bytes.
struct posti {
    size_t primo[256];
    size_t ultimo[256];
};

inline void segna(posti& p, size_t m, unsigned char c, size_t da, size_t a)
{
    if (p.ultimo[c] == m)
        p.primo[c] = da;
    p.ultimo[c] = a;
}

// The end of the run of eight-byte copies of u from q on, at most m. A
// store per eight bytes would wait on the one before it, to the same slot.
// Most runs end within a few blocks, so those are read one at a time.
inline size_t fine_corsa(const unsigned char* x, size_t q, size_t m, std::uint64_t u)
{
    for (int k = 0; k < 4; ++k) {
        if (q + 8 > m || otto_da(x + q) != u)
            return q;
        q += 8;
    }
#ifdef __SSE2__
    // Where the build may take SSE2 for granted, 64 bytes a turn.
    const __m128i c = _mm_set1_epi8(static_cast<char>(u & 0xFFU));
    const auto uguali = [&](size_t k) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + k)), c);
    };
    while (q + 64 <= m
        && _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(uguali(q), uguali(q + 16)),
               _mm_and_si128(uguali(q + 32), uguali(q + 48))))
            == 0xFFFF)
        q += 64;
#endif
    while (q + 32 <= m
        && ((otto_da(x + q) ^ u) | (otto_da(x + q + 8) ^ u) | (otto_da(x + q + 16) ^ u)
               | (otto_da(x + q + 24) ^ u))
            == 0)
        q += 32;
    while (q + 8 <= m && otto_da(x + q) == u)
        q += 8;
    return q;
}

inline void trova_posti(posti& p, const unsigned char* x, size_t m)
{
    std::fill(p.ultimo, p.ultimo + 256, m);
    size_t q = 0;
    while (q + 8 <= m) {
        const std::uint64_t u = otto_da(x + q);
        if (u == 0x0101010101010101U * x[q]) {
            const size_t e = fine_corsa(x, q + 8, m, u);
            segna(p, m, x[q], q, e - 1);
            q = e;
        } else {
            for (size_t k = q; k < q + 8; ++k)
                segna(p, m, x[k], k, k);
            q += 8;
        }
    }
    for (; q < m; ++q)
        segna(p, m, x[q], q, q);
}

// How many bytes the word has, each counted once.
inline unsigned lettere(const posti& p, size_t m)
{
    unsigned n = 0;
    for (const size_t u : p.ultimo)
        n += u != m ? 1 : 0;
    return n;
}

// The rarest byte at its first occurrence, then the rarest of the others,
// the farther the better: two bytes far apart seldom agree by chance in the
// same window. Among equals, the earliest. Of a byte, only its first and
// last occurrences can be first or farthest. m is at least 2.
inline filtro coppia(const unsigned char* x, size_t m, const posti& p)
{
    size_t i = m;
    for (size_t c = 0; c < 256; ++c)
        if (p.ultimo[c] != m
            && (i == m || frequenza(x[i]) > frequenza(static_cast<unsigned char>(c))
                || (frequenza(x[i]) == frequenza(static_cast<unsigned char>(c)) && p.primo[c] < i)))
            i = p.primo[c];
    const auto distanza = [i](size_t q) { return q > i ? q - i : i - q; };
    const auto meglio = [&](size_t e, size_t k) {
        if (k == m)
            return true;
        const unsigned f = frequenza(x[e]);
        const unsigned g = frequenza(x[k]);
        if (f != g)
            return f < g;
        return distanza(e) != distanza(k) ? distanza(e) > distanza(k) : e < k;
    };
    size_t k = m;
    for (size_t c = 0; c < 256; ++c)
        if (p.ultimo[c] != m)
            for (const size_t e : {p.primo[c], p.ultimo[c]})
                if (e != i && meglio(e, k))
                    k = e;
    return {2, {i, k}, {x[i], x[k]}};
}

// Every byte of a word of two to eight bytes, in two, four or eight
// offsets: first the pair of f, which the scans test first, then the
// others in order, the first standing again where the word has fewer.
inline filtro intera(const unsigned char* x, size_t m, const filtro& f)
{
    filtro r = f;
    r.quanti = m <= 2 ? 2 : m <= 4 ? 4 : 8;
    size_t n = 2;
    for (size_t q = 0; q < m; ++q)
        if (q != f.o[0] && q != f.o[1])
            r.o[n++] = q;
    for (; n < filtro::massimo; ++n)
        r.o[n] = f.o[0];
    for (size_t q = 0; q < filtro::massimo; ++q)
        r.b[q] = x[r.o[q]];
    return r;
}

// f with twice its offsets, the new ones spread over the word, one from
// each of its stretches side by side: of a stretch, one whose byte f does
// not test yet, else the rarest byte. The bytes are the word's alone, not
// the text's, so that a scan costs the same on a stretch of text whatever
// it met before. Of a long stretch only some campioni bytes are looked at,
// so a long word costs no more than a short one.
inline filtro approfondisci(const unsigned char* x, size_t m, filtro f, size_t campioni = 32)
{
    const size_t nuovi = f.quanti;
    // How good an offset is, the greater the better: whether f tests its
    // byte yet, and its rarity.
    const auto pregio = [&](size_t p) {
        const bool nuovo = std::find(f.b, f.b + f.quanti, x[p]) == f.b + f.quanti;
        return static_cast<size_t>(nuovo) << 8 | (255 - frequenza(x[p]));
    };
    for (size_t s = 0; s < nuovi; ++s) {
        const size_t da = s * m / nuovi;
        const size_t a = (s + 1) * m / nuovi;
        const size_t passo = std::max<size_t>(1, (a - da) / campioni);
        size_t scelto = m;
        size_t meglio = 0;
        for (size_t p = da; p < a; p += passo) {
            if (std::find(f.o, f.o + f.quanti, p) != f.o + f.quanti)
                continue;
            const size_t g = pregio(p);
            if (scelto == m || g > meglio) {
                scelto = p;
                meglio = g;
            }
        }
        // Where the stretch has no byte left, an offset already taken
        // stands twice, which tests nothing new.
        if (scelto == m)
            scelto = f.o[0];
        f.o[f.quanti] = scelto;
        f.b[f.quanti] = x[scelto];
        ++f.quanti;
    }
    return f;
}

inline bool regge(const unsigned char* t, size_t j, const filtro& f)
{
    for (size_t q = 0; q < f.quanti; ++q)
        if (t[j + f.o[q]] != f.b[q])
            return false;
    return true;
}

// A block of windows from base on, up to fine, as a scan gives it: bit i
// set for window base + i where the filter's bytes agree. A scan from j
// gives the first block from j on that has any, none passing between j
// and base; or an empty block, base past ultima, where no window does.
struct blocco {
    size_t base;
    size_t fine;
    std::uint64_t maschera;
};

// The windows from j that are fewer than a block, one at a time, handed
// to esamina as a scan below does; an empty block past ultima where none
// passes or esamina goes on.
// Of the windows from j to before fine, at most 64, those that pass f, bit
// k for window j + k.
inline std::uint64_t a_una_a_una(const unsigned char* t, size_t j, size_t fine, const filtro& f)
{
    std::uint64_t m = 0;
    for (size_t k = j; k < fine; ++k)
        m |= static_cast<std::uint64_t>(regge(t, k, f) ? 1 : 0) << (k - j);
    return m;
}

template <class E>
blocco sciolte(const unsigned char* t, size_t j, size_t ultima, const filtro& f, E& esamina)
{
    const size_t fine = ultima - j >= 63 ? j + 64 : ultima + 1;
    const std::uint64_t m = a_una_a_una(t, j, fine, f);
    const blocco b {j, fine, m};
    return m != 0 && esamina(b) ? b : blocco {fine, fine, 0};
}

// The scans below go over the windows from j to ultima a block at a time
// and hand each block with windows that pass f to esamina, which says
// whether to stop there: they give that block, or an empty one past ultima.
// So the windows let through are tested in the scan's own loop.
//
// They test the filter's bytes by levels: its first two for every window;
// where some window of a block agrees there, its next two, then its last
// four, for all the block's windows at once. A level is read only where
// the one before lets windows through, so no depth has to be chosen for
// the text: where two bytes pass few windows the others are seldom read,
// and where they pass many the deeper ones keep those windows from the
// test one by one. piu grows by the pairs of bytes compared past the first
// level, a window at a time. Each scan holds where each offset's bytes
// start apart, so that its loop loads nothing but the text.

// Where a scan from da over the windows up to ultima ends its last block,
// so that the windows it scans and the pairs its deeper levels compare,
// usati of these so far, stay within limite but for a block's.
inline size_t fin_del_limite(size_t da, size_t ultima, size_t limite, size_t usati)
{
    const size_t resto = limite > usati ? limite - usati : 0;
    return da > ultima || ultima + 1 - da <= resto ? ultima + 1 : da + resto;
}

// Eight windows at a time, a window to a byte lane of a 64-bit word: some
// lane is zero where all the bytes agree, and those eight are then told
// apart one by one.
template <size_t da, size_t a, size_t quanti>
std::uint64_t diversi_otto(const unsigned char* const* in, size_t j, const std::uint64_t* b)
{
    std::uint64_t z = 0;
    for (size_t q = da; q < a; ++q)
        z |= otto_da(in[q] + j) ^ b[q];
    return z;
}

template <size_t quanti, class E>
blocco scandisci_otto(const unsigned char* t, size_t j, size_t ultima, const filtro& f,
    const size_t& limite, size_t& piu, E& esamina)
{
    const size_t da_j = j;
    const size_t da_piu = piu;
    constexpr std::uint64_t uni = 0x0101010101010101U;
    constexpr std::uint64_t alti = 0x8080808080808080U;
    const auto zero = [](std::uint64_t z) { return ((z - uni) & ~z & alti) != 0; };
    std::uint64_t b[quanti];
    const unsigned char* in[quanti];
    for (size_t q = 0; q < quanti; ++q) {
        b[q] = uni * f.b[q];
        in[q] = t + f.o[q];
    }
    size_t fine = fin_del_limite(da_j, ultima, limite, 0);
    for (; j + 8 <= fine; j += 8) {
        std::uint64_t z = diversi_otto<0, 2, quanti>(in, j, b);
        if (!zero(z))
            continue;
        if constexpr (quanti > 2) {
            z |= diversi_otto<2, 4, quanti>(in, j, b);
            piu += 8;
            fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
        }
        if constexpr (quanti > 4) {
            if (zero(z)) {
                z |= diversi_otto<4, 8, quanti>(in, j, b);
                piu += 16;
                fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
            }
        }
        if (!zero(z))
            continue;
        const std::uint64_t m = a_una_a_una(t, j, j + 8, f);
        if (m != 0) {
            const blocco bl {j, j + 8, m};
            if (esamina(bl))
                return bl;
            fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
        }
    }
    if (fine <= ultima)
        return blocco {j, j, 0};
    return j > ultima ? blocco {j, j, 0} : sciolte(t, j, ultima, f, esamina);
}

#ifdef CONTIENE_X86
// Sixteen windows at a time, a window to a lane of an SSE2 register.
template <size_t da, size_t a>
CONTIENE_SSE2 inline unsigned uguali_sse2(
    const unsigned char* const* in, size_t j, const __m128i* b)
{
    __m128i e
        = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in[da] + j)), b[da]);
    for (size_t q = da + 1; q < a; ++q) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[q] + j));
        e = _mm_and_si128(e, _mm_cmpeq_epi8(u, b[q]));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(e));
}

template <size_t quanti, class E>
CONTIENE_SSE2 blocco scandisci_sse2(const unsigned char* t, size_t j, size_t ultima,
    const filtro& f, const size_t& limite, size_t& piu, E& esamina)
{
    const size_t da_j = j;
    const size_t da_piu = piu;
    __m128i b[quanti];
    const unsigned char* in[quanti];
    for (size_t q = 0; q < quanti; ++q) {
        b[q] = _mm_set1_epi8(static_cast<char>(f.b[q]));
        in[q] = t + f.o[q];
    }
    size_t fine = fin_del_limite(da_j, ultima, limite, 0);
    for (; j + 16 <= fine; j += 16) {
        unsigned u = uguali_sse2<0, 2>(in, j, b);
        if (u == 0)
            continue;
        if constexpr (quanti > 2) {
            u &= uguali_sse2<2, 4>(in, j, b);
            piu += 16;
            fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
        }
        if constexpr (quanti > 4) {
            if (u != 0) {
                u &= uguali_sse2<4, 8>(in, j, b);
                piu += 32;
                fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
            }
        }
        if (u != 0) {
            const blocco bl {j, j + 16, u};
            if (esamina(bl))
                return bl;
            fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
        }
    }
    if (fine <= ultima)
        return blocco {j, j, 0};
    return j > ultima ? blocco {j, j, 0} : sciolte(t, j, ultima, f, esamina);
}

// Sixty-four windows at a time, a window to a lane of one of two AVX2
// registers, so that the loop's own work is spread over more.
template <size_t da, size_t a>
CONTIENE_AVX2 inline __m256i corsia_avx2(const unsigned char* const* in, size_t j, const __m256i* b)
{
    __m256i e = _mm256_cmpeq_epi8(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[da] + j)), b[da]);
    for (size_t q = da + 1; q < a; ++q) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[q] + j));
        e = _mm256_and_si256(e, _mm256_cmpeq_epi8(u, b[q]));
    }
    return e;
}

template <size_t da, size_t a>
CONTIENE_AVX2 inline std::uint32_t meta_avx2(
    const unsigned char* const* in, size_t j, const __m256i* b)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(corsia_avx2<da, a>(in, j, b)));
}

template <size_t da, size_t a>
CONTIENE_AVX2 inline std::uint64_t uguali_avx2(
    const unsigned char* const* in, size_t j, const __m256i* b)
{
    return meta_avx2<da, a>(in, j, b)
        | static_cast<std::uint64_t>(meta_avx2<da, a>(in, j + 32, b)) << 32;
}

template <size_t quanti, class E>
CONTIENE_AVX2 blocco scandisci_avx2(const unsigned char* t, size_t j, size_t ultima,
    const filtro& f, size_t fine_testo, size_t anticipo, const size_t& limite, size_t& piu,
    E& esamina)
{
    const size_t da_j = j;
    const size_t da_piu = piu;
    __m256i b[quanti];
    const unsigned char* in[quanti];
    for (size_t q = 0; q < quanti; ++q) {
        b[q] = _mm256_broadcastb_epi8(_mm_cvtsi32_si128(f.b[q]));
        in[q] = t + f.o[q];
    }
    size_t fine = fin_del_limite(da_j, ultima, limite, 0);
    for (; j + 64 <= fine; j += 64) {
        _mm_prefetch(
            reinterpret_cast<const char*>(t) + std::min(j + anticipo, fine_testo), _MM_HINT_T0);
        // The two halves are tested at once, and their bits taken only
        // where either has a window.
        const __m256i basso = corsia_avx2<0, 2>(in, j, b);
        const __m256i alto = corsia_avx2<0, 2>(in, j + 32, b);
        const __m256i tutti = _mm256_or_si256(basso, alto);
        if (_mm256_testz_si256(tutti, tutti) != 0)
            continue;
        std::uint64_t u = static_cast<std::uint32_t>(_mm256_movemask_epi8(basso))
            | static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(alto)))
                << 32;
        if constexpr (quanti > 2) {
            u &= uguali_avx2<2, 4>(in, j, b);
            piu += 64;
            fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
        }
        if constexpr (quanti > 4) {
            if (u != 0) {
                u &= uguali_avx2<4, 8>(in, j, b);
                piu += 128;
                fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
            }
        }
        if (u != 0) {
            const blocco bl {j, j + 64, u};
            if (esamina(bl))
                return bl;
            fine = fin_del_limite(da_j, ultima, limite, piu - da_piu);
        }
    }
    if (fine <= ultima)
        return blocco {j, j, 0};
    return j > ultima ? blocco {j, j, 0} : sciolte(t, j, ultima, f, esamina);
}
#endif

#ifdef CONTIENE_X86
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

// The processor must have AVX2, and the system must save the YMM registers
// across a switch of threads, or their upper halves would be lost.
inline bool ha_avx2()
{
    unsigned a = 0;
    unsigned b = 0;
    unsigned c = 0;
    unsigned d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0)
        return false;
    unsigned basso = 0;
    unsigned alto = 0;
    __asm__("xgetbv" : "=a"(basso), "=d"(alto) : "c"(0));
    if ((basso & 6U) != 6U)
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
}
#endif

// The way that the processor does best.
inline via via_migliore()
{
#ifdef CONTIENE_X86
    static const via v = ha_avx2() ? via::avx2 : ha_sse2() ? via::sse2 : via::otto;
    return v;
#else
    return via::otto;
#endif
}

// The word's q-grams, for skipping windows (T. Lecroq, "Fast exact string
// matching algorithms", IPL 102(6), 2007: Hash-q). Where the last q bytes
// of a window stand last in the word d bytes before its end, the d - 1
// windows after it cannot hold the word either; d is m - q + 1 for q bytes
// that the word lacks. q-grams share a slot by a hash, which keeps the
// shortest of their shifts, and so only skips less. Of a longer word only
// its last fondo bytes are looked at, as if the word were only those: the
// shifts are as safe, and making them costs no more than for a short word.
struct salti {
    static constexpr size_t minimo = 32; // shorter words skip too little
    static constexpr size_t fondo = 4096;
    size_t m;
    size_t tutto; // the shift past q bytes that the word's end lacks
    unsigned q; // 2 to 8
    std::uint16_t di[4096];
    // By a window's last byte, as Horspool's search shifts: how far the
    // next window that can hold the word is, the word's length for a byte
    // it lacks; 0 for its own last byte, which tells nothing.
    size_t finale[256];
};

// The q bytes that end at p, the first of them lowest, hashed to 12 bits
// (Fibonacci hashing: the top bits of the product with 2^64 over the golden
// ratio). The eight bytes before p are read at once; of the word's first
// q-grams, which have fewer before them, a byte at a time.
inline size_t chiave(std::uint64_t g)
{
    return static_cast<size_t>((g * 0x9E3779B97F4A7C15U) >> 52);
}

inline size_t chiave_parola(const unsigned char* p, unsigned q)
{
    std::uint64_t g = 0;
    for (unsigned k = 1; k <= q; ++k)
        g = g << 8 | p[-static_cast<std::ptrdiff_t>(k)];
    return chiave(g);
}

inline size_t chiave_testo(const unsigned char* p, unsigned q)
{
#ifdef CONTIENE_A_OTTO
    return chiave(otto_da(p - 8) >> (64 - 8 * q));
#else
    return chiave_parola(p, q);
#endif
}

// The q for which a text of the word's own bytes, lettere of them, at
// random, would let the skips move on farthest: a longer q-gram is more
// often one the word lacks, and skips one byte less.
inline unsigned lunghezza_q(unsigned lettere, size_t m)
{
    unsigned q = 2;
    double meglio = 0;
    double tutte = lettere;
    for (unsigned k = 2; k <= 8; ++k) {
        // Of the lettere^k k-grams the word holds at most m - k + 1, and
        // one that it lacks skips as many bytes.
        tutte *= lettere;
        const double salto = static_cast<double>(m - k + 1);
        const double atteso = (1 - salto / tutte) * salto;
        if (atteso > meglio) {
            meglio = atteso;
            q = k;
        }
    }
    return q;
}

// The skips' q and longest shift, which say how fast they can go; their
// tables wait for riempi until they are to run.
inline void misura(salti& s, size_t m, const posti& p)
{
    const size_t k = std::min(m, salti::fondo);
    s.m = m;
    s.q = lunghezza_q(lettere(p, m), k);
    s.tutto = k - s.q + 1;
}

// Whether the skips shift by a window's last byte too.
enum class horspool {
    si,
    no,
};

inline void riempi(salti& s, const unsigned char* x, const posti& p, horspool h = horspool::si)
{
    const size_t m = s.m;
    const size_t k = std::min(m, salti::fondo);
    std::fill(s.di, s.di + 4096, static_cast<std::uint16_t>(s.tutto));
    size_t e = m - k + s.q;
    for (; e < 8 && e <= m; ++e)
        s.di[chiave_parola(x + e, s.q)] = static_cast<std::uint16_t>(m - e);
    for (; e <= m; ++e)
        s.di[chiave_testo(x + e, s.q)] = static_cast<std::uint16_t>(m - e);
    for (size_t c = 0; c < 256; ++c)
        s.finale[c] = h == horspool::no || c == x[m - 1] ? 0
            : p.ultimo[c] == m                           ? m
                                                         : m - 1 - p.ultimo[c];
}

// From window j, skipping, the first window whose last q bytes hash as the
// word's last q bytes do and whose last byte is the word's, or a position
// past ultima when there is none; or, once sonde has reached the budget,
// the window where the skips stand. q bytes that the word lacks move on by
// a constant, so that the next probe's address does not wait for this
// one's; those runs are counted in corse, the other probes in sonde. The
// shift by a window's last byte is taken where it is longer: at a probe
// that finds q bytes the word has, or shares their slot; and, for a word
// longer than the q-grams' tail, at every probe, since past q bytes it
// lacks it can move on by the word's length where they move on by the
// tail's.
inline size_t scorri_salti(const unsigned char* t, size_t j, size_t ultima, const salti& s,
    size_t& sonde, size_t& corse, size_t budget)
{
    const unsigned char* fine = t + s.m;
    const unsigned q = s.q;
    const size_t tutto = s.tutto;
    const auto ultimo = [&](size_t k) { return s.finale[t[k + s.m - 1]]; };
    if (s.m > salti::fondo) {
        while (j <= ultima && sonde < budget) {
            ++sonde;
            const size_t d = std::max<size_t>(s.di[chiave_testo(fine + j, q)], ultimo(j));
            if (d == 0)
                return j;
            j += d;
        }
        return j;
    }
    // Where two such runs still fit, both are probed at once.
    const size_t doppio = ultima >= 2 * tutto ? ultima - 2 * tutto : 0;
    while (j <= ultima && sonde < budget) {
        size_t d = s.di[chiave_testo(fine + j, q)];
        while (d == tutto && j < doppio) {
            const size_t a = s.di[chiave_testo(fine + j + tutto, q)];
            const size_t b = s.di[chiave_testo(fine + j + 2 * tutto, q)];
            if (((a ^ tutto) | (b ^ tutto)) != 0) {
                j += tutto;
                ++corse;
                d = a;
                break;
            }
            j += 2 * tutto;
            corse += 2;
        }
        while (d == tutto) {
            j += tutto;
            ++corse;
            if (j > ultima)
                return j;
            d = s.di[chiave_testo(fine + j, q)];
        }
        ++sonde;
        d = std::max(d, ultimo(j));
        if (d == 0)
            return j;
        j += d;
    }
    return j;
}

// The windows from j to ultima that pass f, tested the way v says, a block
// at a time handed to esamina until it stops at one, which is given; else
// an empty block past ultima. The text goes on to fine_testo, which a scan
// may ask the processor for anticipo bytes ahead of it (0 asks for what
// it reads anyway); piu is as above. Where the windows scanned and the
// pairs compared past the first level would pass limite but for a block's,
// the scan stops: the empty block then starts where it stopped. esamina
// may lower limite.
template <class E>
blocco scandisci(via v, const unsigned char* t, size_t j, size_t ultima, const filtro& f,
    size_t fine_testo, size_t anticipo, const size_t& limite, size_t& piu, E&& esamina)
{
    const size_t q = f.quanti;
    [[maybe_unused]] const size_t fine = std::max(fine_testo, ultima);
    switch (v) {
#ifdef CONTIENE_X86
    case via::avx2:
        return q == 2 ? scandisci_avx2<2>(t, j, ultima, f, fine, anticipo, limite, piu, esamina)
            : q == 4  ? scandisci_avx2<4>(t, j, ultima, f, fine, anticipo, limite, piu, esamina)
                      : scandisci_avx2<8>(t, j, ultima, f, fine, anticipo, limite, piu, esamina);
    case via::sse2:
        return q == 2 ? scandisci_sse2<2>(t, j, ultima, f, limite, piu, esamina)
            : q == 4  ? scandisci_sse2<4>(t, j, ultima, f, limite, piu, esamina)
                      : scandisci_sse2<8>(t, j, ultima, f, limite, piu, esamina);
#endif
    default:
        return q == 2 ? scandisci_otto<2>(t, j, ultima, f, limite, piu, esamina)
            : q == 4  ? scandisci_otto<4>(t, j, ultima, f, limite, piu, esamina)
                      : scandisci_otto<8>(t, j, ultima, f, limite, piu, esamina);
    }
}

// The first block from j on with windows that pass f.
inline blocco blocca(via v, const unsigned char* t, size_t j, size_t ultima, const filtro& f)
{
    size_t piu = 0;
    const size_t senza_limite = SIZE_MAX;
    return scandisci(
        v, t, j, ultima, f, ultima, 0, senza_limite, piu, [](const blocco&) { return true; });
}

inline size_t primo_bit(std::uint64_t m)
{
    return static_cast<size_t>(__builtin_ctzll(m));
}

// The first window from j to ultima that passes f, tested the way v says;
// a position past ultima when there is none.
inline size_t scorri(via v, const unsigned char* t, size_t j, size_t ultima, const filtro& f)
{
    const blocco b = blocca(v, t, j, ultima, f);
    return b.maschera == 0 ? b.base : b.base + primo_bit(b.maschera);
}

} // namespace cerca_dettagli

#endif
