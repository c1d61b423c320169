// Line reader: the lines of a host's standard input, taken from a fonte.
//
// Works on the host's reads rather than on cin: a failed read must be told
// apart from the end of the input, a long line should arrive in large blocks,
// and a line typed at a terminal must be answered as soon as it is complete,
// so a read never waits for more than the kernel has at hand. What a host
// does to the bytes (a CR LF already made LF, the room of a long line) it
// says through its fonte.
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

#include "stringa.h"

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
// source made each CR LF an LF already, so that a CR left belongs to the
// line.
enum class a_capo { cr_lf, lf };

// What a source's bytes are, fixed when it is made: how its lines end, and
// the size of the reads to ask it for, in bytes (its portion).
struct natura {
    a_capo fine;
    std::size_t porzione;
};

// The room that a line longer than a read's portion may take: bytes beyond those
// already read, 0 for none, and where they come from (operator new where
// nullptr).
struct stanza {
    long long byte = 0;
    alloggio* da = nullptr;
};

// Where the reader's bytes come from: a host's standard input, or a script
// in the tests.
class fonte {
public:
    // Reads of a file or a pipe.
    static constexpr std::size_t porzione = std::size_t {1} << 16;

    fonte()
        : fonte({a_capo::cr_lf, porzione})
    {
    }
    explicit fonte(natura n)
        : descrizione(n)
    {
    }
    fonte(const fonte&) = delete;
    fonte& operator=(const fonte&) = delete;
    fonte(fonte&&) = delete;
    fonte& operator=(fonte&&) = delete;
    virtual ~fonte() = default;
    // As read(2): the bytes read, 0 at the end, -1 with errno set.
    virtual std::ptrdiff_t leggi(char* dove, std::size_t quanti) = 0;
    // Asked once a line fills a portion without its end: the host makes
    // room as it decides, the rest of a regular file, room of its own for a
    // pipe (which it may widen then); none at a console, whose lines are
    // typed.
    virtual stanza fai_spazio() { return {}; }
    // The question that the dialogue has just written, which a source that
    // draws the line being typed draws again above it.
    virtual void domanda(std::string_view /*testo*/) { }
    natura modo() const { return descrizione; }

private:
    natura descrizione;
};

class lettore {
public:
    // The length from which a line asks its source for room; also the
    // reads' size until a long line with its room widens them to lungo.
    static constexpr std::size_t porzione = fonte::porzione;
    // The reads of a long line that has its room, straight into its string:
    // long enough that a read's own cost is small beside its copy, short
    // enough that its bytes are still in cache when they are searched for
    // the line's end.
    static constexpr std::size_t lungo = std::size_t {1} << 18;

    explicit lettore(fonte& da)
        : f(da)
        , chiesti(da.modo().porzione)
        , cr(da.modo().fine)
    {
    }

    // The question that the next line answers, told its source.
    void domanda(std::string_view testo) { f.domanda(testo); }

    // Replaces riga with the next line, without its line end. At the end of
    // the input riga is left empty, as often as it is asked for.
    void leggi(stringa& riga)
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
            if (!prenotata && riga.size() + k >= porzione) {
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
    void togli_cr(stringa& riga) const
    {
        if (cr == a_capo::cr_lf && !riga.empty() && riga.back() == '\r')
            riga.pop_back();
    }

    bool riempi()
    {
        if (finito)
            return false;
        // Only on the first read, where a failure to allocate is reported
        // like any other lack of memory.
        if (!buf)
            buf = std::make_unique_for_overwrite<char[]>(chiesti);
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
            if (errno != EINTR)
                throw errore_lettura(errno);
        }
    }

    // A line longer than a portion from a regular file can take the rest of
    // the file, and one from a pipe what the source gives it: reserving it
    // once spares the copies of a growing string and keeps the peak near the
    // size of the input. k bytes of the line, the last read, are still to
    // join riga. Whether the room is there, to be read into straight.
    bool prenota(stringa& riga, std::size_t k)
    {
        const stanza s = f.fai_spazio();
        if (s.byte <= 0)
            return false;
        const std::size_t gia = riga.size() + k;
        if (static_cast<unsigned long long>(s.byte) > riga.max_size() - gia)
            return false;
        const std::size_t voluta = gia + static_cast<std::size_t>(s.byte);
        const allocatore<char> dove(s.da);
        try {
            if (riga.capacity() < voluta || riga.get_allocator() != dove) {
                stringa nuova(dove);
                nuova.reserve(voluta);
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
        if (char* largo = new (std::nothrow) char[lungo]) {
            buf.reset(largo);
            chiesti = lungo;
        }
    }

    // Into the room reserved for a long line, the next bytes straight from
    // the source: through buf they would cost a copy as long as the reading.
    // Bytes past the line's end go to buf, for the lines after it. True when
    // the line is complete.
    bool dritto(stringa& riga)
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

    fonte& f;
    std::unique_ptr<char[]> buf;
    std::size_t chiesti;
    const a_capo cr;
    std::size_t inizio = 0;
    std::size_t fine = 0;
    bool finito = false;
};

#endif
