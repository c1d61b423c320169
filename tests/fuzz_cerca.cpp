// libFuzzer target: the search, by each way of its filter that the processor
// has and without one, must give std::string_view::find's answer.
// The input's first two bytes give the word's length; the word follows,
// then the text. Each is copied to a buffer of its own exact size, so that
// a read past either is a read past what was allocated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "cerca.h"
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
    for (const via v : {via::nessuna, via::otto, via::sse2, via::avx2})
        if (ha(v) && cerca(testo.v, parola.v, v) != voluto)
            std::abort();
    return 0;
}
