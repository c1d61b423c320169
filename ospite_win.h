// The Windows host, whole, and the only code that needs Windows' own API.
// Standard input through the run time in text mode, which streams are a
// console, a console read and written in UTF-16 (utf16.h holds the
// conversions), the pause of a console window of its own, and the host
// object that holds them; also the errno for a console
// call's Windows error (errno_di), the errno of a failed write that the run
// time blurs (errno_di_scrittura), and the Italian text of an errno that
// only Windows gives, of which there is none (spiegazione_propria).
#ifndef CONTIENE_OSPITE_WIN_H
#define CONTIENE_OSPITE_WIN_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <string>

#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "piattaforma.h"
#include "riga.h"
#include "sentinella.h"
#include "utf16.h"

// The errno for a console call's failure.
inline int errno_di(DWORD e)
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

// The errno of a failed write to standard output: the run time says EINVAL
// for a Windows error that it has no errno for, among them those of a pipe
// whose reader has gone.
inline int errno_di_scrittura(int e)
{
    return e == EINVAL && errno_di(_doserrno) == EPIPE ? EPIPE : e;
}

// Every errno that the run time gives has its text in the program's table.
inline const char* spiegazione_propria(int /*e*/)
{
    return nullptr;
}

// Standard input, file descriptor 0, through the run time in text mode: it
// turns each CR LF read into LF, and a byte 0x1A ends the input there.
class ingresso_windows final : public fonte {
public:
    ingresso_windows()
        : fonte({a_capo::lf, blocco})
    {
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        return _read(0, dove, static_cast<unsigned>(quanti));
    }

    // The rest of a regular file, from operator new; else none.
    stanza spazio() override
    {
        struct _stati64 st { };
        if (_fstati64(0, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
            return {};
        const long long qui = _lseeki64(0, 0, SEEK_CUR);
        if (qui < 0)
            return {};
        // Past the end of a file that shrank, none.
        return {std::max(static_cast<long long>(st.st_size) - qui, 0LL)};
    }
};

inline bool in_console(DWORD quale)
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(quale), &modo) != 0;
}

// Whether standard input, and standard output, is a console.
inline bool legge_console()
{
    return in_console(STD_INPUT_HANDLE);
}

inline bool scrive_console()
{
    return in_console(STD_OUTPUT_HANDLE);
}

class tastiera final : public fonte16 {
public:
    std::ptrdiff_t leggi(char16_t* dove, std::size_t quanti) override
    {
        DWORD letti = 0;
        const auto chiesti = static_cast<DWORD>(std::min<std::size_t>(quanti, 0x7FFFFFFF));
        if (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), dove, chiesti, &letti, nullptr) == 0) {
            // ENOMEM is also what a console of the XP and 7 generation says
            // to a read it cannot buffer: fonte_utf8 halves it then.
            errno = errno_di(GetLastError());
            return -1;
        }
        return static_cast<std::ptrdiff_t>(letti);
    }
};

class finestra final : public uscita16 {
public:
    bool scrivi(const char16_t* da, std::size_t quanti) override
    {
        HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
        while (quanti > 0) {
            DWORD scritti = 0;
            if (WriteConsoleW(h, da, static_cast<DWORD>(quanti), &scritti, nullptr) == 0) {
                errno = errno_di(GetLastError());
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
// A console that the program has to itself, as when it is started from
// Explorer, closes the moment the program ends, and the answer with it. There
// the program asks for Enter before it goes; wherever else it runs (streams
// redirected, or a console shared with a shell) nothing changes.
inline bool console_propria()
{
    DWORD processi[2];
    return GetConsoleProcessList(processi, 2) == 1 && legge_console() && scrive_console();
}

// Reads the console itself: the end of the dialogue's input is no end of the
// console's, and a line typed ahead is not the Enter asked for.
inline void pausa()
{
    if (!console_propria())
        return;
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    FlushConsoleInputBuffer(in);
    std::cout << "premi invio per chiudere" << std::endl;
    char c[64];
    DWORD letti = 0;
    while (ReadFile(in, c, sizeof c, &letti, nullptr) != 0 && letti > 0
        && std::memchr(c, '\n', letti) == nullptr) { }
}

// The host object: the source of the lines, the console's or standard
// input's, and standard output, the console's or the run time's, through
// the sentinel, from before the dialogue to after it.
class ospite_windows {
public:
    static constexpr piattaforma questa = piattaforma::windows;

    ospite_windows()
        : da(legge_console() ? static_cast<fonte*>(&unicode) : &standard)
        , sorveglia(scrive_console() ? &scrittore : std::cout.rdbuf(), errno_di_scrittura)
    {
    }

    fonte& ingresso() { return *da; }

    // Nothing to take before the first prompt.
    void prepara() { }

    // After the dialogue: a console window of its own waits for Enter. A
    // member, as every host's is.
    void congeda() { pausa(); } // NOLINT(readability-convert-member-functions-to-static)

    // The errno of the first write to standard output that failed, or 0.
    int causa_scrittura() const { return sorveglia.causa(); }

private:
    ingresso_windows standard;
    tastiera tasti;
    fonte_utf8 unicode {tasti};
    fonte* da;
    finestra vista;
    scrittore_utf16 scrittore {vista};
    // Last, so that cout is flushed and given back before the rest goes.
    guardia sorveglia;
};

#endif
