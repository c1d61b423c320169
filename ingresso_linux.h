// Standard input on Linux: POSIX reads, and what Linux adds to them: a
// long line's room of 2 MiB pages (pagine_grandi), a pipe widened once a
// long line comes from it. Also the Italian text of a read's or a write's
// errno that only Linux gives (spiegazione_propria).
#ifndef CONTIENE_INGRESSO_LINUX_H
#define CONTIENE_INGRESSO_LINUX_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "riga.h"
#include "stringa.h"

// Room of whole 2 MiB pages on a 2 MiB boundary, advised to be such pages
// from its first byte: a reservation of hundreds of MiB filled a 4 KiB page
// at a time costs the kernel several times the reading itself (DESIGN.md,
// "Speed"). Below a large page, operator new's.
class pagine_grandi final : public alloggio {
public:
    static constexpr std::size_t grande = std::size_t {1} << 21;

    void* prendi(std::size_t n) override
    {
        if (n < grande)
            return ::operator new(n);
        if (n > std::numeric_limits<std::size_t>::max() / 2 - 2 * grande)
            throw std::bad_alloc();
        const std::size_t lunga = intere(n);
        // A large page longer, then trimmed to the boundary inside it: only
        // recent kernels place a mapping of whole large pages on one.
        void* m = mmap(
            nullptr, lunga + grande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::bad_alloc();
        auto* base = static_cast<char*>(m);
        const auto avanti = (grande - reinterpret_cast<std::uintptr_t>(base) % grande) % grande;
        if (avanti != 0)
            munmap(base, avanti);
        munmap(base + avanti + lunga, grande - avanti);
        base += avanti;
        // Before its first byte is written, so that its first fault is
        // already a large page. Only a hint.
        madvise(base, lunga, MADV_HUGEPAGE);
        return base;
    }

    void rendi(void* p, std::size_t n) noexcept override
    {
        if (n < grande)
            ::operator delete(p);
        else
            munmap(p, intere(n));
    }

private:
    static std::size_t intere(std::size_t n) { return (n + grande - 1) / grande * grande; }
};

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

    // The rest of a regular file; from anything else but a terminal, room
    // for half the machine's memory, of address space only until the line's
    // bytes fill it, so that a growing string is never copied (a line longer
    // than that grows as any other), in a pipe widened first.
    stanza fai_spazio() override
    {
        struct stat st { };
        if (fstat(0, &st) != 0)
            return {};
        if (S_ISREG(st.st_mode)) {
            const long long qui = lseek(0, 0, SEEK_CUR);
            if (qui < 0)
                return {};
            // Past the end of a file that shrank, none.
            return {std::max(static_cast<long long>(st.st_size) - qui, 0LL), &pagine};
        }
        if (isatty(0) != 0)
            return {};
        if (S_ISFIFO(st.st_mode))
            allarga_pipe();
        const long n = sysconf(_SC_PHYS_PAGES);
        return {n > 0 ? static_cast<long long>(n) / 2 * sysconf(_SC_PAGESIZE) : 0, &pagine};
    }

private:
    // To the most that any user may ask for, so that its writer and the
    // reader take turns less often; never narrower than it is. Only a hint,
    // refused where the user holds many pipe pages already.
    static void allarga_pipe()
    {
        constexpr int largo = 1 << 20;
        const int ora = fcntl(0, F_GETPIPE_SZ);
        if (ora >= 0 && ora < largo)
            fcntl(0, F_SETPIPE_SZ, largo);
    }

    pagine_grandi pagine;
};

#endif
