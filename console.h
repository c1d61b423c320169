// The console of a Windows host, the only code that needs Windows' own API.
//
// A console's byte interface passes what is typed through a code page: a
// letter outside it arrives as '?' (under code page 65001, as a NUL byte),
// so different words would compare equal, and what is written back is shown
// as other letters. At a console the program therefore reads and writes
// UTF-16 and holds the text as UTF-8, which loses nothing. Bytes that are no
// UTF-8, as a file in the console's own code page holds, are shown as that
// code page reads them. A file or a pipe keeps its bytes as they are, and so
// does every stream on other hosts.
//
// The conversions are plain code, so that the tests run them everywhere.
#ifndef CONTIENE_CONSOLE_H
#define CONTIENE_CONSOLE_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "riga.h"
#include "terminale.h"
#include "utf8.h"

#ifdef _WIN32
#include <cstring>
#include <windows.h>
#endif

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
// without its pair is U+FFFD.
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

    explicit fonte_utf8(fonte16& da)
        : f(da)
    {
    }

    // quanti is at least minimo.
    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        const std::size_t k = (quanti - 3) / 3;
        if (unita.size() < k)
            unita.resize(k);
        char* q = dove;
        while (q == dove && !finita) {
            const std::ptrdiff_t r = f.leggi(unita.data(), k);
            if (r < 0)
                return -1;
            if (r == 0)
                q = chiudi(q);
            for (std::size_t i = 0; i < static_cast<std::size_t>(r) && !finita; ++i)
                q = converti(q, unita[i]);
        }
        return q - dove;
    }

    bool console() override { return true; }
    long long rimanenti() override { return -1; }
    std::size_t misura() override { return massima; }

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
        if (u == '\r')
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
// the screen's code page whole, as a character of two bytes may need. A
// console of the XP and 7 generation fails a single write over 64 KiB for
// lack of memory, so the screen gets pieces of at most pezzo units, and none
// of them splits a character.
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

#ifdef _WIN32
// The errno for a console call's failure.
inline int numero(DWORD e)
{
    switch (e) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    default:
        return EIO;
    }
}
#endif

// Between a stream and its buffer: keeps the errno of the first write that
// fails, which the stream does not keep, and later calls would overwrite.
class sentinella final : public std::streambuf {
public:
    void sopra(std::streambuf* b) { dentro = b; }
    // Where what goes through is also told, when somewhere.
    void ricorda(tasto::eco* e) { memoria = e; }
    // 0 while every write has gone through, or when the failure set none.
    int causa() const { return errore; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        errno = 0;
        const char b = traits_type::to_char_type(c);
        if (!traits_type::eq_int_type(dentro->sputc(b), traits_type::eof())) {
            if (memoria != nullptr)
                memoria->scritto(&b, 1);
            return c;
        }
        fallita();
        return traits_type::eof();
    }

    std::streamsize xsputn(const char* da, std::streamsize quanti) override
    {
        errno = 0;
        const std::streamsize k = dentro->sputn(da, quanti);
        if (memoria != nullptr && k > 0)
            memoria->scritto(da, static_cast<std::size_t>(k));
        if (k < quanti)
            fallita();
        return k;
    }

    int sync() override
    {
        errno = 0;
        if (dentro->pubsync() == 0)
            return 0;
        fallita();
        return -1;
    }

private:
    void fallita()
    {
        if (errore != 0)
            return;
        errore = errno;
#ifdef _WIN32
        // The run time says EINVAL for a Windows error that it has no errno
        // for, among them those of a pipe whose reader has gone.
        if (errore == EINVAL && numero(_doserrno) == EPIPE)
            errore = EPIPE;
#endif
    }

    std::streambuf* dentro = nullptr;
    tasto::eco* memoria = nullptr;
    int errore = 0;
};

#ifdef _WIN32
inline bool in_console(DWORD quale)
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

class tastiera final : public fonte16 {
public:
    std::ptrdiff_t leggi(char16_t* dove, std::size_t quanti) override
    {
        DWORD letti = 0;
        const auto chiesti = static_cast<DWORD>(std::min<std::size_t>(quanti, 0x7FFFFFFF));
        if (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), dove, chiesti, &letti, nullptr) == 0) {
            // ENOMEM is also what a console of the XP and 7 generation says
            // to a read it cannot buffer: the reader halves it then.
            errno = numero(GetLastError());
            return -1;
        }
        return static_cast<std::ptrdiff_t>(letti);
    }
};

class schermo final : public uscita16 {
public:
    bool scrivi(const char16_t* da, std::size_t quanti) override
    {
        const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
        while (quanti > 0) {
            DWORD scritti = 0;
            if (WriteConsoleW(h, da, static_cast<DWORD>(quanti), &scritti, nullptr) == 0) {
                errno = numero(GetLastError());
                return false;
            }
            if (scritti == 0) {
                errno = EIO;
                return false;
            }
            da += scritti;
            quanti -= scritti;
        }
        return true;
    }

    void pagina(const unsigned char* da, std::size_t quanti, std::u16string& a) override
    {
        // No code page gives more units than bytes.
        const std::size_t prima = a.size();
        a.resize(prima + quanti);
        const int k = MultiByteToWideChar(GetConsoleOutputCP(), 0,
            reinterpret_cast<const char*>(da), static_cast<int>(quanti),
            reinterpret_cast<wchar_t*>(&a[prima]), static_cast<int>(quanti));
        if (k <= 0)
            std::fill(a.begin() + static_cast<std::ptrdiff_t>(prima), a.end(), u'\ufffd');
        else
            a.resize(prima + static_cast<std::size_t>(k));
    }
};
#endif

// Standard input and output as the program uses them. On Windows a console
// is read and written in UTF-16, whatever the other stream is; a standard
// output redirected to a file or a pipe gets the bytes as they are. Every
// write to standard output passes a sentinel, which keeps why one failed.
class console {
public:
    console()
    {
        std::streambuf* b = std::cout.rdbuf();
#ifdef _WIN32
        if (in_console(STD_INPUT_HANDLE))
            da = &unicode;
        if (in_console(STD_OUTPUT_HANDLE))
            b = &scrittore;
#elif defined(CONTIENE_EDITLINE)
        if (isatty(0) != 0 && isatty(1) != 0) {
            da = &editore;
            guardia.ricorda(&domanda);
            editore.domanda(domanda);
        }
#endif
        guardia.sopra(b);
        prima = std::cout.rdbuf(&guardia);
    }

    console(const console&) = delete;
    console& operator=(const console&) = delete;
    console(console&&) = delete;
    console& operator=(console&&) = delete;

    ~console()
    {
        std::cout.flush();
        std::cout.rdbuf(prima);
    }

    fonte& ingresso()
    {
        return *da;
    }

    // Before the dialogue's first prompt: the terminal that the editor reads
    // is taken then, so that no key sent the moment the prompt shows meets
    // the terminal's own mode.
    void prepara()
    {
#if defined(CONTIENE_EDITLINE) && !defined(_WIN32)
        if (da == &editore)
            editore.prepara();
#endif
    }

    // The errno of the first write to standard output that failed, or 0.
    int causa_scrittura() const
    {
        return guardia.causa();
    }

private:
    ingresso_standard standard;
    fonte* da = &standard;
#ifdef _WIN32
    tastiera tasti;
    fonte_utf8 unicode {tasti};
    schermo video;
    scrittore_utf16 scrittore {video};
#elif defined(CONTIENE_EDITLINE)
    tasto::eco domanda;
    tasto::linea editore;
#endif
    sentinella guardia;
    std::streambuf* prima = nullptr;
};

// A console that the program has to itself, as when it is started from
// Explorer, closes the moment the program ends, and the answer with it. There
// the program asks for Enter before it goes; wherever else it runs (streams
// redirected, or a console shared with a shell) nothing changes.
#ifdef _WIN32
inline bool console_propria()
{
    DWORD processi[2];
    return GetConsoleProcessList(processi, 2) == 1 && in_console(STD_INPUT_HANDLE)
        && in_console(STD_OUTPUT_HANDLE);
}

// Reads the console itself: the end of the dialogue's input is no end of the
// console's, and a line typed ahead is not the Enter asked for.
inline void pausa()
{
    if (!console_propria())
        return;
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(in);
    std::cout << "premi invio per chiudere" << std::endl;
    char c[64];
    DWORD letti = 0;
    while (ReadFile(in, c, sizeof c, &letti, nullptr) != 0 && letti > 0
        && std::memchr(c, '\n', letti) == nullptr) { }
}
#else
inline void pausa() { }
#endif

#endif
