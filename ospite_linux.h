// Standard input on Linux: POSIX reads, and what Linux adds to them: a pipe
// widened once a long line comes, and every byte read landing at its offset
// in the input modulo 4 KiB, a long line's room placed so by the program's
// operator new (ospite_linux.cpp). Also the Italian text of a read's or a
// write's errno that only Linux gives (spiegazione_propria).
//
// Linux copies a read with rep movsb, which on some processors (AMD's Zen 3
// here) runs at a third of its pace where the destination lies 1 to 31
// bytes past its source modulo 4 KiB, as a block from malloc lies 16 bytes
// past the page that the page cache copies from.
#ifndef CONTIENE_OSPITE_LINUX_H
#define CONTIENE_OSPITE_LINUX_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "riga.h"

// The room of the long lines: a mapping of its own, of whole 2 MiB pages on
// a 2 MiB boundary advised to be made of such pages from its first byte, the
// address given out at the offset asked for within its first 4 KiB. A
// std::string takes its room from operator new alone, so the program's
// operator new and delete are nuovo and rendi; in a program whose are not,
// the room comes from malloc, slower but the same.
namespace alloggio {

// The granule of the copy's alignment, and the large page.
inline constexpr std::size_t granulo = 4096;
inline constexpr std::size_t grande = std::size_t {1} << 21;

// The offset modulo granulo that the next allocation must have, or nessuno:
// set by riserva around the one allocation that reserving a line makes.
inline constexpr std::size_t nessuno = static_cast<std::size_t>(-1);
inline std::size_t chiesto = nessuno;

// The blocks given out, so that rendi can tell them from malloc's. A few
// suffice: the program holds two lines; when they are taken, malloc serves.
struct stanza {
    void* dato;
    void* inizio;
    std::size_t lunga;
};
inline stanza stanze[8] {};
inline int tenute = 0;

// n bytes at offset s modulo granulo, or nullptr.
inline void* mappa(std::size_t n, std::size_t s) noexcept
{
    if (n > static_cast<std::size_t>(-1) / 2 - 2 * grande)
        return nullptr;
    stanza* libera = std::find_if(
        std::begin(stanze), std::end(stanze), [](const stanza& t) { return t.dato == nullptr; });
    if (libera == std::end(stanze))
        return nullptr;
    // Filling a reservation of hundreds of MiB a 4 KiB page at a time costs
    // the kernel more than the reading itself; a 2 MiB page costs a twelfth
    // of its bytes in small ones here. Below one, small pages are cheaper.
    const bool grandi = s + n >= grande;
    const std::size_t lunga = grandi ? (s + n + grande - 1) / grande * grande : s + n;
    // A large page longer, then trimmed to the boundary inside it: only
    // recent kernels place a mapping of whole large pages on one.
    const std::size_t chiesta = grandi ? lunga + grande : lunga;
    void* m = mmap(nullptr, chiesta, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    auto* base = static_cast<char*>(m);
    if (grandi) {
        const auto avanti = (grande - reinterpret_cast<std::uintptr_t>(base) % grande) % grande;
        if (avanti != 0)
            munmap(base, avanti);
        munmap(base + avanti + lunga, grande - avanti);
        base += avanti;
        // Before its first byte is written, so that its first fault is
        // already a large page. Only a hint.
        madvise(base, lunga, MADV_HUGEPAGE);
    }
    *libera = {base + s, base, lunga};
    ++tenute;
    return base + s;
}

// As the standard operator new, but where chiesto is set.
inline void* nuovo(std::size_t n)
{
    if (chiesto != nessuno) {
        const std::size_t s = chiesto;
        chiesto = nessuno;
        if (void* p = mappa(n, s))
            return p;
    }
    for (;;) {
        if (void* p = std::malloc(n != 0 ? n : 1))
            return p;
        const std::new_handler h = std::get_new_handler();
        if (h == nullptr)
            throw std::bad_alloc();
        h();
    }
}

// As the standard operator delete, for nuovo's blocks.
inline void rendi(void* p) noexcept
{
    if (tenute != 0 && p != nullptr) {
        for (stanza& t : stanze) {
            if (t.dato == p) {
                munmap(t.inizio, t.lunga);
                t = {};
                --tenute;
                return;
            }
        }
    }
    std::free(p);
}

// Reserves at least n bytes in the empty riga, its first at offset s modulo
// granulo: a capacity that fills whole 2 MiB pages, so that no end of it is
// left to small ones.
inline void riserva(std::string& riga, std::size_t n, std::size_t s)
{
    if (n >= grande && n < riga.max_size() - 2 * grande)
        n = (n + 1 + s + grande - 1) / grande * grande - s - 1;
    struct armato {
        explicit armato(std::size_t x) { chiesto = x; }
        armato(const armato&) = delete;
        armato& operator=(const armato&) = delete;
        armato(armato&&) = delete;
        armato& operator=(armato&&) = delete;
        ~armato() { chiesto = nessuno; }
    } a(s);
    riga.reserve(n);
}

} // namespace alloggio

// Why a read or a write failed, for the errnos that only Linux has; nullptr
// for the others. ASCII, as every message.
inline const char* spiegazione_propria(int e)
{
    switch (e) {
    case EDQUOT:
        return "quota del disco superata";
    case ESTALE:
        return "riferimento al file non piu' valido";
    default:
        return nullptr;
    }
}

// Standard input, file descriptor 0.
class ingresso_standard final : public fonte {
public:
    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        return ::read(0, dove, quanti);
    }

    bool console() override { return isatty(0) != 0; }

    long long rimanenti() override
    {
        struct stat st { };
        if (fstat(0, &st) != 0 || !S_ISREG(st.st_mode))
            return -1;
        const long long qui = lseek(0, 0, SEEK_CUR);
        if (qui < 0)
            return -1;
        // Past the end of a file that shrank, none.
        return std::max(static_cast<long long>(st.st_size) - qui, 0LL);
    }

    long long posizione() override { return lseek(0, 0, SEEK_CUR); }

    // Room for half the machine's memory, of address space only until the
    // line's bytes fill it, so that a growing string is never copied; a
    // line longer than that grows as any other.
    long long condotto() override
    {
        allarga();
        const long pagine = sysconf(_SC_PHYS_PAGES);
        return pagine > 0 ? static_cast<long long>(pagine) / 2 * sysconf(_SC_PAGESIZE) : 0;
    }

    std::size_t granulo() override { return alloggio::granulo; }

    void riserva(std::string& riga, std::size_t n, std::size_t s) override
    {
        alloggio::riserva(riga, n, s);
    }

private:
    // To the most that any user may ask for; never narrower than it is.
    // Only a hint, refused where the user holds many pipe pages already.
    static void allarga()
    {
        constexpr int largo = 1 << 20;
        struct stat st { };
        if (fstat(0, &st) != 0 || !S_ISFIFO(st.st_mode))
            return;
        const int ora = fcntl(0, F_GETPIPE_SZ);
        if (ora >= 0 && ora < largo)
            fcntl(0, F_SETPIPE_SZ, largo);
    }
};

#endif
