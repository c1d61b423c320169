// Two-Way string matching (M. Crochemore, D. Perrin, "Two-way
// string-matching", J. ACM 38(3), 1991): the word's study and one step of
// the search at a window. Linear in the worst case, with constant extra
// space: the backbone of the search, which always moves on.
#ifndef CONTIENE_DUE_VIE_H
#define CONTIENE_DUE_VIE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cerca_dettagli {

using std::size_t;

// Eight bytes from x, at any alignment.
inline std::uint64_t otto_da(const unsigned char* x)
{
    std::uint64_t u;
    std::memcpy(&u, x, 8);
    return u;
}

// Whether eight bytes read into a 64-bit word stand in it in their order,
// the first lowest, so that a byte's place follows from the word's bits.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define CONTIENE_A_OTTO 1
#endif

// x = x[0, l) x[l, m) with p the period of x[l, m).
struct taglio {
    size_t l;
    size_t p;
};

// Which order of the bytes a greatest suffix is greatest in.
enum class ordine {
    crescente, // bytes as unsigned values
    decrescente, // the other way round
};

// Start and period of the greatest suffix of x[0, m) in order o.
inline taglio suffisso_massimo(const unsigned char* x, size_t m, ordine o)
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
        } else if ((a < b) == (o == ordine::crescente)) {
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

// Of the two greatest suffixes, the later one starts at a critical
// position: its local period is the period of the whole word.
inline taglio fattorizza(const unsigned char* x, size_t m)
{
    const taglio a = suffisso_massimo(x, m, ordine::crescente);
    const taglio b = suffisso_massimo(x, m, ordine::decrescente);
    return a.l >= b.l ? a : b;
}

// Whether the word has a period short enough for two occurrences to
// overlap across the cut.
enum class forma {
    periodica, // a full match leaves m - passo bytes of the next window known
    aperiodica, // a full match leaves nothing known
};

// The word as Two-Way sees it: cut at l, and how far a full match moves on.
struct studio {
    const unsigned char* x;
    size_t m;
    size_t l;
    size_t passo;
    forma f;
};

inline studio studia(const unsigned char* x, size_t m)
{
    const taglio t = fattorizza(x, m);
    // With x of period t.p, a full match leaves the first m - t.p bytes of
    // the window t.p further on matched already. Otherwise no period is
    // short enough to overlap two occurrences across the cut.
    const bool corto = std::memcmp(x, x + t.p, t.l) == 0;
    return {x, m, t.l, corto ? t.p : (t.l > m - t.l ? t.l : m - t.l) + 1,
        corto ? forma::periodica : forma::aperiodica};
}

// By a window's last byte, how far the next window that can hold the word
// is (Horspool's shift): m - 1 less that byte's last offset before the
// word's last, m for a byte the word lacks, 0 for its last byte.
struct ultimo_byte {
    size_t salto[256];
};

// Whether the eight bytes at p are all c.
inline bool corsa_di(const unsigned char* p, unsigned char c)
{
    return otto_da(p) == 0x0101010101010101U * c;
}

// Which bytes x[0, m) holds: a store a byte, none waiting on another, and
// a run of one byte passed over 32 bytes at a time after its first eight.
struct presenti {
    bool ha[256];
    unsigned quanti;
};

inline presenti trova_presenti(const unsigned char* x, size_t m)
{
    presenti p {};
    size_t q = 0;
    while (q + 8 <= m) {
        const unsigned char c = x[q];
        if (corsa_di(x + q, c)) {
            p.ha[c] = true;
            for (q += 8; q + 32 <= m && corsa_di(x + q, c) && corsa_di(x + q + 8, c)
                 && corsa_di(x + q + 16, c) && corsa_di(x + q + 24, c);)
                q += 32;
            continue;
        }
        for (const size_t e = q + 8; q < e; ++q)
            p.ha[x[q]] = true;
    }
    for (; q < m; ++q)
        p.ha[x[q]] = true;
    for (const bool h : p.ha)
        p.quanti += h ? 1 : 0;
    return p;
}

// From the word's end back, each byte's last offset before the last, until
// every byte the word holds has one; a run of a byte that has one passed
// over eight bytes at a time.
inline ultimo_byte ultimi(const unsigned char* x, size_t m, const presenti& p)
{
    ultimo_byte u {};
    for (size_t& d : u.salto)
        d = m;
    // The word's last byte is left out: its shift is 0.
    const unsigned char fine = x[m - 1];
    const unsigned voluti = p.quanti - 1;
    unsigned trovati = 0;
    for (size_t i = m - 1; i > 0 && trovati < voluti;) {
        const unsigned char c = x[i - 1];
        const bool noto = c == fine || u.salto[c] != m;
        if (noto && i >= 8 && corsa_di(x + i - 8, c)) {
            i -= 8;
            continue;
        }
        if (!noto) {
            u.salto[c] = m - i;
            ++trovati;
        }
        --i;
    }
    u.salto[x[m - 1]] = 0;
    return u;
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

// One step of Two-Way at window j, the first noto bytes of it known to
// match: true where the word is there; otherwise j and noto move on to the
// next window that can hold it. letti grows by the bytes compared.
inline bool passo_due_vie(
    const unsigned char* t, size_t& j, size_t& noto, const studio& s, size_t& letti)
{
    const size_t da = noto > s.l ? noto : s.l;
    const size_t i = diversa_da(s.x, s.m, t + j, da);
    letti += i - da + (i < s.m ? 1 : 0);
    if (i < s.m) {
        j += i - s.l + 1;
        noto = 0;
        return false;
    }
    const size_t k = diversa_fino(s.x, s.l, t + j, noto);
    letti += s.l - k + (k > noto ? 1 : 0);
    if (k <= noto)
        return true;
    j += s.passo;
    noto = s.f == forma::periodica ? s.m - s.passo : 0;
    return false;
}

} // namespace cerca_dettagli

#endif
