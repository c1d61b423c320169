// libFuzzer target: what a terminal sends, decoded in random reads, must
// give the keys of one read of the whole; decoded a byte at a time with the
// wait run out after each, every byte must come back, in order; and what is
// held never waits longer than the long wait. The first byte picks the set
// and seeds the reads' sizes; the rest is what the terminal sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "decodifica.h"

namespace {

bool uguali(const std::vector<tasto::battuta>& x, const std::vector<tasto::battuta>& y)
{
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const tasto::battuta& a = x[i];
        const tasto::battuta& b = y[i];
        if (a.n != b.n || a.mod != b.mod || a.numero != b.numero || a.c != b.c || a.byte != b.byte)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    if (n < 1)
        return 0;
    const auto s = (dati[0] & 1) != 0 ? tasto::insieme::un_byte : tasto::insieme::utf8;
    const std::string_view d(reinterpret_cast<const char*>(dati) + 1, n - 1);

    tasto::decodifica intera(s);
    std::vector<tasto::battuta> voluti;
    intera.dai(d, voluti);
    intera.scaduta(voluti);

    tasto::decodifica spezzata(s);
    std::vector<tasto::battuta> avuti;
    std::uint32_t x = dati[0] | 1U;
    for (std::size_t i = 0; i < d.size();) {
        x = x * 1103515245U + 12345U;
        const std::size_t k = 1 + (x >> 16) % 17;
        spezzata.dai(d.substr(i, k), avuti);
        const int w = spezzata.attesa(0);
        if (w < -1 || w > tasto::decodifica::lunga)
            std::abort();
        i += k;
    }
    spezzata.scaduta(avuti);
    if (!uguali(avuti, voluti) || spezzata.attesa(0) != -1)
        std::abort();

    tasto::decodifica lenta(s);
    std::vector<tasto::battuta> tutte;
    std::string byte;
    for (std::size_t i = 0; i < d.size(); ++i) {
        lenta.dai(d.substr(i, 1), tutte);
        lenta.scaduta(tutte);
    }
    for (const tasto::battuta& b : tutte)
        byte += b.byte;
    if (byte != d)
        std::abort();
    return 0;
}
