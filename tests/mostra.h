// Bytes as a failing test shows them: printable ASCII as it is, the rest as
// \xNN.
#ifndef CONTIENE_TEST_MOSTRA_H
#define CONTIENE_TEST_MOSTRA_H

#include <string>
#include <string_view>

inline std::string mostra(std::string_view s)
{
    static const char cifre[] = "0123456789abcdef";
    std::string r;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            r += c;
        } else {
            r += "\\x";
            r += cifre[u >> 4];
            r += cifre[u & 15];
        }
    }
    return r;
}

#endif
