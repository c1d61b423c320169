// The Windows host, whole, and the only code that needs Windows' own API.
// Standard input through the run time in binary mode, read by its BOM,
// which streams are a console, a console read and written in UTF-16
// (utf16.h holds the conversions), the pause of a console window of its own, and the host
// object that holds them; also the errno that a Windows error names
// (errno_noto, errno_di for a console call's), the errno of a failed read
// or write that the run time blurs (errno_di_crt), and the Italian text of
// an errno that only Windows gives, of which there is none
// (spiegazione_propria).
#ifndef CONTIENE_OSPITE_WIN_H
#define CONTIENE_OSPITE_WIN_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "piattaforma.h"
#include "ridiretto.h"
#include "riga.h"
#include "sentinella.h"
#include "utf16.h"

// The errno that a Windows error names, or 0 for one that names none of
// the program's causes. A socket's errors come as WinSock's or as the
// system's own, as ReadFile and WriteFile give them for one.
inline int errno_noto(DWORD e)
{
    switch (e) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
    case WSAENOBUFS:
        return ENOMEM;
    case ERROR_INVALID_HANDLE:
    case WSAENOTSOCK:
        return EBADF;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_GEN_FAILURE:
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
        return EIO;
    case ERROR_NETNAME_DELETED:
    case WSAECONNRESET:
    case WSAENETRESET:
        return ECONNRESET;
    case ERROR_CONNECTION_REFUSED:
    case WSAECONNREFUSED:
        return ECONNREFUSED;
    case ERROR_CONNECTION_ABORTED:
    case WSAECONNABORTED:
        return ECONNABORTED;
    case ERROR_SEM_TIMEOUT:
    case WSAETIMEDOUT:
        return ETIMEDOUT;
    case ERROR_HOST_UNREACHABLE:
    case WSAEHOSTUNREACH:
        return EHOSTUNREACH;
    case ERROR_NETWORK_UNREACHABLE:
    case WSAENETUNREACH:
        return ENETUNREACH;
    case WSAENETDOWN:
        return ENETDOWN;
    case WSAENOTCONN:
        return ENOTCONN;
    case WSAEMSGSIZE:
        return EMSGSIZE;
    default:
        return 0;
    }
}

// The errno for a console call's failure.
inline int errno_di(DWORD e)
{
    const int n = errno_noto(e);
    return n != 0 ? n : EIO;
}

// The errno of a failed read or write through the run time, which says
// EINVAL for a Windows error that it has no errno for (a socket's, a pipe's
// whose reader has gone, a file's that is too large) and EBADF for some:
// the Windows error of the call that failed says more, where it names one.
inline int errno_di_crt(int e)
{
    if (e != EINVAL && e != EBADF)
        return e;
    const int n = errno_noto(_doserrno);
    return n != 0 ? n : e;
}

// Every errno that the run time gives has its text in the program's table.
inline const char* spiegazione_propria(int /*e*/)
{
    return nullptr;
}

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

// Standard input, file descriptor 0, when it is no console: its bytes as
// they are, through the run time in binary mode, which fonte_ridiretta reads
// by its BOM (ridiretto.h).
class ingresso_windows final : public fonte {
public:
    ingresso_windows()
    {
        if (!legge_console())
            _setmode(0, _O_BINARY);
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        // So that a Windows error left from an earlier call is not taken
        // for this one's.
        _doserrno = 0;
        const int r = _read(0, dove, static_cast<unsigned>(quanti));
        if (r < 0)
            errno = errno_di_crt(errno);
        return r;
    }

    // The rest of a regular file, from operator new; else none.
    stanza fai_spazio() override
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
// the program asks for Enter before it goes; not with either stream
// redirected, nor at a console shared with a shell (under wine started from
// a Linux shell the console is wine's, the program's alone, and it pauses).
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
        : da(legge_console() ? static_cast<fonte*>(&unicode) : &ridiretta)
        , sorveglia(scrive_console() ? &scrittore : std::cout.rdbuf(), errno_di_crt)
    {
    }

    fonte& ingresso() { return *da; }

    // After the dialogue: a console window of its own waits for Enter. A
    // member, as every host's is.
    void congeda() { pausa(); } // NOLINT(readability-convert-member-functions-to-static)

    // The errno of the first write to standard output that failed, or 0.
    int causa_scrittura() const { return sorveglia.causa(); }

private:
    ingresso_windows standard;
    fonte_ridiretta ridiretta {standard};
    tastiera tasti;
    fonte_utf8 unicode {tasti};
    fonte* da;
    finestra vista;
    scrittore_utf16 scrittore {vista};
    // Last, so that cout is flushed and given back before the rest goes.
    guardia sorveglia;
};

#endif
