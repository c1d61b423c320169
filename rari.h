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

// The rarest byte at its first offset, then the rarest of the other bytes
// at its offset farthest from the first; where the word has one byte only,
// the next offset. A byte other than the first keeps a run of the first
// from passing, and in ordinary text two bytes far apart agree with the
// word by chance about as seldom as their frequencies say; a periodic text
// that lets such a pair through at every other window is held back by the
// eight bytes that each window let through is compared at in place
// (cerca.h). m is at least 2.
inline coppia rari(const unsigned char* x, size_t m, const presenti& p)
{
    // Of the bytes the word holds, each one's first or last offset, found
    // by memchr or from the end, for the few that can be chosen.
    const bool* ha = p.ha;
    const auto primo = [x, m](unsigned c) {
        return static_cast<size_t>(
            static_cast<const unsigned char*>(std::memchr(x, static_cast<int>(c), m)) - x);
    };
    const auto ultimo = [x, m](unsigned c) {
        size_t q = m - 1;
        while (x[q] != c)
            --q;
        return q;
    };
    const auto f = [](unsigned c) { return frequenza(static_cast<unsigned char>(c)); };
    unsigned raro = 256;
    for (unsigned c = 0; c < 256; ++c)
        if (ha[c] && (raro == 256 || f(c) < f(raro)))
            raro = c;
    size_t i = m;
    for (unsigned c = 0; c < 256; ++c)
        if (ha[c] && f(c) == f(raro))
            i = std::min(i, primo(c));
    const auto distanza = [i](size_t q) { return q > i ? q - i : i - q; };
    size_t k = m;
    for (unsigned c = 0; c < 256; ++c) {
        if (!ha[c] || c == x[i] || (k != m && f(c) > f(x[k])))
            continue;
        for (const size_t q : {primo(c), ultimo(c)})
            if (k == m || f(x[q]) < f(x[k]) || distanza(q) > distanza(k)
                || (distanza(q) == distanza(k) && q < k))
                k = q;
    }
    if (k == m)
        k = i == 0 ? 1 : i - 1;
    return {{i, k}, {x[i], x[k]}};
}

} // namespace cerca_dettagli

#endif
