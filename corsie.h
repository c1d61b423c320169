// The lanes the prefilter's scan runs over, one window to a byte lane: a
// 64-bit word on any processor, an SSE2 register, an AVX2 register; which
// of them this processor has; and the scan (scansione.h) compiled once a
// lane, within that lane's instruction set.
#ifndef CONTIENE_CORSIE_H
#define CONTIENE_CORSIE_H

#include <cstddef>
#include <cstdint>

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

namespace otto {

// A 64-bit word, a window to a byte; a lane where the bytes agree has its
// high bit set, exactly: the low seven bits and 0x7f carry into the high
// one only where some bit is set, and no carry leaves a byte.
struct L {
    using vettore = std::uint64_t;
    static constexpr size_t larghezza = 8;
    static constexpr std::uint64_t bassi = 0x7f7f7f7f7f7f7f7fU;

    static vettore carica(const unsigned char* p)
    {
        return otto_da(p);
    }
    static vettore tutti(unsigned char c)
    {
        return 0x0101010101010101U * c;
    }
    static vettore uguali(vettore a, vettore b)
    {
        const std::uint64_t x = a ^ b;
        return ~(((x & bassi) + bassi) | x) & ~bassi;
    }
    static vettore e(vettore a, vettore b)
    {
        return a & b;
    }
    static vettore o(vettore a, vettore b)
    {
        return a | b;
    }
    static bool vuoto(vettore a)
    {
        return a == 0;
    }
    static size_t primo(vettore a)
    {
#ifdef CONTIENE_A_OTTO
        return static_cast<size_t>(__builtin_ctzll(a)) / 8;
#else
        return static_cast<size_t>(__builtin_clzll(a)) / 8;
#endif
    }
};

#include "scansione.h"

} // namespace otto

#ifdef CONTIENE_X86

// x86-64 always has SSE2; a 32-bit x86 may not, so there the vector code is
// compiled for it apart and only run once the processor says it has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("sse2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("sse2")
#endif

namespace sse2 {

struct L {
    using vettore = __m128i;
    static constexpr size_t larghezza = 16;

    static vettore carica(const unsigned char* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static vettore tutti(unsigned char c)
    {
        return _mm_set1_epi8(static_cast<char>(c));
    }
    static vettore uguali(vettore a, vettore b)
    {
        return _mm_cmpeq_epi8(a, b);
    }
    static vettore e(vettore a, vettore b)
    {
        return _mm_and_si128(a, b);
    }
    static vettore o(vettore a, vettore b)
    {
        return _mm_or_si128(a, b);
    }
    static bool vuoto(vettore a)
    {
        return _mm_movemask_epi8(a) == 0;
    }
    static size_t primo(vettore a)
    {
        return static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(a))));
    }
};

#include "scansione.h"

} // namespace sse2

#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace avx2 {

struct L {
    using vettore = __m256i;
    static constexpr size_t larghezza = 32;

    static vettore carica(const unsigned char* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static vettore tutti(unsigned char c)
    {
        return _mm256_set1_epi8(static_cast<char>(c));
    }
    static vettore uguali(vettore a, vettore b)
    {
        return _mm256_cmpeq_epi8(a, b);
    }
    static vettore e(vettore a, vettore b)
    {
        return _mm256_and_si256(a, b);
    }
    static vettore o(vettore a, vettore b)
    {
        return _mm256_or_si256(a, b);
    }
    static bool vuoto(vettore a)
    {
        return _mm256_testz_si256(a, a) != 0;
    }
    static size_t primo(vettore a)
    {
        return static_cast<size_t>(
            __builtin_ctz(static_cast<unsigned>(_mm256_movemask_epi8(a))));
    }
};

#include "scansione.h"

} // namespace avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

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
inline size_t scandisci(
    corsia c, const unsigned char* t, size_t j, size_t ultima, const coppia& p)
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

} // namespace cerca_dettagli

#endif
