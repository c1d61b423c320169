// Line reader for standard input.
//
// Works on the file descriptor rather than on cin: a failed read must be told
// apart from the end of the input, a long line should arrive in large blocks,
// and a line typed at a terminal must be answered as soon as it is complete,
// so a read never waits for more than the kernel has at hand.
#ifndef CONTIENE_RIGA_H
#define CONTIENE_RIGA_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

// A read that failed; causa is its errno, 0 when none is known.
struct errore_lettura : std::runtime_error {
    explicit errore_lettura(int e = 0)
        : std::runtime_error("read error")
        , causa(e)
    {
    }
    int causa;
};

// Where the reader's bytes come from.
class fonte {
public:
    fonte() = default;
    fonte(const fonte&) = delete;
    fonte& operator=(const fonte&) = delete;
    fonte(fonte&&) = delete;
    fonte& operator=(fonte&&) = delete;
    virtual ~fonte() = default;
    // As read(2): the bytes read, 0 at the end, -1 with errno set.
    virtual std::ptrdiff_t leggi(char* dove, std::size_t quanti) = 0;
    // Whether the bytes are typed at a console.
    virtual bool console() = 0;
    // Bytes still to come when they are a regular file's, else -1.
    virtual long long rimanenti() = 0;
    // The size of the first read to ask it for, in bytes.
    static constexpr std::size_t blocco = std::size_t {1} << 16;
    virtual std::size_t misura() { return blocco; }
};

// Standard input, file descriptor 0.
class ingresso_standard final : public fonte {
public:
    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
#ifdef _WIN32
        return _read(0, dove, static_cast<unsigned>(quanti));
#else
        return ::read(0, dove, quanti);
#endif
    }

    bool console() override
    {
#ifdef _WIN32
        return _isatty(0) != 0;
#else
        return isatty(0) != 0;
#endif
    }

    long long rimanenti() override
    {
#ifdef _WIN32
        struct _stati64 st { };
        if (_fstati64(0, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
            return -1;
        const long long qui = _lseeki64(0, 0, SEEK_CUR);
#else
        struct stat st { };
        if (fstat(0, &st) != 0 || !S_ISREG(st.st_mode))
            return -1;
        const long long qui = lseek(0, 0, SEEK_CUR);
#endif
        if (qui < 0)
            return -1;
        return static_cast<long long>(st.st_size) - qui;
    }
};

class lettore {
public:
    // Reads of the size the source asks for: a block for files and pipes.
    // A Windows console of the XP and 7 generation fails a read it cannot
    // buffer (32 KiB is known to fail) for lack of memory, so at a console a
    // request that fails that way is halved until it passes, down to minimo,
    // and kept.
    static constexpr std::size_t blocco = fonte::blocco;
    static constexpr std::size_t minimo = 512;
    // The reads of a long line of a regular file, straight into its string:
    // long enough that a read's own cost is small beside its copy, short
    // enough that its bytes are still in cache when they are searched for
    // the line's end.
    static constexpr std::size_t lungo = std::size_t {1} << 18;

    explicit lettore(fonte& da)
        : f(da)
        , chiesti(da.misura())
    {
    }

    // Replaces riga with the next line, without its line end. At the end of
    // the input riga is left empty, as often as it is asked for.
    void leggi(std::string& riga)
    {
        riga.clear();
        bool prenotata = false;
        bool diretta = false;
        for (;;) {
            if (diretta && inizio == fine && riga.capacity() > riga.size()) {
                if (dritto(riga))
                    return;
                continue;
            }
            if (inizio == fine && !riempi())
                return;
            const char* p = buf.get() + inizio;
            const std::size_t k = fine - inizio;
            const auto* lf = static_cast<const char*>(std::memchr(p, '\n', k));
            if (lf != nullptr) {
                riga.append(p, static_cast<std::size_t>(lf - p));
                inizio += static_cast<std::size_t>(lf - p) + 1;
                togli_cr(riga);
                return;
            }
            riga.append(p, k);
            inizio = fine;
            if (!prenotata) {
                diretta = prenota(riga);
                prenotata = true;
            }
        }
    }

    // The size of the reads that the source takes.
    std::size_t richiesta() const { return chiesti; }

private:
    // The text-mode run time of a Windows host already turns CR LF into LF;
    // stripping there as well would eat a CR that belongs to the line.
    static void togli_cr(std::string& riga)
    {
#ifndef _WIN32
        if (!riga.empty() && riga.back() == '\r')
            riga.pop_back();
#else
        (void)riga;
#endif
    }

    bool riempi()
    {
        if (finito)
            return false;
        // Only on the first read, where a failure to allocate is reported
        // like any other lack of memory.
        if (!buf)
            buf.reset(new char[chiesti]);
        for (;;) {
            const std::ptrdiff_t r = f.leggi(buf.get(), chiesti);
            if (r > 0) {
                inizio = 0;
                fine = static_cast<std::size_t>(r);
                return true;
            }
            if (r == 0) {
                finito = true;
                return false;
            }
            if (errno == ENOMEM && chiesti > minimo && f.console())
                chiesti /= 2;
            else if (errno != EINTR)
                throw errore_lettura(errno);
        }
    }

    // A line that fills more than one block from a regular file can take
    // the rest of the file: reserving it once spares the copies of a
    // growing string and keeps the peak near the size of the input. Whether
    // the room is there, to be read into straight.
    bool prenota(std::string& riga)
    {
        const long long resto = f.rimanenti();
        if (resto <= 0)
            return false;
        const auto massimo = static_cast<unsigned long long>(riga.max_size() - riga.size());
        if (static_cast<unsigned long long>(resto) > massimo)
            return false;
        try {
            riga.reserve(arrotonda(riga.size() + static_cast<std::size_t>(resto), riga.max_size()));
            if (chiesti < lungo) {
                buf.reset(new char[lungo]);
                chiesti = lungo;
            }
        } catch (const std::bad_alloc&) {
            // Only a hint: the line may still be shorter than the file.
            return false;
        }
        pagine_grandi(riga);
        return true;
    }

    // Into the room reserved for a long line, the next bytes straight from
    // the source: through buf they would cost a copy as long as the reading.
    // Bytes past the line's end go to buf, for the lines after it. True when
    // the line is complete.
    bool dritto(std::string& riga)
    {
        const std::size_t prima = riga.size();
        const std::size_t quanti = std::min(chiesti, riga.capacity() - prima);
        std::ptrdiff_t r = 0;
        int e = 0;
        std::exception_ptr eccezione;
        // Nothing may leave the operation; what the source throws is thrown
        // again after it.
        riga.resize_and_overwrite(prima + quanti, [&](char* p, std::size_t) noexcept {
            try {
                r = f.leggi(p + prima, quanti);
                e = errno;
            } catch (...) {
                eccezione = std::current_exception();
            }
            return prima + (r > 0 ? static_cast<std::size_t>(r) : 0);
        });
        if (eccezione)
            std::rethrow_exception(eccezione);
        if (r == 0) {
            finito = true;
            return true;
        }
        if (r < 0) {
            if (e != EINTR)
                throw errore_lettura(e);
            return false;
        }
        const char* nuovi = riga.data() + prima;
        const auto* lf
            = static_cast<const char*>(std::memchr(nuovi, '\n', static_cast<std::size_t>(r)));
        if (lf == nullptr)
            return false;
        const auto dopo = static_cast<std::size_t>(nuovi + r - lf - 1);
        std::memcpy(buf.get(), lf + 1, dopo);
        inizio = 0;
        fine = dopo;
        riga.resize(static_cast<std::size_t>(lf - riga.data()));
        togli_cr(riga);
        return true;
    }

    // Filling a reservation of hundreds of MiB a 4 KiB page at a time costs
    // the kernel more than the reading itself; on Linux 2 MiB pages, where
    // the system gives them, spare most of the faults. Only a hint.
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    static constexpr std::size_t grande = std::size_t {1} << 21;
    // What malloc keeps before a block of its own mapping, at most.
    static constexpr std::size_t testa = 64;
    // Linux 6.1's MADV_COLLAPSE, which these headers may not name yet.
    static constexpr int in_una_volta = 25;
#endif

    // The capacity to reserve for n bytes. Linux places a mapping of whole
    // 2 MiB pages on a 2 MiB boundary, so a block rounded to fill its
    // mapping has no end that must be left to 4 KiB pages.
    static std::size_t arrotonda(std::size_t n, std::size_t massimo)
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (n >= grande && n < massimo - 2 * grande)
            return (n + 1 + testa + grande - 1) / grande * grande - testa - 1;
#else
        (void)massimo;
#endif
        return n;
    }

    static void pagine_grandi(std::string& riga)
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (riga.capacity() < grande)
            return;
        const auto pagina = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        char* p = riga.data();
        const auto dentro = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(p) % grande);
        madvise(p - dentro % pagina, riga.capacity() + dentro % pagina, MADV_HUGEPAGE);
        // malloc wrote its header before the advice, which the first 2 MiB
        // page would then be filled without: made one page at once, where
        // the block's mapping begins it.
        if (dentro < pagina)
            madvise(p - dentro, grande, in_una_volta);
#else
        (void)riga;
#endif
    }

    fonte& f;
    std::unique_ptr<char[]> buf;
    std::size_t chiesti;
    std::size_t inizio = 0;
    std::size_t fine = 0;
    bool finito = false;
};

#endif
