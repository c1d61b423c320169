// First occurrence of a word in a text by Two-Way string matching
// (M. Crochemore, D. Perrin, "Two-way string-matching", J. ACM 38(3), 1991):
// linear in the worst case, with constant extra space.
#ifndef CONTIENE_CERCA_H
#define CONTIENE_CERCA_H

#include <cstddef>
#include <cstdint>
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

// The first window from j on, up to ultima, that starts with the word's first
// byte and ends with its last two; past ultima when there is none. Eight
// windows are tested at once, a window to a byte lane: a lane is zero where
// all three bytes agree.
inline size_t candidata(
    const unsigned char* t, size_t j, size_t ultima, const unsigned char* x, size_t m)
{
    const auto regge = [&](size_t i) {
        return t[i] == x[0] && t[i + m - 2] == x[m - 2] && t[i + m - 1] == x[m - 1];
    };
    // After a short shift the next window is often a candidate already.
    if (j > ultima || regge(j))
        return j;
    constexpr std::uint64_t uni = 0x0101010101010101U;
    constexpr std::uint64_t alti = 0x8080808080808080U;
    const std::uint64_t primo = uni * x[0];
    const std::uint64_t penultimo = uni * x[m - 2];
    const std::uint64_t ultimo = uni * x[m - 1];
    for (; j + 8 <= ultima + 1; j += 8) {
        std::uint64_t u;
        std::uint64_t v;
        std::uint64_t w;
        std::memcpy(&u, t + j, 8);
        std::memcpy(&v, t + j + m - 2, 8);
        std::memcpy(&w, t + j + m - 1, 8);
        const std::uint64_t z = (u ^ primo) | (v ^ penultimo) | (w ^ ultimo);
        if (((z - uni) & ~z & alti) != 0)
            break;
    }
    while (j <= ultima && !regge(j))
        ++j;
    return j;
}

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

} // namespace cerca_dettagli

// Position of the first occurrence of parola in testo, or npos; an empty word
// occurs at 0. The same answer as std::string_view::find.
//
// Windows whose first byte or last two differ from the word's are passed
// over eight at a time, which is what makes ordinary text fast; no
// occurrence is among them. Forgetting the matched prefix on such a skip
// keeps the bound linear: a window that then has to match a periodic word in
// full lies at least half a word past the previous full match, since
// otherwise both matches sit in one run of the period and every window
// between them would have matched.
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

    // The word is only studied once some window could hold it.
    const size_t ultima = n - m;
    size_t j = candidata(t, 0, ultima, x, m);
    if (j > ultima)
        return npos;
    const taglio c = fattorizza(x, m);
    const size_t l = c.l;
    // With x of period c.p, a full match leaves the first m - c.p bytes of
    // the window c.p further on matched already. Otherwise no period is
    // short enough to overlap two occurrences across the cut.
    const bool periodica = std::memcmp(x, x + c.p, l) == 0;
    const size_t passo = periodica ? c.p : (l > m - l ? l : m - l) + 1;
    size_t noto = 0; // bytes at the start of window j known to match
    for (;;) {
        const size_t i = diversa_da(x, m, t + j, l > noto ? l : noto);
        if (i < m) {
            j += i - l + 1;
            noto = 0;
        } else if (diversa_fino(x, l, t + j, noto) <= noto) {
            return j;
        } else {
            j += passo;
            noto = periodica ? m - passo : 0;
        }
        const size_t k = candidata(t, j, ultima, x, m);
        if (k > ultima)
            return npos;
        if (k != j) {
            j = k;
            noto = 0;
        }
    }
}

#endif
