// The Linux host's room for long lines: below a large page operator new's;
// from one up, whole 2 MiB pages on a 2 MiB boundary, writable to the last
// byte asked for, and unmapped whole when given back with the size that
// was asked for. A string in such room keeps it through a swap, and its
// copy has operator new's.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>

#include <sys/mman.h>

#include "ingresso_linux.h"
#include "stringa.h"

namespace {

int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

// Whether the page at p is mapped: msync says ENOMEM where it is not.
bool mappata(void* p)
{
    auto* c = static_cast<char*>(p);
    char* pagina = c - reinterpret_cast<std::uintptr_t>(c) % 4096;
    return msync(pagina, 1, MS_ASYNC) == 0 || errno != ENOMEM;
}

void stanze()
{
    constexpr std::size_t g = pagine_grandi::grande;
    pagine_grandi a;
    for (const std::size_t n :
        {std::size_t {1}, std::size_t {100000}, g - 1, g, g + 1, 5 * g + 3}) {
        const std::string nome = std::to_string(n) + " bytes";
        auto* p = static_cast<char*>(a.prendi(n));
        p[0] = 'a';
        p[n - 1] = 'z';
        if (n < g) {
            a.rendi(p, n);
            continue;
        }
        if (reinterpret_cast<std::uintptr_t>(p) % g != 0)
            sbaglia(nome, "off a large page's boundary");
        const std::size_t intere = (n + g - 1) / g * g;
        if (!mappata(p + intere - 1))
            sbaglia(nome, "its last large page not whole");
        a.rendi(p, n);
        if (mappata(p) || mappata(p + intere - 1))
            sbaglia(nome, "still mapped once given back");
    }
}

void stringhe()
{
    pagine_grandi a;
    stringa lunga {allocatore<char>(&a)};
    lunga.reserve(3 * pagine_grandi::grande);
    lunga.assign(5, 'x');
    if (reinterpret_cast<std::uintptr_t>(lunga.data()) % pagine_grandi::grande != 0)
        sbaglia("a reserved string", "its room is not the host's");
    stringa corta;
    corta.swap(lunga);
    if (corta.get_allocator().origine() != &a || lunga.get_allocator().origine() != nullptr)
        sbaglia("a swap", "the allocators stayed where they were");
    const stringa copia(corta); // NOLINT(performance-unnecessary-copy-initialization)
    if (copia.get_allocator().origine() != nullptr || copia != corta)
        sbaglia("a copy", "it has the host's room, or other bytes");
}

} // namespace

int main()
{
    stanze();
    stringhe();
    if (errori != 0)
        return 1;
    std::cout << "the large pages' rooms are placed and given back whole\n";
    return 0;
}
