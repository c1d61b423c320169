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
#include <cstdlib>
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
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

// Linux copies a read with rep movsb, which on some processors (AMD's Zen 3
// here) runs at a third of its pace where the destination lies 1 to 31
// bytes past its source modulo 4 KiB, as a block from malloc lies 16 bytes
// past the page that the page cache copies from. So there every byte read
// should land at an address congruent to its offset in the file: the
// reader's block is read into at such a place, and a long line's string
// takes its room from posto, below, through the program's operator new.
// Elsewhere bytes land where they fall: a Windows run time in text mode
// turns CR LF into LF, so what it gives is no longer at its file offset.
#if defined(__linux__) && defined(MADV_HUGEPAGE)
#define RIGA_POSTO 1
#endif

#ifdef RIGA_POSTO
// The room of the long lines: a mapping of its own, of whole 2 MiB pages on
// a 2 MiB boundary advised to be made of such pages from its first byte, the
// address given out at the offset asked for within its first 4 KiB. A
// program takes its operator new and delete from nuovo and via; where it
// does not, the room comes from malloc, slower but the same.
namespace posto {

// The granule of the copy's alignment, and the large page.
inline constexpr std::size_t granulo = 4096;
inline constexpr std::size_t grande = std::size_t {1} << 21;

// The offset modulo granulo that the next allocation must have, or nessuno:
// set by the reader around the one allocation that reserving a line makes.
inline constexpr std::size_t nessuno = static_cast<std::size_t>(-1);
inline std::size_t scarto = nessuno;

// The blocks given out, so that via can tell them from malloc's. A few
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

// As the standard operator new, but where scarto is set.
inline void* nuovo(std::size_t n)
{
    if (scarto != nessuno) {
        const std::size_t s = scarto;
        scarto = nessuno;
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

inline void via(void* p) noexcept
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

} // namespace posto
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
    // The offset in its file of the next byte read, -1 where it has none.
    virtual long long posizione() { return -1; }
    // A long line is coming: a pipe may be widened, so that its writer and
    // the reader take turns less often.
    virtual void allarga() { }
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
        // Past the end of a file that shrank, none.
        return std::max(static_cast<long long>(st.st_size) - qui, 0LL);
    }

#ifndef _WIN32
    long long posizione() override
    {
        return lseek(0, 0, SEEK_CUR);
    }
#endif

#ifdef RIGA_POSTO
    // To the most that any user may ask for; never narrower than it is.
    // Only a hint, refused where the user holds many pipe pages already.
    void allarga() override
    {
        constexpr int largo = 1 << 20;
        struct stat st { };
        if (fstat(0, &st) != 0 || !S_ISFIFO(st.st_mode))
            return;
        const int ora = fcntl(0, F_GETPIPE_SZ);
        if (ora >= 0 && ora < largo)
            fcntl(0, F_SETPIPE_SZ, largo);
    }
#endif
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
    // The reads of a long line that has its room, straight into its string:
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
            // Reserved before these bytes join the line, so that they are
            // copied once, into its room.
            if (!prenotata && riga.size() + k >= blocco) {
                diretta = prenota(riga, k);
                prenotata = true;
            }
            riga.append(p, k);
            inizio = fine;
            if (diretta)
                allunga();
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

    // Where each read is to land, modulo what: see RIGA_POSTO.
#ifdef RIGA_POSTO
    static constexpr std::size_t allineo = posto::granulo;
#else
    static constexpr std::size_t allineo = 1;
#endif

    // x modulo allineo.
    static std::size_t scarto(std::uintptr_t x)
    {
#ifdef RIGA_POSTO
        return static_cast<std::size_t>(x % allineo);
#else
        (void)x;
        return 0;
#endif
    }

    // The block, with room to start a read at any offset modulo allineo.
    static char* nuovo_blocco(std::size_t n)
    {
        return new char[n + allineo - 1];
    }

    bool riempi()
    {
        if (finito)
            return false;
        // Only on the first read, where a failure to allocate is reported
        // like any other lack of memory.
        if (!buf) {
            buf.reset(nuovo_blocco(chiesti));
            const long long qui = f.posizione();
            letti = qui > 0 ? static_cast<std::size_t>(qui) : 0;
        }
        for (;;) {
            const std::size_t posa = scarto(letti - reinterpret_cast<std::uintptr_t>(buf.get()));
            const std::ptrdiff_t r = f.leggi(buf.get() + posa, chiesti);
            if (r > 0) {
                inizio = posa;
                fine = posa + static_cast<std::size_t>(r);
                letti += static_cast<std::size_t>(r);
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

    // A line longer than a block from a regular file can take the rest of
    // the file, and one from a pipe what condotto gives: reserving it once
    // spares the copies of a growing string and keeps the peak near the
    // size of the input. k bytes of the line, the last read, are still to
    // join riga. Whether the room is there, to be read into straight.
    bool prenota(std::string& riga, std::size_t k)
    {
        long long resto = f.rimanenti();
        if (resto < 0 && !f.console())
            resto = condotto();
        if (resto <= 0)
            return false;
        const std::size_t gia = riga.size() + k;
        if (static_cast<unsigned long long>(resto) > riga.max_size() - gia)
            return false;
        // The line's first byte was at this offset in the file, modulo
        // allineo; so is its room's.
        const std::size_t s = scarto(letti - gia);
        try {
            const std::size_t voluta
                = arrotonda(gia + static_cast<std::size_t>(resto), s, riga.max_size());
            if (riga.capacity() < voluta
                || scarto(reinterpret_cast<std::uintptr_t>(riga.data()) - s) != 0) {
                std::string stanza;
                riserva(stanza, voluta, s);
                stanza.append(riga);
                riga.swap(stanza);
            }
        } catch (const std::bad_alloc&) {
            // Only a hint: the line may still be shorter than the file.
            return false;
        }
        return true;
    }

    // Reads of lungo for a line that has its room; where that block cannot
    // be had, the reads stay as they were.
    void allunga() noexcept
    {
        if (chiesti >= lungo)
            return;
        if (char* nuovo = new (std::nothrow) char[lungo + allineo - 1]) {
            buf.reset(nuovo);
            chiesti = lungo;
        }
    }

    // What to reserve for a long line of a pipe, which gives no size: on
    // Linux room for half the machine's memory, of address space only until
    // the line's bytes fill it, so that a growing string is never copied.
    // A line longer than that, or one for which the room cannot be had,
    // grows as any other. Elsewhere 0, for no room.
    long long condotto()
    {
        f.allarga();
#ifdef RIGA_POSTO
        const long pagine = sysconf(_SC_PHYS_PAGES);
        return pagine > 0 ? static_cast<long long>(pagine) / 2 * sysconf(_SC_PAGESIZE) : 0;
#else
        return 0;
#endif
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
        letti += static_cast<std::size_t>(r);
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

    // The capacity to reserve for n bytes, whose first is at offset s of
    // its room's mapping: one that fills whole 2 MiB pages, so that no end
    // of it is left to small ones.
    static std::size_t arrotonda(std::size_t n, std::size_t s, std::size_t massimo)
    {
#ifdef RIGA_POSTO
        constexpr std::size_t grande = posto::grande;
        if (n >= grande && n < massimo - 2 * grande)
            return (n + 1 + s + grande - 1) / grande * grande - s - 1;
#else
        (void)s;
        (void)massimo;
#endif
        return n;
    }

    // Reserves n bytes in the empty riga, its first at offset s modulo
    // allineo where the program places its room.
    static void riserva(std::string& riga, std::size_t n, std::size_t s)
    {
#ifdef RIGA_POSTO
        struct armato {
            explicit armato(std::size_t x) { posto::scarto = x; }
            armato(const armato&) = delete;
            armato& operator=(const armato&) = delete;
            armato(armato&&) = delete;
            armato& operator=(armato&&) = delete;
            ~armato() { posto::scarto = posto::nessuno; }
        } a(s);
#else
        (void)s;
#endif
        riga.reserve(n);
    }

    fonte& f;
    std::unique_ptr<char[]> buf;
    std::size_t chiesti;
    std::size_t inizio = 0;
    std::size_t fine = 0;
    // The offset in the input of the next byte to read, modulo 2^N.
    std::size_t letti = 0;
    bool finito = false;
};

#endif
