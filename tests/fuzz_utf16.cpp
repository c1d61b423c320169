// libFuzzer target: UTF-16 from a console, read in random splits into
// buffers of a random size, must give the UTF-8 of one read of the whole;
// that UTF-8, and the input's own bytes, written out in random pieces, must
// reach the screen as when written at once. The same bytes as a redirected
// input, after a BOM that the first byte picks, read in the same splits,
// must give what one read of the whole gives, and where they are read as
// bytes, the bytes themselves up to a 0x1A, a UTF-8 BOM left out.
// The input's first byte gives the buffer, the next the count of reads
// that follow as a byte each, then the units, two bytes each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console_finta.h"
#include "ridiretto.h"
#include "utf16.h"

namespace {

std::string leggi_tutto(tasti& t, std::size_t quanti)
{
    fonte_utf8 f(t);
    std::vector<char> buf(quanti);
    std::string r;
    for (;;) {
        const std::ptrdiff_t k = f.leggi(buf.data(), quanti);
        if (k < 0 || static_cast<std::size_t>(k) > quanti)
            std::abort();
        if (k == 0)
            return r;
        r.append(buf.data(), static_cast<std::size_t>(k));
    }
}

class video final : public uscita16 {
public:
    std::u16string visto;

    bool scrivi(const char16_t* da, std::size_t quanti) override
    {
        if (quanti > scrittore_utf16::pezzo || (quanti > 0 && utf::alto(da[quanti - 1])))
            std::abort();
        visto.append(da, quanti);
        return true;
    }

    // A code page of one letter a byte.
    void pagina(const unsigned char* da, std::size_t quanti, std::u16string& a) override
    {
        for (std::size_t i = 0; i < quanti; ++i)
            a += static_cast<char16_t>(0x100 + da[i]);
    }
};

std::u16string mostra(const std::string& testo, const std::vector<std::size_t>& pezzi)
{
    video v;
    {
        scrittore_utf16 w(v);
        std::ostream o(&w);
        std::size_t da = 0;
        for (const std::size_t p : pezzi) {
            const std::size_t k = std::min(p, testo.size() - da);
            o.write(testo.data() + da, static_cast<std::streamsize>(k)) << std::flush;
            da += k;
        }
        o.write(testo.data() + da, static_cast<std::streamsize>(testo.size() - da)) << std::flush;
    }
    return v.visto;
}

// Bytes in reads of the sizes given, then as asked.
class a_pezzi final : public fonte {
public:
    a_pezzi(std::string d, std::vector<std::size_t> p)
        : dati(std::move(d))
        , pezzi(std::move(p))
    {
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        std::size_t k = std::min(quanti, dati.size() - pos);
        if (prossimo < pezzi.size())
            k = std::min(k, pezzi[prossimo++]);
        dati.copy(dove, k, pos);
        pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::string dati;
    std::vector<std::size_t> pezzi;
    std::size_t pos = 0;
    std::size_t prossimo = 0;
};

std::string ridiretto(
    const std::string& byte, const std::vector<std::size_t>& pezzi, std::size_t quanti, codifica& c)
{
    a_pezzi grezzo(byte, pezzi);
    fonte_ridiretta f(grezzo);
    std::vector<char> buf(quanti);
    std::string r;
    for (;;) {
        const std::ptrdiff_t k = f.leggi(buf.data(), quanti);
        if (k < 0 || static_cast<std::size_t>(k) > quanti)
            std::abort();
        if (k == 0)
            break;
        r.append(buf.data(), static_cast<std::size_t>(k));
    }
    c = f.letta();
    return r;
}

void ridiretti(const std::uint8_t* dati, std::size_t n, const std::vector<std::size_t>& pezzi,
    std::size_t quanti)
{
    static const char* const bom[] = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"};
    const std::string byte = bom[dati[0] & 3U]
        + std::string(reinterpret_cast<const char*>(dati) + 2 + pezzi.size(), n - 2 - pezzi.size());
    codifica c = codifica::da_scoprire;
    const std::string intero = ridiretto(byte, {}, 3 * byte.size() + fonte_utf8::minimo, c);
    codifica d = codifica::da_scoprire;
    if (ridiretto(byte, pezzi, quanti, d) != intero || d != c)
        std::abort();
    if (c == codifica::tale_quale) {
        std::string voluto = byte.starts_with("\xEF\xBB\xBF") ? byte.substr(3) : byte;
        voluto.resize(std::min(voluto.size(), voluto.find('\x1A')));
        if (intero != voluto)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    if (n < 2)
        return 0;
    const std::size_t quanti = fonte_utf8::minimo + dati[0];
    const std::size_t letture = std::min<std::size_t>(dati[1], n - 2);
    std::vector<std::size_t> pezzi;
    for (std::size_t i = 0; i < letture; ++i)
        pezzi.push_back(std::size_t {1} + dati[2 + i]);
    std::u16string unita;
    for (std::size_t i = 2 + letture; i + 1 < n; i += 2)
        unita += static_cast<char16_t>(dati[i] | dati[i + 1] << 8);

    tasti intero;
    intero.dati = unita;
    const std::string voluto = leggi_tutto(intero, 3 * unita.size() + fonte_utf8::minimo);
    tasti spezzato;
    spezzato.dati = unita;
    spezzato.pezzi = pezzi;
    if (leggi_tutto(spezzato, quanti) != voluto)
        std::abort();

    if (mostra(voluto, pezzi) != mostra(voluto, {}))
        std::abort();
    const std::string crudo(reinterpret_cast<const char*>(dati), n);
    if (mostra(crudo, pezzi) != mostra(crudo, {}))
        std::abort();
    ridiretti(dati, n, pezzi, quanti);
    return 0;
}
