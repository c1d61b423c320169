// The prefilter's scans, written once over a lane type L that the file
// including them defines (corsie.h includes them once a lane, each time
// within the instruction set of that lane): from window j to ultima, the
// first window whose bytes at the pair's two offsets are the word's, else
// ultima + 1; or the first of those that prova also says holds the word.
// Two vectors of windows a turn, so that the loop's own work is spread over
// more; the last windows, fewer than two vectors, one at a time. No include
// guard: it is meant to be read once per lane.

// Each window of the mask e, a vector from j, in order, to prova: the first
// it takes, or w.
template <class P> size_t prova_vettore(L::vettore e, size_t j, const P& prova)
{
    for (std::uint64_t q = L::maschera(e); q != 0; q &= q - 1)
        if (prova(j + L::posto(q)))
            return L::posto(q);
    return L::larghezza;
}

template <class P>
size_t scandisci_prove(
    const unsigned char* t, size_t j, size_t ultima, const coppia& c, const P& prova)
{
    constexpr size_t w = L::larghezza;
    const unsigned char* const a = t + c.o[0];
    const unsigned char* const b = t + c.o[1];
    const L::vettore va = L::tutti(c.b[0]);
    const L::vettore vb = L::tutti(c.b[1]);
    for (; j <= ultima && ultima - j >= 2 * w - 1; j += 2 * w) {
        const L::vettore e0
            = L::e(L::uguali(L::carica(a + j), va), L::uguali(L::carica(b + j), vb));
        const L::vettore e1
            = L::e(L::uguali(L::carica(a + j + w), va), L::uguali(L::carica(b + j + w), vb));
        if (L::vuoto(L::o(e0, e1)))
            continue;
        const size_t k0 = prova_vettore(e0, j, prova);
        if (k0 != w)
            return j + k0;
        const size_t k1 = prova_vettore(e1, j + w, prova);
        if (k1 != w)
            return j + w + k1;
    }
    for (; j <= ultima; ++j)
        if (a[j] == c.b[0] && b[j] == c.b[1] && prova(j))
            return j;
    return j;
}

// The first window whose bytes at the pair's offsets are the word's.
inline size_t scandisci(const unsigned char* t, size_t j, size_t ultima, const coppia& c)
{
    return scandisci_prove(t, j, ultima, c, [](size_t) { return true; });
}
