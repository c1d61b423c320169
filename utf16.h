// A Windows console's UTF-16, read and written as UTF-8: plain code, with
// no console behind it, so that the tests run it on every host.
//
// A console's byte interface passes what is typed through a code page: a
// letter outside it arrives as '?' (under code page 65001, as a NUL byte),
// so different words would compare equal, and what is written back is shown
// as other letters. At a console the program therefore reads and writes
// UTF-16 and holds the text as UTF-8, which loses nothing. Bytes that are no
// UTF-8, as a file in the console's own code page holds, are shown as that
// code page reads them.
#ifndef CONTIENE_UTF16_H
#define CONTIENE_UTF16_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

#include "riga.h"
#include "utf8.h"

namespace utf {

// What a byte that is no UTF-8 is read as on the way to the screen; a run
// of them goes to the console's code page.
inline lettera prendi(const unsigned char* p, std::size_t n)
{
    return prendi(p, n, true, [](unsigned char) { return sostituto; });
}

// Whether l, which prendi gave, stands for a byte that is no UTF-8 rather
// than for a U+FFFD written as such.
inline bool rotta(lettera l)
{
    return l.c == sostituto && l.lunga == 1;
}

} // namespace utf

// UTF-16 units from a console.
class fonte16 {
public:
    fonte16() = default;
    fonte16(const fonte16&) = delete;
    fonte16& operator=(const fonte16&) = delete;
    fonte16(fonte16&&) = delete;
    fonte16& operator=(fonte16&&) = delete;
    virtual ~fonte16() = default;
    // As read(2), in units: the units read, 0 at the end, -1 with errno set.
    virtual std::ptrdiff_t leggi(char16_t* dove, std::size_t quanti) = 0;
};

// A console's UTF-16 as UTF-8, with the console's own rules kept: a CR
// before LF belongs to the line end, which is LF alone; Ctrl-Z ends the
// input, as the console's byte interface and a text-mode file have it, and
// what was typed before it on its line is the last line. A surrogate left
// without its pair is U+FFFD. A file's UTF-16 is read so too, but that its
// CRs are left to the reader (a_capo::cr_lf), as its bytes would be.
class fonte_utf8 final : public fonte {
public:
    // A held unit may give 3 bytes before the units of a read, which give
    // up to 3 each; so leggi asks for (quanti - 3) / 3 units.
    static constexpr std::size_t minimo = 6;
    // A console keeps the line being typed in a buffer of the request's
    // size and drops the keys past it, so the request bounds the longest
    // line: 4 MiB asks for 1,398,100 units. Halved six times for a console
    // that refuses it, it is the 21,844 units of a block.
    static constexpr std::size_t massima = std::size_t {1} << 22;

    // With a_capo::lf, CR LF is made LF here, and a CR left is the line's.
    explicit fonte_utf8(fonte16& da, a_capo fine = a_capo::lf)
        : fonte({fine, massima})
        , f(da)
    {
    }

    // A console of the XP and 7 generation fails a read that it cannot
    // buffer (32 KiB is known to fail) for lack of memory: a request that
    // fails so is halved until one passes, down to piu_piccola bytes, and
    // the size that passed is kept.
    static constexpr std::size_t piu_piccola = 512;

    // quanti is at least minimo.
    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        char* q = dove;
        while (q == dove && !finita) {
            const std::size_t k = (std::min(quanti, chiesti) - 3) / 3;
            if (unita.size() < k)
                unita.resize(k);
            const std::ptrdiff_t r = f.leggi(unita.data(), k);
            if (r < 0 && errno == ENOMEM && chiesti > piu_piccola) {
                chiesti /= 2;
                continue;
            }
            if (r < 0)
                return -1;
            if (r == 0)
                q = chiudi(q);
            for (std::size_t i = 0; i < static_cast<std::size_t>(r) && !finita; ++i)
                q = converti(q, unita[i]);
        }
        return q - dove;
    }

private:
    char* converti(char* q, char16_t u)
    {
        if (alto_in_attesa != 0) {
            const char32_t a = alto_in_attesa;
            alto_in_attesa = 0;
            if (utf::basso(u))
                return utf::metti(q, 0x10000 + ((a - 0xD800) << 10) + (u - 0xDC00U));
            q = utf::metti(q, utf::sostituto);
        }
        if (cr_in_attesa) {
            cr_in_attesa = false;
            if (u == '\n')
                return utf::metti(q, u);
            *q++ = '\r';
        }
        if (u == 0x1A)
            return chiudi(q);
        if (u == '\r' && modo().fine == a_capo::lf)
            cr_in_attesa = true;
        else if (utf::alto(u))
            alto_in_attesa = u;
        else
            q = utf::metti(q, utf::basso(u) ? utf::sostituto : u);
        return q;
    }

    // The end of the input: what is held goes out as it stands.
    char* chiudi(char* q)
    {
        if (alto_in_attesa != 0)
            q = utf::metti(q, utf::sostituto);
        if (cr_in_attesa)
            *q++ = '\r';
        alto_in_attesa = 0;
        cr_in_attesa = false;
        finita = true;
        return q;
    }

    fonte16& f;
    std::size_t chiesti = massima;
    std::vector<char16_t> unita;
    char16_t alto_in_attesa = 0;
    bool cr_in_attesa = false;
    bool finita = false;
};

// Where UTF-16 goes: a console's screen.
class uscita16 {
public:
    uscita16() = default;
    uscita16(const uscita16&) = delete;
    uscita16& operator=(const uscita16&) = delete;
    uscita16(uscita16&&) = delete;
    uscita16& operator=(uscita16&&) = delete;
    virtual ~uscita16() = default;
    // Writes all of it; false, with errno set, when it could not.
    virtual bool scrivi(const char16_t* da, std::size_t quanti) = 0;
    // Appends to a the bytes at da, which are no UTF-8, as the screen's code
    // page reads them.
    virtual void pagina(const unsigned char* da, std::size_t quanti, std::u16string& a) = 0;
};

// UTF-8 put in it reaches the screen as UTF-16, each LF as CR LF, as a
// text-mode stream writes it; each run of bytes that are no UTF-8 goes to
// the screen's code page whole, as a character of two bytes may need, but
// where a flush or the end of the buffer (2 * pezzo bytes) cuts it. A code
// page's pair whose bytes happen to read as UTF-8, or whose second byte is
// ASCII, is shown as UTF-8 reads it. A console of the XP and 7 generation
// fails a single write over 64 KiB for lack of memory, so the screen gets
// pieces of at most pezzo units, and none of them splits a character.
class scrittore_utf16 final : public std::streambuf {
public:
    static constexpr std::size_t pezzo = 8192;

    explicit scrittore_utf16(uscita16& a)
        : u(a)
    {
        setp(buf, buf + sizeof buf);
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!svuota())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return svuota() ? 0 : -1; }

private:
    // Writes the characters in the buffer; the start of one that is cut
    // short stays there for the bytes that complete it.
    bool svuota()
    {
        const auto* p = reinterpret_cast<const unsigned char*>(pbase());
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        unita.clear();
        std::size_t i = 0;
        while (i < n) {
            const utf::lettera l = utf::prendi(p + i, n - i);
            if (l.lunga == 0)
                break;
            if (utf::rotta(l)) {
                i = altrimenti(p, i, n);
                continue;
            }
            i += l.lunga;
            if (l.c == '\n')
                unita.push_back(u'\r');
            if (l.c >= 0x10000) {
                unita.push_back(static_cast<char16_t>(0xD800 + ((l.c - 0x10000) >> 10)));
                unita.push_back(static_cast<char16_t>(0xDC00 + ((l.c - 0x10000) & 0x3FF)));
            } else {
                unita.push_back(static_cast<char16_t>(l.c));
            }
        }
        std::copy(pbase() + i, pptr(), buf);
        setp(buf, buf + sizeof buf);
        pbump(static_cast<int>(n - i));
        for (std::size_t da = 0; da < unita.size();) {
            std::size_t k = std::min(pezzo, unita.size() - da);
            if (k < unita.size() - da && utf::alto(unita[da + k - 1]))
                --k;
            if (!u.scrivi(unita.data() + da, k))
                return false;
            da += k;
        }
        return true;
    }

    // Sends the run of bytes that are no UTF-8 from p[i] to the code page;
    // gives where it ends. A start of a character cut short stays out.
    std::size_t altrimenti(const unsigned char* p, std::size_t i, std::size_t n)
    {
        std::size_t j = i;
        while (j < n) {
            const utf::lettera l = utf::prendi(p + j, n - j);
            if (l.lunga == 0 || !utf::rotta(l))
                break;
            j += l.lunga;
        }
        u.pagina(p + i, j - i, unita);
        return j;
    }

    uscita16& u;
    char buf[2 * pezzo];
    std::u16string unita;
};

#endif
