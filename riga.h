// Line reader: the lines of a host's standard input, taken from a fonte.
//
// Works on the host's reads rather than on cin: a failed read must be told
// apart from the end of the input, a long line should arrive in large blocks,
// and a line typed at a terminal must be answered as soon as it is complete,
// so a read never waits for more than the kernel has at hand. What a host
// does to the bytes (a CR LF already made LF, reads that run faster at some
// offsets, room placed for a long line) it says through its fonte.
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
#include <string_view>

// A read that failed; causa is its errno, 0 when none is known.
struct errore_lettura : std::runtime_error {
    explicit errore_lettura(int e = 0)
        : std::runtime_error("read error")
        , causa(e)
    {
    }
    int causa;
};

// How a line ends in a source's bytes: at LF, a CR just before it being part
// of the line end, which the reader takes out; or at LF alone, where the
// host's run time made each CR LF an LF already, so that a CR left belongs
// to the line.
enum class a_capo { cr_lf, lf };

// Where the reader's bytes come from: a host's standard input, or a script
// in the tests.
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
    // A long line is coming from a pipe, which gives no size: the room to
    // reserve for it, 0 for none. The host may widen the pipe then, so that
    // its writer and the reader take turns less often.
    virtual long long condotto() { return 0; }
    // Each read should land at an address congruent to its offset in the
    // input modulo this; 1 where the host's copy runs as fast anywhere.
    virtual std::size_t granulo() { return 1; }
    // Reserves at least n bytes in the empty riga, its first at offset s
    // modulo granulo() where the host can place it so.
    virtual void riserva(std::string& riga, std::size_t n, std::size_t /*s*/) { riga.reserve(n); }
    virtual a_capo fine_riga() { return a_capo::cr_lf; }
    // The question that the dialogue has just written, which a source that
    // draws the line being typed draws again above it.
    virtual void domanda(std::string_view /*testo*/) { }
    // The size of the first read to ask it for, in bytes.
    static constexpr std::size_t blocco = std::size_t {1} << 16;
    virtual std::size_t misura() { return blocco; }
};

class lettore {
public:
    // Reads of the size the source asks for: a block for files and pipes.
    static constexpr std::size_t blocco = fonte::blocco;
    // The reads of a long line that has its room, straight into its string:
    // long enough that a read's own cost is small beside its copy, short
    // enough that its bytes are still in cache when they are searched for
    // the line's end.
    static constexpr std::size_t lungo = std::size_t {1} << 18;

    explicit lettore(fonte& da)
        : f(da)
        , chiesti(da.misura())
        , allineo(da.granulo())
        , cr(da.fine_riga())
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

private:
    void togli_cr(std::string& riga) const
    {
        if (cr == a_capo::cr_lf && !riga.empty() && riga.back() == '\r')
            riga.pop_back();
    }

    // x modulo allineo.
    std::size_t modulo(std::uintptr_t x) const { return static_cast<std::size_t>(x % allineo); }

    // The block, with room to start a read at any offset modulo allineo.
    char* nuovo_blocco(std::size_t n) const { return new char[n + allineo - 1]; }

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
            const std::size_t posa = modulo(letti - reinterpret_cast<std::uintptr_t>(buf.get()));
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
            if (errno != EINTR)
                throw errore_lettura(errno);
        }
    }

    // A line longer than a block from a regular file can take the rest of
    // the file, and one from a pipe what the source gives it: reserving it
    // once spares the copies of a growing string and keeps the peak near the
    // size of the input. k bytes of the line, the last read, are still to
    // join riga. Whether the room is there, to be read into straight.
    bool prenota(std::string& riga, std::size_t k)
    {
        long long resto = f.rimanenti();
        if (resto < 0 && !f.console())
            resto = f.condotto();
        if (resto <= 0)
            return false;
        const std::size_t gia = riga.size() + k;
        if (static_cast<unsigned long long>(resto) > riga.max_size() - gia)
            return false;
        // The line's first byte was at this offset in the input, modulo
        // allineo; so is its room's.
        const std::size_t s = modulo(letti - gia);
        const std::size_t voluta = gia + static_cast<std::size_t>(resto);
        try {
            if (riga.capacity() < voluta
                || modulo(reinterpret_cast<std::uintptr_t>(riga.data()) - s) != 0) {
                std::string nuova;
                f.riserva(nuova, voluta, s);
                nuova.append(riga);
                riga.swap(nuova);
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
        if (char* largo = new (std::nothrow) char[lungo + allineo - 1]) {
            buf.reset(largo);
            chiesti = lungo;
        }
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

    fonte& f;
    std::unique_ptr<char[]> buf;
    std::size_t chiesti;
    const std::size_t allineo;
    const a_capo cr;
    std::size_t inizio = 0;
    std::size_t fine = 0;
    // The offset in the input of the next byte to read, modulo 2^N.
    std::size_t letti = 0;
    bool finito = false;
};

#endif
