// A terminal of a Unix host, when standard input and output are both one.
//
// In its canonical mode the terminal keeps no more than 4,095 bytes of a
// line, and edits nothing but Backspace: the arrows' escape sequences would
// go into the text. So each line is read with BSD libedit, whose wide API
// takes its keys from a reader of the program's own: every byte typed comes
// back as typed, what is no UTF-8 as a lone surrogate that stands for it.
//
// libedit is loaded only here, at the first line read at a terminal: linked
// in, it and what it needs would cost every start of the program, also with
// a file or a pipe. Without it the terminal is read as before.
//
// The keys' decoding and the word that Ctrl-W deletes are plain code, so
// that the tests run them everywhere.
#ifndef CONTIENE_TERMINALE_H
#define CONTIENE_TERMINALE_H

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "riga.h"
#include "utf8.h"

namespace tasto {

// A byte b that is no UTF-8 is held as U+DC00 + b, as Python's
// surrogateescape does; NUL, which libedit takes for no key at all, as
// U+DC00. No UTF-8 gives a surrogate, so each comes back as its byte alone.
constexpr char32_t fuga = 0xDC00;

inline bool fuggito(char32_t c)
{
    return c >= fuga && c <= fuga + 0xFF;
}

struct letto {
    char32_t c;
    std::size_t lungo; // bytes taken; 0 when the bytes cut a character short
};

// The key that p[0, n) begins with. With altri, more bytes may come: a
// character cut short waits for them; without, its first byte stands alone.
inline letto decodifica(const unsigned char* p, std::size_t n, bool altri)
{
    const utf::lettera l = utf::prendi(p, n, altri, [](unsigned char b) { return fuga + b; });
    return {l.c == 0 ? fuga : l.c, l.lunga};
}

// Appends the bytes that c stands for.
inline void codifica(std::string& s, char32_t c)
{
    if (fuggito(c)) {
        s += static_cast<char>(static_cast<unsigned char>(c - fuga));
        return;
    }
    char b[4];
    s.append(b, utf::metti(b, c));
}

// How many characters before the cursor Ctrl-W deletes: the blanks just
// before it, then the word before them, as a shell's prompt does.
template <class C> std::size_t parola(const C* inizio, const C* cursore)
{
    const auto bianco = [](C c) { return c == C(' ') || c == C('\t'); };
    const C* p = cursore;
    while (p != inizio && bianco(p[-1]))
        --p;
    while (p != inizio && !bianco(p[-1]))
        --p;
    return static_cast<std::size_t>(cursore - p);
}

// Keys from the bytes of a source, read in large blocks: a paste of a
// megabyte costs a few reads.
class lettore_tasti {
public:
    static constexpr std::size_t blocco = std::size_t {1} << 16;

    explicit lettore_tasti(fonte& da)
        : f(da)
    {
    }

    // As the key reader of libedit: 1 with a key in c, 0 at the end, -1 with
    // errno set, EINTR included, after which it may be asked again.
    int prendi(char32_t& c)
    {
        for (;;) {
            if (inizio < fine) {
                const letto l = decodifica(buf.data() + inizio, fine - inizio, !finito);
                if (l.lungo != 0) {
                    inizio += l.lungo;
                    c = l.c;
                    return 1;
                }
            } else if (finito) {
                return 0;
            }
            // The program makes a reader at every start, used or not.
            if (buf.empty())
                buf.resize(blocco);
            std::copy(buf.begin() + static_cast<std::ptrdiff_t>(inizio),
                buf.begin() + static_cast<std::ptrdiff_t>(fine), buf.begin());
            fine -= inizio;
            inizio = 0;
            const std::ptrdiff_t r
                = f.leggi(reinterpret_cast<char*>(buf.data() + fine), buf.size() - fine);
            if (r < 0)
                return -1;
            if (r == 0)
                finito = true;
            fine += static_cast<std::size_t>(r);
        }
    }

    // Whether prendi answers without a read.
    bool pronto() const
    {
        if (inizio == fine)
            return finito;
        return decodifica(buf.data() + inizio, fine - inizio, !finito).lungo != 0;
    }

private:
    fonte& f;
    std::vector<unsigned char> buf;
    std::size_t inizio = 0;
    std::size_t fine = 0;
    bool finito = false;
};

} // namespace tasto

#if defined(CONTIENE_EDITLINE) && !defined(_WIN32)
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <histedit.h>
#include <langinfo.h>
#include <termios.h>

namespace tasto {

// The functions of libedit that the program calls, found in the library
// itself; their types come from its header.
struct libedit {
    decltype(&::el_init) init = nullptr;
    decltype(&::el_end) end = nullptr;
    decltype(&::el_wgets) wgets = nullptr;
    decltype(&::el_wset) wset = nullptr;
    decltype(&::el_wget) wget = nullptr;
    decltype(&::el_wline) wline = nullptr;
    decltype(&::el_deletestr) deletestr = nullptr;
    decltype(&::el_cursor) cursor = nullptr;
    decltype(&::el_source) source = nullptr;
    decltype(&::el_resize) resize = nullptr;

    bool carica()
    {
        void* h = dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr)
            return false;
        return trova(h, init, "el_init") && trova(h, end, "el_end") && trova(h, wgets, "el_wgets")
            && trova(h, wset, "el_wset") && trova(h, wget, "el_wget") && trova(h, wline, "el_wline")
            && trova(h, deletestr, "el_deletestr") && trova(h, cursor, "el_cursor")
            && trova(h, source, "el_source") && trova(h, resize, "el_resize");
    }

    template <class T> static bool trova(void* h, T& f, const char* nome)
    {
        f = reinterpret_cast<T>(dlsym(h, nome));
        return f != nullptr;
    }
};

// What the signal handlers need: they run while libedit holds the terminal
// in its own mode, and a process stopped or ended there must leave the
// terminal as it found it.
struct stato_segnali {
    termios prima {};
    volatile std::sig_atomic_t ridisegna = 0;
    volatile std::sig_atomic_t misura = 0;
};

inline stato_segnali segnali;

// The signal's own action, taken at once.
inline void predefinito(int s)
{
    struct sigaction a { };
    a.sa_handler = SIG_DFL;
    sigemptyset(&a.sa_mask);
    sigaction(s, &a, nullptr);
    sigset_t m;
    sigemptyset(&m);
    sigaddset(&m, s);
    sigprocmask(SIG_UNBLOCK, &m, nullptr);
    (void)raise(s);
}

// Ctrl-C and the like: the terminal as it was, then the signal's own end,
// so that the shell sees the status it expects.
inline void termina(int s)
{
    tcsetattr(0, TCSANOW, &segnali.prima);
    predefinito(s);
}

// Ctrl-Z: the terminal as it was while stopped, libedit's mode again after,
// and the line drawn anew.
inline void sospendi(int s)
{
    const int e = errno;
    termios ora {};
    const bool letta = tcgetattr(0, &ora) == 0;
    tcsetattr(0, TCSANOW, &segnali.prima);
    struct sigaction a { };
    sigaction(s, nullptr, &a);
    predefinito(s);
    sigaction(s, &a, nullptr);
    if (letta)
        tcsetattr(0, TCSANOW, &ora);
    segnali.ridisegna = 1;
    errno = e;
}

inline void ridimensiona(int /*s*/)
{
    segnali.misura = 1;
}

// The handlers, set while a line is edited and the old ones put back after.
// Without SA_RESTART a read that a stop or a resize interrupts returns, so
// the line is drawn again at once; a signal that was ignored stays so.
class gestori {
public:
    gestori()
    {
        for (std::size_t i = 0; i < n; ++i) {
            struct sigaction a { };
            a.sa_handler = quali[i].h;
            sigemptyset(&a.sa_mask);
            sigaction(quali[i].s, nullptr, &vecchi[i]);
            if (vecchi[i].sa_handler != SIG_IGN)
                sigaction(quali[i].s, &a, nullptr);
        }
    }
    gestori(const gestori&) = delete;
    gestori& operator=(const gestori&) = delete;
    gestori(gestori&&) = delete;
    gestori& operator=(gestori&&) = delete;
    ~gestori()
    {
        for (std::size_t i = 0; i < n; ++i)
            sigaction(quali[i].s, &vecchi[i], nullptr);
    }

private:
    struct coppia {
        int s;
        void (*h)(int);
    };
    static constexpr std::size_t n = 6;
    static constexpr coppia quali[n] = {{SIGINT, termina}, {SIGQUIT, termina}, {SIGTERM, termina},
        {SIGHUP, termina}, {SIGTSTP, sospendi}, {SIGWINCH, ridimensiona}};
    struct sigaction vecchi[n] { };
};

// Standard input read a line at a time with libedit, once the library is
// found; else as before.
class linea final : public fonte {
public:
    linea() = default;
    linea(const linea&) = delete;
    linea& operator=(const linea&) = delete;
    linea(linea&&) = delete;
    linea& operator=(linea&&) = delete;
    ~linea() override
    {
        if (el != nullptr)
            lib.end(el);
        if (video != nullptr) {
            (void)std::fclose(video);
            video = nullptr;
            mostra();
        }
        if (muto != nullptr)
            (void)std::fclose(muto);
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (!provata)
            apri();
        if (el == nullptr)
            return standard.leggi(dove, quanti);
        if (dato == riga.size() && !prossima())
            return finita ? 0 : -1;
        const std::size_t k = std::min(quanti, riga.size() - dato);
        std::memcpy(dove, riga.data() + dato, k);
        dato += k;
        return static_cast<std::ptrdiff_t>(k);
    }

    bool console() override { return true; }
    long long rimanenti() override { return -1; }

private:
    void apri()
    {
        provata = true;
        if (!lib.carica() || tcgetattr(0, &segnali.prima) != 0)
            return;
        // The keys are UTF-8 to the program; libedit draws and classes
        // them by the locale's, which in the C locale knows no letter
        // past ASCII, so there it is told that of C.UTF-8.
        if (std::setlocale(LC_CTYPE, "") == nullptr
            || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
            (void)std::setlocale(LC_CTYPE, "C.UTF-8");
        // Of a terminal that it does not know libedit says so, and drives it
        // as a dumb one; the prompt is the program's own line before.
        muto = std::fopen("/dev/null", "w");
        video = fopencookie(this, "w", {nullptr, &trattieni, nullptr, nullptr});
        if (video == nullptr)
            return;
        el = lib.init("contiene", stdin, stdout, muto != nullptr ? muto : stderr);
        if (el == nullptr)
            return;
        // Set after the start, which asks the output to be a terminal.
        lib.wset(el, EL_SETFP, 1, video);
        lib.wset(el, EL_PROMPT, &nessuno);
        lib.wset(el, EL_CLIENTDATA, this);
        lib.wset(el, EL_GETCFN, &tasto_letto);
        lib.wset(el, EL_EDITOR, L"emacs");
        lib.wset(el, EL_SIGNAL, 0);
        lib.wset(el, EL_ADDFN, L"contiene-fine", L"end of input on an empty line", &fine_o_canc);
        lib.wset(
            el, EL_ADDFN, L"contiene-parola", L"delete the word before the cursor", &canc_parola);
        static const wchar_t* const legami[][2] = {
            {L"^D", L"contiene-fine"},
            {L"^W", L"contiene-parola"},
            {L"^U", L"vi-kill-line-prev"},
            {L"^I", L"ed-insert"},
            {L"\033[H", L"ed-move-to-beg"},
            {L"\033OH", L"ed-move-to-beg"},
            {L"\033[1~", L"ed-move-to-beg"},
            {L"\033[7~", L"ed-move-to-beg"},
            {L"\033[F", L"ed-move-to-end"},
            {L"\033OF", L"ed-move-to-end"},
            {L"\033[4~", L"ed-move-to-end"},
            {L"\033[8~", L"ed-move-to-end"},
            {L"\033[3~", L"ed-delete-next-char"},
        };
        for (const auto& l : legami)
            lib.wset(el, EL_BIND, l[0], l[1], nullptr);
        lib.source(el, nullptr);
    }

    // The next line and its LF into riga; false at the end or on error.
    bool prossima()
    {
        if (finita)
            return false;
        int n = 0;
        const wchar_t* w = nullptr;
        {
            const gestori g;
            w = lib.wgets(el, &n);
        }
        mostra();
        riga.clear();
        dato = 0;
        if (w == nullptr || n <= 0) {
            finita = n == 0;
            if (!finita)
                errno = EIO;
            return false;
        }
        riga.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            codifica(riga, static_cast<char32_t>(w[i]));
        return true;
    }

    static wchar_t* nessuno(EditLine* /*e*/)
    {
        static wchar_t vuoto[] = L"";
        return vuoto;
    }

    static linea& di(EditLine* e)
    {
        void* p = nullptr;
        lib.wget(e, EL_CLIENTDATA, &p);
        return *static_cast<linea*>(p);
    }

    // What libedit writes, held until it waits for a key: it writes and
    // flushes each key's echo, and a paste of a megabyte would cost as many
    // writes as it has characters.
    static ssize_t trattieni(void* c, const char* da, std::size_t n)
    {
        try {
            static_cast<linea*>(c)->schermo.append(da, n);
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return static_cast<ssize_t>(n);
    }

    // A failed write to the screen loses no key: the program's own
    // output reports it.
    void mostra()
    {
        if (video != nullptr)
            (void)std::fflush(video);
        std::size_t i = 0;
        while (i < schermo.size()) {
            const ssize_t k = ::write(1, schermo.data() + i, schermo.size() - i);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0)
                break;
            i += static_cast<std::size_t>(k);
        }
        schermo.clear();
    }

    static int tasto_letto(EditLine* e, wchar_t* c)
    {
        linea& l = di(e);
        for (;;) {
            if (!l.tasti.pronto())
                l.mostra();
            char32_t k = 0;
            const int r = l.tasti.prendi(k);
            if (r >= 0) {
                *c = static_cast<wchar_t>(k);
                return r;
            }
            if (errno != EINTR)
                return -1;
            if (segnali.misura != 0) {
                segnali.misura = 0;
                lib.resize(e);
                segnali.ridisegna = 1;
            }
            if (segnali.ridisegna != 0) {
                segnali.ridisegna = 0;
                lib.wset(e, EL_REFRESH);
            }
        }
    }

    // Ctrl-D: the end of the input on an empty line, which libedit would
    // mark with a ^D on the screen; else the character under the cursor.
    static unsigned char fine_o_canc(EditLine* e, int /*c*/)
    {
        const LineInfoW* r = lib.wline(e);
        if (r->lastchar == r->buffer)
            return CC_EOF;
        if (r->cursor == r->lastchar)
            return CC_ERROR;
        lib.cursor(e, 1);
        lib.deletestr(e, 1);
        return CC_REFRESH;
    }

    static unsigned char canc_parola(EditLine* e, int /*c*/)
    {
        const LineInfoW* r = lib.wline(e);
        const std::size_t k = parola(r->buffer, r->cursor);
        if (k == 0)
            return CC_ERROR;
        lib.deletestr(e, static_cast<int>(k));
        return CC_REFRESH;
    }

    inline static libedit lib {};
    ingresso_standard standard;
    lettore_tasti tasti {standard};
    EditLine* el = nullptr;
    std::FILE* muto = nullptr;
    std::FILE* video = nullptr;
    std::string schermo;
    std::string riga;
    std::size_t dato = 0;
    bool provata = false;
    bool finita = false;
};

} // namespace tasto
#endif

#endif
