// First occurrence of a word in a text by Two-Way string matching
// (M. Crochemore, D. Perrin, "Two-way string-matching", J. ACM 38(3), 1991):
// linear in the worst case, with constant extra space.
#ifndef CONTIENE_CERCA_H
#define CONTIENE_CERCA_H

#include <cstddef>
#include <cstring>
#include <string_view>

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

} // namespace cerca_dettagli

// Position of the first occurrence of parola in testo, or npos; an empty word
// occurs at 0. The same answer as std::string_view::find.
//
// Each window first looks at the byte under the word's last position and,
// when it differs, skips as far as that byte allows (Horspool); this skips
// no occurrence and is what makes ordinary text fast. Forgetting the matched
// prefix on such a skip keeps the bound linear: a window that then has to
// match a periodic word in full lies at least half a word past the previous
// full match, since otherwise both matches sit in one run of the period and
// every window between them would have matched.
inline std::size_t cerca(std::string_view testo, std::string_view parola)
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

    size_t salto[256];
    for (size_t& s : salto)
        s = m;
    for (size_t k = 0; k + 1 < m; ++k)
        salto[x[k]] = m - 1 - k;
    salto[x[m - 1]] = 0;

    const taglio c = fattorizza(x, m);
    const size_t l = c.l;
    const size_t ultima = n - m;

    if (std::memcmp(x, x + c.p, l) == 0) {
        // x has period c.p; after a full match the next window already
        // holds its first m - c.p bytes.
        const size_t p = c.p;
        size_t j = 0;
        size_t noto = 0;
        while (j <= ultima) {
            const size_t s = salto[t[j + m - 1]];
            if (s != 0) {
                j += s;
                noto = 0;
                continue;
            }
            size_t i = l > noto ? l : noto;
            while (i < m && x[i] == t[j + i])
                ++i;
            if (i < m) {
                j += i - l + 1;
                noto = 0;
                continue;
            }
            i = l;
            while (i > noto && x[i - 1] == t[j + i - 1])
                --i;
            if (i <= noto)
                return j;
            j += p;
            noto = m - p;
        }
    } else {
        // No period short enough to overlap two occurrences across the cut.
        const size_t p = (l > m - l ? l : m - l) + 1;
        size_t j = 0;
        while (j <= ultima) {
            const size_t s = salto[t[j + m - 1]];
            if (s != 0) {
                j += s;
                continue;
            }
            size_t i = l;
            while (i < m && x[i] == t[j + i])
                ++i;
            if (i < m) {
                j += i - l + 1;
                continue;
            }
            i = l;
            while (i > 0 && x[i - 1] == t[j + i - 1])
                --i;
            if (i == 0)
                return j;
            j += p;
        }
    }
    return npos;
}

#endif
