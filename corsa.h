// A word of one byte repeated: the first run of m copies of it. Such a run
// holds one of every m bytes of the text, so one byte in m is probed, and
// only a probe that finds the byte reads about it.
#ifndef CONTIENE_CORSA_H
#define CONTIENE_CORSA_H

#include <cstddef>
#include <string_view>

namespace cerca_dettagli {

using std::size_t;

// The first run of m copies of c in t[0, n), m <= n, or npos; nota is
// told of each probe, where it stands and the bytes it read about it. A run
// that starts at a or later, and holds no byte from a - 1 back, that is not
// c, is probed at the m - 1 bytes on; after a probe that is not c the next
// run starts past it, after a run too short past its end. A probe reads
// back at most to the last byte known not c, and on at most to where the
// run would be long enough, so no byte is read more than twice.
template <class N>
size_t corsa(const unsigned char* t, size_t n, unsigned char c, size_t m, const N& nota)
{
    size_t a = 0;
    for (size_t i = m - 1; i < n;) {
        if (t[i] != c) {
            nota(i + 1 - m, 1);
            a = i + 1;
            i += m;
            continue;
        }
        size_t da = i;
        while (da > a && t[da - 1] == c)
            --da;
        size_t fine = i + 1;
        while (fine < n && fine - da < m && t[fine] == c)
            ++fine;
        nota(i + 1 - m, 1 + (i - da) + (fine - i - 1) + (fine < n && fine - da < m ? 1 : 0));
        if (fine - da == m)
            return da;
        a = fine + 1;
        i = fine + m;
    }
    return std::string_view::npos;
}

} // namespace cerca_dettagli

#endif
