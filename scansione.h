// The prefilter's scan, written once over a lane type L that the file
// including it defines (corsie.h includes it once a lane, each time within
// the instruction set of that lane): from window j to ultima, the first
// window whose bytes at the pair's two offsets are the word's, else
// ultima + 1. Two vectors of windows a turn, so that the loop's own work is
// spread over more; the last windows, fewer than a vector, one at a time.
// No include guard: it is meant to be read once per lane.

inline size_t scandisci(const unsigned char* t, size_t j, size_t ultima, const coppia& c)
{
    constexpr size_t w = L::larghezza;
    const unsigned char* const a = t + c.o[0];
    const unsigned char* const b = t + c.o[1];
    const L::vettore va = L::tutti(c.b[0]);
    const L::vettore vb = L::tutti(c.b[1]);
    // A turn's loads stay within the text while 2 w windows are left.
    for (; j <= ultima && ultima - j >= 2 * w - 1; j += 2 * w) {
        const L::vettore e0
            = L::e(L::uguali(L::carica(a + j), va), L::uguali(L::carica(b + j), vb));
        const L::vettore e1 = L::e(
            L::uguali(L::carica(a + j + w), va), L::uguali(L::carica(b + j + w), vb));
        if (L::vuoto(L::o(e0, e1)))
            continue;
        return L::vuoto(e0) ? j + w + L::primo(e1) : j + L::primo(e0);
    }
    for (; j <= ultima; ++j)
        if (a[j] == c.b[0] && b[j] == c.b[1])
            return j;
    return j;
}
