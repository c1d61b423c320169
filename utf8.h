// UTF-8, a character at a time, as the console's screen and the terminal's
// keys both read and write it. They differ only in what a byte that is no
// UTF-8 becomes, which each says.
//
// Plain code, so that the tests run it everywhere.
#ifndef CONTIENE_UTF8_H
#define CONTIENE_UTF8_H

#include <cstddef>

namespace utf {

constexpr char32_t sostituto = 0xFFFD;

inline bool alto(char32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool basso(char32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

struct lettera {
    char32_t c;
    std::size_t lunga; // bytes taken; 0 when the bytes cut the character short
};

// The character that p[0, n), n > 0, begins with. A byte that begins no
// character, or whose next bytes break the one it begins, is taken alone,
// and is rotto(byte). With altri more bytes may come, so a character that n
// cuts short waits for them; without, its first byte is taken alone.
template <class R> lettera prendi(const unsigned char* p, std::size_t n, bool altri, R rotto)
{
    const unsigned char b = p[0];
    const lettera solo {rotto(b), 1};
    if (b < 0x80)
        return {b, 1};
    if (b < 0xC2 || b > 0xF4)
        return solo;
    const std::size_t lunga = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The second byte's range also rules out shorter forms, surrogates and
    // what lies past U+10FFFF.
    unsigned char da = 0x80;
    unsigned char a = 0xBF;
    if (b == 0xE0)
        da = 0xA0;
    else if (b == 0xED)
        a = 0x9F;
    else if (b == 0xF0)
        da = 0x90;
    else if (b == 0xF4)
        a = 0x8F;
    char32_t c = b & (0x7FU >> lunga);
    for (std::size_t i = 1; i < lunga; ++i) {
        if (i == n)
            return altri ? lettera {0, 0} : solo;
        if (p[i] < da || p[i] > a)
            return solo;
        c = c << 6 | (p[i] & 0x3FU);
        da = 0x80;
        a = 0xBF;
    }
    return {c, lunga};
}

// Writes c as UTF-8 at q; gives the byte past it.
inline char* metti(char* q, char32_t c)
{
    const auto b = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
    if (c < 0x80) {
        *q++ = b(c);
    } else if (c < 0x800) {
        *q++ = b(0xC0 | c >> 6);
        *q++ = b(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *q++ = b(0xE0 | c >> 12);
        *q++ = b(0x80 | (c >> 6 & 0x3F));
        *q++ = b(0x80 | (c & 0x3F));
    } else {
        *q++ = b(0xF0 | c >> 18);
        *q++ = b(0x80 | (c >> 12 & 0x3F));
        *q++ = b(0x80 | (c >> 6 & 0x3F));
        *q++ = b(0x80 | (c & 0x3F));
    }
    return q;
}

} // namespace utf

#endif
