// Which two of the word's bytes the prefilter watches: the rarest in
// ordinary text, so that a window of the text seldom agrees with the word
// at both by chance.
#ifndef CONTIENE_RARI_H
#define CONTIENE_RARI_H

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "corsie.h"

namespace cerca_dettagli {

// How often a byte turns up in ordinary text, 0 for the rarest. Text in
// Italian or English, ASCII or UTF-8, is mostly lower-case letters and
// spaces: the space first, then the letters in the order of their frequency
// in both languages (e, a, i, o, n, t, r lead either; k, w, x, y are rare in
// Italian), the commonest punctuation and the line end, capitals in the same
// order, then digits and the rest of the punctuation. A byte that begins a
// letter of two to four bytes in UTF-8 comes with each of them, as common as
// an e: the accents of Italian mostly begin with 0xC3, and other scripts'
// letters share a handful of such bytes. The bytes that continue them, and
// control bytes, are the rarest: the pair then watches which letter it is.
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
    for (unsigned c = 0xC2; c <= 0xF4; ++c)
        f.di[c] = static_cast<unsigned char>(quanti - 1);
    return f;
}

inline constexpr tabella_frequenze frequenze = fai_frequenze();

inline unsigned frequenza(unsigned char c)
{
    return frequenze.di[c];
}

// The rarest byte at its first offset, then the rarest of the other bytes
// at its offset farthest from the first; where the word has one byte only,
// the next offset. A byte other than the first keeps a run of the first
// from passing, and in ordinary text two bytes far apart agree with the
// word by chance about as seldom as their frequencies say; a periodic text
// that lets such a pair through at every other window is held back by the
// eight bytes that each window let through is compared at in place
// (cerca.h). m is at least 2.
inline unsigned frequenza_di(unsigned c)
{
    return frequenza(static_cast<unsigned char>(c));
}

// The first offset of the rarest bytes that the word holds.
inline size_t il_piu_raro(const unsigned char* x, size_t m, const presenti& p)
{
    unsigned raro = 256;
    for (unsigned c = 0; c < 256; ++c)
        if (p.ha[c] && (raro == 256 || frequenza_di(c) < frequenza_di(raro)))
            raro = c;
    size_t i = m;
    for (unsigned c = 0; c < 256; ++c)
        if (p.ha[c] && frequenza_di(c) == frequenza_di(raro))
            i = std::min(i,
                static_cast<size_t>(
                    static_cast<const unsigned char*>(std::memchr(x, static_cast<int>(c), m)) - x));
    return i;
}

inline coppia rari(const unsigned char* x, size_t m, const presenti& p)
{
    // Of each other byte the word holds, its first or last offset is the
    // farthest from i, found by memchr or from the end.
    const size_t i = il_piu_raro(x, m, p);
    const auto distanza = [i](size_t q) { return q > i ? q - i : i - q; };
    const auto ultimo = [x, m](unsigned c) {
        size_t q = m - 1;
        while (x[q] != c)
            --q;
        return q;
    };
    size_t k = m;
    for (unsigned c = 0; c < 256; ++c) {
        if (!p.ha[c] || c == x[i] || (k != m && frequenza_di(c) > frequenza(x[k])))
            continue;
        const size_t primo = static_cast<size_t>(
            static_cast<const unsigned char*>(std::memchr(x, static_cast<int>(c), m)) - x);
        for (const size_t q : {primo, ultimo(c)})
            if (k == m || frequenza(x[q]) < frequenza(x[k]) || distanza(q) > distanza(k)
                || (distanza(q) == distanza(k) && q < k))
                k = q;
    }
    if (k == m)
        k = i == 0 ? 1 : i - 1;
    return {{i, k}, {x[i], x[k]}};
}

} // namespace cerca_dettagli

#endif
