// The lanes the prefilter's scan runs over, one window to a byte lane: a
// 64-bit word on any processor, an SSE2 register, an AVX2 register; which
// of them this processor has; and the scan (scansione.h) compiled once a
// lane, within that lane's instruction set.
#ifndef CONTIENE_CORSIE_H
#define CONTIENE_CORSIE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "due_vie.h"

#if defined(__x86_64__) || defined(__i386__)
#define CONTIENE_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

// How the prefilter's scan tests windows. The program leaves it to the
// processor; the tests force each in turn.
enum class corsia {
    automatica,
    otto, // eight windows at a time, on any processor
    sse2, // sixteen at a time, on x86 with SSE2
    avx2, // thirty-two at a time, on x86 with AVX2
};

namespace cerca_dettagli {

// Two bytes of the word at their offsets: a window whose bytes there
// differ holds no occurrence.
struct coppia {
    size_t o[2];
    unsigned char b[2];
};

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
    for (size_t i = 0; i + 8 <= m; i += 8)
        d |= otto_da(x + i) ^ otto_da(t + i);
    return (d | (otto_da(x + m - 8) ^ otto_da(t + m - 8))) == 0;
}

} // namespace cerca_dettagli

namespace cerca_dettagli::otto {

// A 64-bit word, a window to a byte; a lane where the bytes agree has its
// high bit set, exactly: the low seven bits and 0x7f carry into the high
// one only where some bit is set, and no carry leaves a byte.
struct L {
    using vettore = std::uint64_t;
    static constexpr size_t larghezza = 8;
    static constexpr std::uint64_t bassi = 0x7f7f7f7f7f7f7f7fU;

    static vettore carica(const unsigned char* p) { return otto_da(p); }
    static vettore tutti(unsigned char c) { return 0x0101010101010101U * c; }
    static vettore uguali(vettore a, vettore b)
    {
        const std::uint64_t x = a ^ b;
        return ~(((x & bassi) + bassi) | x) & ~bassi;
    }
    static vettore e(vettore a, vettore b) { return a & b; }
    static vettore o(vettore a, vettore b) { return a | b; }
    static bool vuoto(vettore a) { return a == 0; }
    // A bit a lane that agrees, the first window's lowest.
    static std::uint64_t maschera(vettore a)
    {
#ifdef CONTIENE_A_OTTO
        return a;
#else
        return __builtin_bswap64(a);
#endif
    }
    static size_t posto(std::uint64_t q)
    {
        return static_cast<size_t>(__builtin_ctzll(q)) / 8;
    }
};

#include "scansione.h" // NOLINT(readability-duplicate-include): once a lane

} // namespace cerca_dettagli::otto

#ifdef CONTIENE_X86

// x86-64 always has SSE2; a 32-bit x86 may not, so there the vector code is
// compiled for it apart and only run once the processor says it has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif

namespace cerca_dettagli::sse2 {

struct L {
    using vettore = __m128i;
    static constexpr size_t larghezza = 16;

    static vettore carica(const unsigned char* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static vettore tutti(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
    static vettore uguali(vettore a, vettore b) { return _mm_cmpeq_epi8(a, b); }
    static vettore e(vettore a, vettore b) { return _mm_and_si128(a, b); }
    static vettore o(vettore a, vettore b) { return _mm_or_si128(a, b); }
    static bool vuoto(vettore a) { return _mm_movemask_epi8(a) == 0; }
    static std::uint64_t maschera(vettore a) { return static_cast<unsigned>(_mm_movemask_epi8(a)); }
    static size_t posto(std::uint64_t q) { return static_cast<size_t>(__builtin_ctzll(q)); }
};

#include "scansione.h" // NOLINT(readability-duplicate-include): once a lane

} // namespace cerca_dettagli::sse2

#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace cerca_dettagli::avx2 {

struct L {
    using vettore = __m256i;
    static constexpr size_t larghezza = 32;

    static vettore carica(const unsigned char* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static vettore tutti(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
    static vettore uguali(vettore a, vettore b) { return _mm256_cmpeq_epi8(a, b); }
    static vettore e(vettore a, vettore b) { return _mm256_and_si256(a, b); }
    static vettore o(vettore a, vettore b) { return _mm256_or_si256(a, b); }
    static bool vuoto(vettore a) { return _mm256_testz_si256(a, a) != 0; }
    static std::uint64_t maschera(vettore a)
    {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(a));
    }
    static size_t posto(std::uint64_t q) { return static_cast<size_t>(__builtin_ctzll(q)); }
};

#include "scansione.h" // NOLINT(readability-duplicate-include): once a lane

} // namespace cerca_dettagli::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif

namespace cerca_dettagli {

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

// Whether this processor can take lane c.
inline bool ha(corsia c)
{
#ifdef CONTIENE_X86
    if (c == corsia::sse2)
        return ha_sse2();
    if (c == corsia::avx2)
        return ha_avx2();
    return true;
#else
    return c != corsia::sse2 && c != corsia::avx2;
#endif
}

// The widest lane that the processor has.
inline corsia corsia_migliore()
{
#ifdef CONTIENE_X86
    static const corsia c = ha_avx2() ? corsia::avx2 : ha_sse2() ? corsia::sse2 : corsia::otto;
    return c;
#else
    return corsia::otto;
#endif
}

// The scan of lane c, which the processor has.
inline size_t scandisci(corsia c, const unsigned char* t, size_t j, size_t ultima, const coppia& p)
{
    switch (c) {
#ifdef CONTIENE_X86
    case corsia::avx2:
        return avx2::scandisci(t, j, ultima, p);
    case corsia::sse2:
        return sse2::scandisci(t, j, ultima, p);
#endif
    default:
        return otto::scandisci(t, j, ultima, p);
    }
}

// The scan of lane c with each window that passes handed to prova, until
// it says the word is there.
template <class P>
size_t scandisci_prove(
    corsia c, const unsigned char* t, size_t j, size_t ultima, const coppia& p, const P& prova)
{
    switch (c) {
#ifdef CONTIENE_X86
    case corsia::avx2:
        return avx2::scandisci_prove(t, j, ultima, p, prova);
    case corsia::sse2:
        return sse2::scandisci_prove(t, j, ultima, p, prova);
#endif
    default:
        return otto::scandisci_prove(t, j, ultima, p, prova);
    }
}

} // namespace cerca_dettagli

#endif
