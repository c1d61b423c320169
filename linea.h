// The line being edited: the bytes typed, with a gap at the cursor, so that
// what goes in there costs its own length whatever the rest of the line.
// Characters by the locale's set; a byte that begins none is one of its
// own. Plain code.
#ifndef CONTIENE_LINEA_H
#define CONTIENE_LINEA_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "tasto.h"
#include "utf8.h"

namespace tasto {

class linea {
public:
    static constexpr std::size_t nulla = std::string::npos;

    explicit linea(insieme s)
        : set(s)
    {
    }

    std::string_view davanti() const { return {b.data(), a}; }
    std::string_view dietro() const { return {b.data() + z, b.size() - z}; }
    std::size_t cursore() const { return a; }
    std::size_t lunga() const { return b.size() - (z - a); }
    unsigned char operator[](std::size_t i) const
    {
        return static_cast<unsigned char>(i < a ? b[i] : b[i + (z - a)]);
    }

    // The gap moves with the cursor: the bytes between the two go across.
    void vai(std::size_t p)
    {
        if (p < a) {
            std::memmove(b.data() + z - (a - p), b.data() + p, a - p);
            z -= a - p;
        } else if (p > a) {
            std::memmove(b.data() + a, b.data() + z, p - a);
            z += p - a;
        }
        a = p;
    }

    // s at the cursor, which goes past it.
    void metti(std::string_view s)
    {
        if (s.empty())
            return;
        if (z - a < s.size())
            allarga(s.size());
        std::memcpy(b.data() + a, s.data(), s.size());
        primo = std::min(primo, a);
        a += s.size();
    }

    // The bytes [da, fino) out, and given back; the cursor at da.
    std::string togli(std::size_t da, std::size_t fino)
    {
        vai(da);
        std::string via = b.substr(z, fino - da);
        z += fino - da;
        if (fino > da)
            primo = std::min(primo, da);
        return via;
    }

    std::string pezzo(std::size_t da, std::size_t fino) const
    {
        std::string r;
        r.reserve(fino - da);
        for (std::size_t i = da; i < fino; ++i)
            r += static_cast<char>((*this)[i]);
        return r;
    }

    // The character that begins at i, and its length.
    utf::lettera lettera(std::size_t i) const
    {
        const unsigned char x = (*this)[i];
        if (set == insieme::un_byte || x < 0x80)
            return {x, 1};
        unsigned char q[4] = {x, 0, 0, 0};
        const std::size_t n = std::min<std::size_t>(4, lunga() - i);
        for (std::size_t k = 1; k < n; ++k)
            q[k] = (*this)[i + k];
        return utf::prendi(q, n, false, [](unsigned char y) { return fuga + y; });
    }
    char32_t carattere(std::size_t i) const { return lettera(i).c; }

    // The character boundaries after and before i, itself one.
    std::size_t dopo(std::size_t i) const { return i + lettera(i).lunga; }
    std::size_t prima(std::size_t i) const
    {
        // A byte that continues none stands alone; one that does belongs to
        // the character begun at most three bytes before, where that one
        // reaches i.
        std::size_t j = i - 1;
        while (set == insieme::utf8 && j > 0 && i - j < 4 && ((*this)[j] & 0xC0) == 0x80)
            --j;
        return j + lettera(j).lunga == i ? j : i - 1;
    }

    // The first byte changed since disegnato(); nulla where none is.
    std::size_t cambiato() const { return primo; }
    void disegnato() { primo = nulla; }

    std::string prendi()
    {
        std::string r(davanti());
        r += dietro();
        b.clear();
        a = z = 0;
        primo = 0;
        return r;
    }

private:
    void allarga(std::size_t k)
    {
        const std::size_t dopo_gap = b.size() - z;
        std::string n(std::max(2 * b.size(), lunga() + k + 64), '\0');
        std::memcpy(n.data(), b.data(), a);
        std::memcpy(n.data() + n.size() - dopo_gap, b.data() + z, dopo_gap);
        z = n.size() - dopo_gap;
        b = std::move(n);
    }

    insieme set;
    std::string b;
    std::size_t a = 0; // the gap [a, z): a is the cursor
    std::size_t z = 0;
    std::size_t primo = 0;
};

} // namespace tasto

#endif
