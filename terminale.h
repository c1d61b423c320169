// A terminal of a Unix host, when standard input and output are both one.
//
// In its canonical mode the terminal keeps no more than 4,095 bytes of a
// line, and edits nothing but Backspace: the arrows' escape sequences would
// go into the text. So each line is read with BSD libedit, whose wide API
// takes its keys from a reader of the program's own: every byte typed comes
// back as typed, what the locale's set cannot read as a lone surrogate that
// stands for it.
//
// Bytes sent the moment a prompt appears must not meet the canonical mode,
// which drops what a line holds past its room and turns an end-of-file key
// into a NUL: so the terminal is put in the editor's mode before the first
// prompt and held there, by the program and not by libedit, until the end.
//
// libedit is loaded only here, at the start of the dialogue at a terminal:
// linked in, it and what it needs would cost every start of the program,
// also with a file or a pipe. Without it the terminal is read as before.
//
// The keys' decoding, the escape sequences, the word that Ctrl-W deletes and
// the rows that a line fills are in tasti.h.
#ifndef CONTIENE_TERMINALE_H
#define CONTIENE_TERMINALE_H

#include "tasti.h"

#if defined(CONTIENE_EDITLINE) && !defined(_WIN32)
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cwctype>
#include <dlfcn.h>
#include <histedit.h>
#include <langinfo.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <termios.h>

namespace tasto {

// The functions of libedit that the program calls, found in the library
// itself; their types come from its header.
struct libedit {
    decltype(&::el_init) init = nullptr;
    decltype(&::el_end) end = nullptr;
    decltype(&::el_wgets) wgets = nullptr;
    decltype(&::el_wgetc) wgetc = nullptr;
    decltype(&::el_wset) wset = nullptr;
    decltype(&::el_wget) wget = nullptr;
    decltype(&::el_wline) wline = nullptr;
    decltype(&::el_deletestr) deletestr = nullptr;
    decltype(&::el_winsertstr) winsertstr = nullptr;
    decltype(&::el_cursor) cursor = nullptr;
    decltype(&::el_wpush) wpush = nullptr;
    decltype(&::el_wparse) wparse = nullptr;
    decltype(&::el_source) source = nullptr;
    decltype(&::el_resize) resize = nullptr;

    bool carica()
    {
        void* h = dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr)
            return false;
        return trova(h, init, "el_init") && trova(h, end, "el_end") && trova(h, wgets, "el_wgets")
            && trova(h, wgetc, "el_wgetc") && trova(h, wset, "el_wset") && trova(h, wget, "el_wget")
            && trova(h, wline, "el_wline") && trova(h, deletestr, "el_deletestr")
            && trova(h, winsertstr, "el_winsertstr") && trova(h, cursor, "el_cursor")
            && trova(h, wpush, "el_wpush") && trova(h, wparse, "el_wparse")
            && trova(h, source, "el_source") && trova(h, resize, "el_resize");
    }

    template <class T> static bool trova(void* h, T& f, const char* nome)
    {
        f = reinterpret_cast<T>(dlsym(h, nome));
        return f != nullptr;
    }
};

// What the signal handlers need: they run while the terminal is in the
// editor's mode, and a process stopped or ended there must leave the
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

// Ctrl-Z: the terminal as it was while stopped, the editor's mode again
// after, and the line drawn anew.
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

// The handlers, set for as long as the terminal is in the editor's mode,
// and the old ones put back after; a signal that was ignored stays so. The
// program's reads and writes go on after one; the wait for a key is
// another matter (trattenuti).
class gestori {
public:
    gestori()
    {
        for (std::size_t i = 0; i < n; ++i) {
            struct sigaction a { };
            a.sa_handler = quali[i].h;
            a.sa_flags = SA_RESTART;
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

// While a line is edited, the signals whose handlers ask for a redraw are
// held back, and let through only while the editor waits for a key: one
// that came while keys were handled is then seen before the wait, and one
// that comes during it ends the wait.
class trattenuti {
public:
    trattenuti()
    {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGWINCH);
        sigaddset(&s, SIGTSTP);
        sigprocmask(SIG_BLOCK, &s, &prima);
    }
    trattenuti(const trattenuti&) = delete;
    trattenuti& operator=(const trattenuti&) = delete;
    trattenuti(trattenuti&&) = delete;
    trattenuti& operator=(trattenuti&&) = delete;
    ~trattenuti() { sigprocmask(SIG_SETMASK, &prima, nullptr); }

    sigset_t prima {};
};

// How libedit draws c in the locale: ^X for a control character, \U+XXXX
// for one that the locale cannot show.
inline segno segno_di(wchar_t c)
{
    if (c < 0x100 && std::iswcntrl(static_cast<wint_t>(c)) != 0)
        return {2, 1};
    const int w = std::iswprint(static_cast<wint_t>(c)) != 0 ? wcwidth(c) : -1;
    if (w >= 0)
        return {1, static_cast<unsigned>(w)};
    return {c > 0xFFFF ? 8U : 7U, 1};
}

// A terminal's string as libedit has it, without the padding that a slow
// terminal asks for ($<5>).
inline std::string senza_ritardi(const char* s)
{
    std::string r;
    for (; s != nullptr && *s != '\0'; ++s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* f = std::strchr(s, '>');
            if (f != nullptr) {
                s = f;
                continue;
            }
        }
        r += *s;
    }
    return r;
}

// Standard input read a line at a time with libedit, once the library is
// found; else as before.
class linea final : public fonte, private legami {
public:
    linea() = default;
    linea(const linea&) = delete;
    linea& operator=(const linea&) = delete;
    linea(linea&&) = delete;
    linea& operator=(linea&&) = delete;
    ~linea() override
    {
        if (el != nullptr) {
            // libedit would put the terminal back flushing what it holds,
            // the shell's next command typed ahead among it.
            if (muto != nullptr)
                lib.wset(el, EL_SETFP, 0, muto);
            lib.end(el);
        }
        if (video != nullptr) {
            (void)std::fclose(video);
            video = nullptr;
            mostra();
        }
        // libedit set the terminal at its start, and the program since.
        if (iniziata)
            tcsetattr(0, TCSADRAIN, &segnali.prima);
        sempre.reset();
        if (sonda != nullptr)
            (void)std::fclose(sonda);
        if (muto != nullptr)
            (void)std::fclose(muto);
    }

    // Where the program's last line written is kept, the question.
    void domanda(const eco& e) { scritta = &e; }

    // Before the first prompt: the lines typed before the program started,
    // then the terminal in the editor's mode.
    void prepara()
    {
        if (provata)
            return;
        provata = true;
        if (!lib.carica() || tcgetattr(0, &segnali.prima) != 0 || !avvia())
            return;
        anticipa();
        if (chiusa)
            return;
        sempre.emplace();
        termios visto {};
        lib.wset(el, EL_PREP_TERM, 1);
        if (tcgetattr(0, &visto) != 0 || (visto.c_lflag & ICANON) != 0) {
            tcsetattr(0, TCSADRAIN, &segnali.prima);
            sempre.reset();
            return;
        }
        crudo = visto;
        preso = true;
        // From here the program holds the terminal: libedit would put it
        // back in its canonical mode after each line, and its tty calls now
        // fail on a file that is no terminal.
        lib.wset(el, EL_SETFP, 0, muto);
        colonne = larghezza();
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (!provata)
            prepara();
        if (dato == riga.size()) {
            if (chiusa) {
                if (errore == 0)
                    return 0;
                errno = errore;
                return -1;
            }
            if (!preso)
                return standard.leggi(dove, quanti);
            if (!prossima())
                return finita ? 0 : -1;
        }
        const std::size_t k = std::min(quanti, riga.size() - dato);
        std::memcpy(dove, riga.data() + dato, k);
        dato += k;
        return static_cast<std::ptrdiff_t>(k);
    }

    bool console() override { return true; }
    long long rimanenti() override { return -1; }

private:
    // libedit set up with the program's keys; false where it cannot be.
    bool avvia()
    {
        // The keys are read by the locale's set, and libedit draws and
        // classes them by it; the C locale knows no letter past ASCII, so
        // there they are UTF-8 and libedit is told C.UTF-8's letters.
        const char* l = std::setlocale(LC_CTYPE, "");
        const char* set = nl_langinfo(CODESET);
        if (l == nullptr || std::strcmp(set, "ANSI_X3.4-1968") == 0) {
            (void)std::setlocale(LC_CTYPE, "C.UTF-8");
        } else if (std::strcmp(set, "UTF-8") != 0) {
            cod = codice(true);
            tasti.usa(cod);
        }
        // Of a terminal that it does not know libedit says so, and drives it
        // as a dumb one; the prompt is the program's own line before.
        muto = std::fopen("/dev/null", "w");
        video = fopencookie(this, "w", {nullptr, &trattieni, nullptr, nullptr});
        sonda = fopencookie(this, "w", {nullptr, &sentito, nullptr, nullptr});
        if (muto == nullptr || video == nullptr || sonda == nullptr)
            return false;
        el = lib.init("contiene", stdin, stdout, muto);
        if (el == nullptr)
            return false;
        iniziata = true;
        // Set after the start, which asks the output to be a terminal.
        lib.wset(el, EL_SETFP, 1, video);
        lib.wset(el, EL_PROMPT, &invito);
        lib.wset(el, EL_CLIENTDATA, this);
        lib.wset(el, EL_GETCFN, &tasto_letto);
        lib.wset(el, EL_EDITOR, L"emacs");
        lib.wset(el, EL_SIGNAL, 0);
        lib.wset(el, EL_ADDFN, L"contiene-fine", L"end of input on an empty line", &fine_o_canc);
        lib.wset(
            el, EL_ADDFN, L"contiene-parola", L"delete the word before the cursor", &canc_parola);
        lib.wset(
            el, EL_ADDFN, L"contiene-canc", L"delete the character under the cursor", &canc_avanti);
        lib.wset(el, EL_ADDFN, L"contiene-inizio", L"go to the start of the line", &inizio);
        lib.wset(el, EL_ADDFN, L"contiene-fondo", L"go to the end of the line", &fondo);
        lib.wset(el, EL_ADDFN, L"contiene-letterale", L"put in the next key as it is", &letterale);
        lib.wset(el, EL_ADDFN, L"contiene-pulisci", L"clear the screen, draw the question again",
            &pulisci_schermo);
        lib.source(el, nullptr);
        lega();
        return true;
    }

    // The program's keys, after the user's file, so that it cannot undo
    // them, in the keymap that the file chose: emacs' or vi's insert mode,
    // and vi's command mode for those that move.
    void lega()
    {
        static const wchar_t ignoto_s[] = {static_cast<wchar_t>(ignoto), 0};
        static const wchar_t pulisci_s[] = {static_cast<wchar_t>(pulisci), 0};
        static const wchar_t* const tasti_propri[][2] = {
            {L"^D", L"contiene-fine"},
            {L"^W", L"contiene-parola"},
            {L"^U", L"vi-kill-line-prev"},
            {L"^I", L"ed-insert"},
            {L"^V", L"contiene-letterale"},
            {L"^L", L"contiene-pulisci"},
            {L"^P", L"ed-unassigned"},
            {L"^N", L"ed-unassigned"},
            {ignoto_s, L"ed-unassigned"},
            {pulisci_s, L"ed-clear-screen"},
        };
        static const wchar_t* const comandi_propri[][2] = {
            {L"^L", L"contiene-pulisci"},
            {L"j", L"ed-unassigned"},
            {L"k", L"ed-unassigned"},
            {L"+", L"ed-unassigned"},
            {L"-", L"ed-unassigned"},
            {L"^N", L"ed-unassigned"},
            {L"^P", L"ed-unassigned"},
            {ignoto_s, L"ed-unassigned"},
            {pulisci_s, L"ed-clear-screen"},
        };
        for (const auto& t : tasti_propri)
            lib.wset(el, EL_BIND, t[0], t[1], nullptr);
        for (const auto& t : comandi_propri)
            lib.wset(el, EL_BIND, L"-a", t[0], t[1], nullptr);
        for (const chiave& k : chiavi) {
            const std::u32string s = come_c1(k.sequenza);
            const std::wstring w(s.begin(), s.end());
            lib.wset(el, EL_BIND, w.c_str(), k.funzione, nullptr);
            lib.wset(el, EL_BIND, L"-a", w.c_str(), k.funzione, nullptr);
        }
    }

    // What was typed before the program took the terminal: the lines
    // complete in the terminal's own mode, read as it hands them over, and
    // an end of input there ends it, as without the editor.
    void anticipa()
    {
        char b[4096];
        for (;;) {
            pollfd p {0, POLLIN, 0};
            const int r = poll(&p, 1, 0);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                return;
            const ssize_t k = ::read(0, b, sizeof b);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0) {
                chiusa = true;
                errore = k < 0 ? errno : 0;
                return;
            }
            riga.append(b, static_cast<std::size_t>(k));
        }
    }

    // The next line and its LF into riga; false at the end or on error.
    bool prossima()
    {
        if (finita)
            return false;
        intera = false;
        segnali.ridisegna = 0;
        if (segnali.misura != 0) {
            segnali.misura = 0;
            misura_di_nuovo();
        }
        int n = 0;
        const wchar_t* w = nullptr;
        {
            const trattenuti t;
            lasciati = &t.prima;
            w = lib.wgets(el, &n);
            lasciati = nullptr;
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
            cod.scrivi(riga, static_cast<char32_t>(w[i]));
        return true;
    }

    // libedit's idea of the terminal's width, which the terminal gives it.
    std::size_t larghezza() const
    {
        int c = 0;
        lib.wget(el, EL_GETTC, "co", &c);
        return c > 0 ? static_cast<std::size_t>(c) : 80;
    }

    // libedit asks the terminal for its size on its input, which the
    // program has given it no more.
    void misura_di_nuovo()
    {
        lib.wset(el, EL_SETFP, 0, stdin);
        lib.resize(el);
        lib.wset(el, EL_SETFP, 0, muto);
        colonne = larghezza();
    }

    // The rows from the question's first to the cursor on a screen c wide.
    std::size_t sopra(std::size_t c) const
    {
        const LineInfoW* r = lib.wline(el);
        const std::size_t q = righe_domanda(c);
        return q + disponi(r->buffer, r->cursor, c, {}, segno_di).riga;
    }

    std::size_t righe_domanda(std::size_t c) const
    {
        if (domanda_w.empty())
            return 0;
        const posto p
            = disponi(domanda_w.data(), domanda_w.data() + domanda_w.size(), c, {}, segno_di);
        return p.riga + (p.colonna != 0 ? 1 : 0);
    }

    // After a resize the terminal has kept the rows as they were, or
    // wrapped them anew to its width: the cursor is as many rows below the
    // question as the more of the two gives. From there down the screen is
    // cleared, and the question and the line are drawn again.
    void ridisegna_misura(EditLine* e)
    {
        const std::size_t prima = sopra(colonne);
        misura_di_nuovo();
        const std::size_t righe = std::max(prima, sopra(colonne));
        char* up = nullptr;
        char* cd = nullptr;
        lib.wget(e, EL_GETTC, "up", &up);
        lib.wget(e, EL_GETTC, "cd", &cd);
        std::string s = "\r";
        if (up == nullptr || *up == '\0' || cd == nullptr || *cd == '\0') {
            s += '\n';
        } else {
            const std::string u = senza_ritardi(up);
            for (std::size_t i = 0; i < righe; ++i)
                s += u;
            s += senza_ritardi(cd);
        }
        scrivi(s);
        intera = true;
        lib.wset(e, EL_REFRESH);
    }

    // The prompt: nothing while the question stands above the line as the
    // program wrote it; once the screen is drawn anew, the question,
    // filled with blanks to the end of its last row.
    static wchar_t* invito(EditLine* e)
    {
        linea& l = di(e);
        if (!l.intera) {
            static wchar_t vuoto[] = L"";
            return vuoto;
        }
        l.invito_w = l.domanda_w;
        const std::size_t c = l.colonne;
        const posto p
            = disponi(l.domanda_w.data(), l.domanda_w.data() + l.domanda_w.size(), c, {}, segno_di);
        if (p.colonna != 0)
            l.invito_w.append(c - p.colonna, L' ');
        return l.invito_w.data();
    }

    static linea& di(EditLine* e)
    {
        void* p = nullptr;
        lib.wget(e, EL_CLIENTDATA, &p);
        return *static_cast<linea*>(p);
    }

    // What libedit writes, held until it waits for a key: it writes and
    // flushes each key's echo, and a paste of a megabyte would cost as many
    // writes as it has characters. NUL bytes are the padding of a slow
    // terminal, which a screen of today does not need and would show.
    static ssize_t trattieni(void* c, const char* da, std::size_t n)
    {
        try {
            std::string& s = static_cast<linea*>(c)->schermo;
            for (const char* p = da; p != da + n;) {
                const auto resto = static_cast<std::size_t>(da + n - p);
                const auto* z = static_cast<const char*>(std::memchr(p, '\0', resto));
                const char* f = z != nullptr ? z : da + n;
                s.append(p, static_cast<std::size_t>(f - p));
                p = z != nullptr ? z + 1 : f;
            }
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return static_cast<ssize_t>(n);
    }

    // What libedit says on its error stream while it is asked of a binding.
    static ssize_t sentito(void* c, const char* /*da*/, std::size_t n)
    {
        static_cast<linea*>(c)->udito = true;
        return static_cast<ssize_t>(n);
    }

    // Whether the user's file, or libedit itself, binds s: libedit says
    // "Unbound extended key" on its error stream for a sequence bound to
    // nothing, and shows the binding of one that is bound.
    bool legata(std::string_view s) override
    {
        for (const auto& v : viste)
            if (v.first == s)
                return v.second;
        std::wstring w;
        for (const char c : s) {
            if (c == '\\' || c == '^')
                w += L'\\';
            w += static_cast<wchar_t>(static_cast<unsigned char>(c));
        }
        udito = false;
        (void)std::fflush(video);
        lib.wset(el, EL_SETFP, 1, muto);
        lib.wset(el, EL_SETFP, 2, sonda);
        const wchar_t* argv[] = {L"bind", w.c_str(), nullptr};
        lib.wparse(el, 2, argv);
        (void)std::fflush(sonda);
        lib.wset(el, EL_SETFP, 2, muto);
        lib.wset(el, EL_SETFP, 1, video);
        const bool si = !udito;
        viste.emplace_back(std::string(s), si);
        return si;
    }

    // The program's own bytes on the screen, after what libedit has written.
    void scrivi(std::string_view s)
    {
        (void)std::fflush(video);
        schermo.append(s);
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

    // The question as libedit draws it, in the keys' set.
    void leggi_domanda()
    {
        domanda_w.clear();
        if (scritta == nullptr)
            return;
        const std::string_view q = scritta->riga();
        const auto* p = reinterpret_cast<const unsigned char*>(q.data());
        for (std::size_t i = 0; i < q.size();) {
            const letto l = cod.leggi(p + i, q.size() - i, false);
            domanda_w += static_cast<wchar_t>(l.c);
            i += l.lungo;
        }
    }

    static int tasto_letto(EditLine* e, wchar_t* c)
    {
        linea& l = di(e);
        for (;;) {
            if (!l.tasti.pronto()) {
                l.giunti(e);
                l.mostra();
                if (!l.attendi())
                    continue;
                // One read at a time: the rest of a sequence is waited for
                // a moment only.
                if (!l.tasti.pronto()) {
                    if (l.tasti.riempi() < 0 && errno != EINTR)
                        return -1;
                    continue;
                }
            }
            char32_t k = 0;
            const int r = l.tasti.prendi(k);
            if (r >= 0) {
                *c = static_cast<wchar_t>(k);
                return r;
            }
            if (errno != EINTR)
                return -1;
        }
    }

    // The redraws that the handlers asked for: after a resize, or after fg.
    void giunti(EditLine* e)
    {
        if (segnali.misura != 0) {
            segnali.misura = 0;
            segnali.ridisegna = 0;
            leggi_domanda();
            ridisegna_misura(e);
        }
        if (segnali.ridisegna != 0) {
            segnali.ridisegna = 0;
            leggi_domanda();
            intera = true;
            scrivi("\r");
            lib.wset(e, EL_REFRESH);
        }
    }

    // Until a key comes; false when a signal came first, whose redraw is
    // to be done before waiting again. The rest of a sequence cut short is
    // waited for a moment only.
    bool attendi()
    {
        if (lasciati == nullptr)
            return true;
        pollfd p {0, POLLIN, 0};
        const timespec t {0, lettore_tasti::attesa_ms * 1000000L};
        const int r = ppoll(&p, 1, tasti.aspetta() ? &t : nullptr, lasciati);
        if (r == 0)
            tasti.scaduto();
        return r >= 0 || errno != EINTR;
    }

    // Ctrl-D: the end of the input on an empty line, which libedit would
    // mark with a ^D on the screen; else the character under the cursor.
    static unsigned char fine_o_canc(EditLine* e, int c)
    {
        const LineInfoW* r = lib.wline(e);
        if (r->lastchar == r->buffer)
            return CC_EOF;
        return canc_avanti(e, c);
    }

    // Delete: the character under the cursor, and at the line's end
    // nothing; never the end of the input, as vi's would be.
    static unsigned char canc_avanti(EditLine* e, int /*c*/)
    {
        const LineInfoW* r = lib.wline(e);
        if (r->cursor == r->lastchar)
            return CC_ERROR;
        lib.cursor(e, 1);
        lib.deletestr(e, 1);
        return CC_REFRESH;
    }

    // Home and End: the line's very start and end, as in emacs, also in
    // vi's insert mode, where libedit's own stop at its first blank and its
    // last character.
    static unsigned char inizio(EditLine* e, int /*c*/)
    {
        const LineInfoW* r = lib.wline(e);
        lib.cursor(e, -static_cast<int>(r->cursor - r->buffer));
        return CC_CURSOR;
    }

    static unsigned char fondo(EditLine* e, int /*c*/)
    {
        const LineInfoW* r = lib.wline(e);
        lib.cursor(e, static_cast<int>(r->lastchar - r->cursor));
        return CC_CURSOR;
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

    // Ctrl-V: the next key as it is, with the keys that the terminal turns
    // into signals or flow control, and CR, taken as bytes meanwhile.
    static unsigned char letterale(EditLine* e, int /*c*/)
    {
        linea& l = di(e);
        termios q = l.crudo;
        q.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | INLCR | ICRNL);
        q.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
        tcsetattr(0, TCSADRAIN, &q);
        l.tasti.tale();
        wchar_t k[2] = {0, 0};
        const int r = lib.wgetc(e, k);
        tcsetattr(0, TCSADRAIN, &l.crudo);
        if (r != 1)
            return CC_EOF;
        if (lib.winsertstr(e, k) != 0)
            return CC_ERROR;
        return CC_REFRESH;
    }

    // Ctrl-L: libedit's own clearing, with the question drawn again above
    // the line.
    static unsigned char pulisci_schermo(EditLine* e, int /*c*/)
    {
        linea& l = di(e);
        l.leggi_domanda();
        l.intera = true;
        static const wchar_t p[] = {static_cast<wchar_t>(pulisci), 0};
        lib.wpush(e, p);
        return CC_NORM;
    }

    inline static libedit lib {};
    ingresso_standard standard;
    codice cod;
    lettore_tasti tasti {standard, cod, this};
    EditLine* el = nullptr;
    std::FILE* muto = nullptr;
    std::FILE* video = nullptr;
    std::FILE* sonda = nullptr;
    std::optional<gestori> sempre;
    const sigset_t* lasciati = nullptr;
    termios crudo {};
    const eco* scritta = nullptr;
    std::wstring domanda_w;
    std::wstring invito_w;
    std::vector<std::pair<std::string, bool>> viste;
    std::string schermo;
    std::string riga;
    std::size_t dato = 0;
    std::size_t colonne = 80;
    int errore = 0;
    bool provata = false;
    bool iniziata = false;
    bool preso = false;
    bool chiusa = false;
    bool finita = false;
    bool intera = false;
    bool udito = false;
};

} // namespace tasto
#endif

#endif
