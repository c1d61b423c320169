// libFuzzer target: the search, by each lane of its scan that the processor
// has and by each of its ways alone, must give std::string_view::find's
// answer. The input's first two bytes give the word's length; the word
// follows, then the text. Each is copied to a buffer of its own exact size,
// so that a read past either is a read past what was allocated.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "vie.h"

namespace {

struct copia {
    explicit copia(std::string_view s)
        : dati(new char[s.size()])
        , v(dati.get(), s.size())
    {
        std::copy(s.begin(), s.end(), dati.get());
    }
    std::unique_ptr<char[]> dati;
    std::string_view v;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n)
{
    if (n < 2)
        return 0;
    std::size_t lunga = dati[0] | static_cast<std::size_t>(dati[1]) << 8;
    const std::string_view resto(reinterpret_cast<const char*>(dati + 2), n - 2);
    if (lunga > resto.size())
        lunga = resto.size();
    const copia parola(resto.substr(0, lunga));
    const copia testo(resto.substr(lunga));
    const std::size_t voluto = testo.v.find(parola.v);
    if (cerca(testo.v, parola.v) != voluto)
        std::abort();
    for (const percorso v : tutti_i_percorsi)
        if (ha(v) && cerca_per(v, testo.v, parola.v) != voluto)
            std::abort();
    return 0;
}
