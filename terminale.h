// A Linux terminal (with glibc: fopencookie, ppoll, libedit.so.2), when
// standard input and output are both one.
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
// the rows that a line fills are in tasti.h; what each key does, and which
// of libedit's functions a key may keep, in mappa.h; the terminal's mode and
// the signals in segnali.h.
#ifndef CONTIENE_TERMINALE_H
#define CONTIENE_TERMINALE_H

#include "tasti.h"

#if defined(CONTIENE_EDITLINE)
#include "ingresso_linux.h"
#include "segnali.h"

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <dlfcn.h>
#include <fcntl.h>
#include <histedit.h>
#include <langinfo.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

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

// The user's file is read only where it is a regular file of up to this
// size: libedit reads it a line at a time to its end, and /dev/zero has no
// end, nor a line end.
constexpr off_t editrc_massimo = off_t {1} << 20;

// Standard input read a line at a time with libedit, once the library is
// found; else as before.
class linea final : public fonte, private legami {
public:
    // The editor's stages: nuova, then standard for good, or avviata and
    // then chiusa, or presa and at the end finita.
    enum class fase {
        nuova, // not tried yet
        standard, // no editor: the terminal read in its own mode, as ever
        avviata, // libedit set up; the lines typed before being taken
        chiusa, // the input ended among the lines typed before
        presa, // the terminal in the editor's mode, lines read with libedit
        finita, // libedit read the end of the input
    };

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
        lascia_terminale();
        sempre.reset();
        if (sonda != nullptr)
            (void)std::fclose(sonda);
        if (muto != nullptr)
            (void)std::fclose(muto);
    }

    // Where the program's last line written is kept, the question; the
    // dialogue's own call, through fonte, reaches the editor by it alone.
    using fonte::domanda;
    void domanda(const eco& e) { scritta = &e; }

    // Before the first prompt: the lines typed before the program started,
    // then the terminal in the editor's mode.
    void prepara()
    {
        if (stadio != fase::nuova)
            return;
        stadio = fase::standard;
        if (!lib.carica() || tcgetattr(0, &segnali.prima) != 0)
            return;
        prendi_terminale();
        if (!avvia())
            return;
        stadio = fase::avviata;
        anticipa();
        if (stadio == fase::chiusa)
            return;
        sempre.emplace();
        termios visto {};
        lib.wset(el, EL_PREP_TERM, 1);
        if (tcgetattr(0, &visto) != 0 || (visto.c_lflag & ICANON) != 0) {
            rimetti();
            sempre.reset();
            stadio = fase::standard;
            return;
        }
        crudo = visto;
        stadio = fase::presa;
        // From here the program holds the terminal: libedit would put it
        // back in its canonical mode after each line, and its tty calls now
        // fail on a file that is no terminal.
        lib.wset(el, EL_SETFP, 0, muto);
        colonne = larghezza();
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (stadio == fase::nuova)
            prepara();
        if (dato == riga.size()) {
            switch (stadio) {
            case fase::chiusa:
                if (errore == 0)
                    return 0;
                errno = errore;
                return -1;
            case fase::finita:
                return 0;
            case fase::presa:
                if (!prossima())
                    return stadio == fase::finita ? 0 : -1;
                break;
            default:
                return standard.leggi(dove, quanti);
            }
        }
        const std::size_t k = std::min(quanti, riga.size() - dato);
        std::memcpy(dove, riga.data() + dato, k);
        dato += k;
        return static_cast<std::ptrdiff_t>(k);
    }

    // A binding as libedit has it: a key of a keymap ("" for emacs' or
    // vi's insert mode, "-a" for vi's command mode), or a sequence, and
    // its function, or a string in quotes.
    struct legame {
        const wchar_t* mappa;
        std::u32string tasti;
        std::wstring fa;
    };

    // Every binding now, of both keymaps, the sequences after the keys.
    std::vector<legame> elenco()
    {
        std::vector<legame> r;
        if (el == nullptr)
            return r;
        for (const wchar_t* m : {L"", L"-a"})
            for (char32_t c = 1; c < 0x100; ++c) {
                const std::u32string k(1, c);
                const std::wstring f(funzione(chiedi(m, da_legare(k).c_str())));
                if (!f.empty())
                    r.push_back({m, k, f});
            }
        for (voce& v : sequenze_legate(chiedi(L"", nullptr)))
            r.push_back({L"", std::move(v.tasti), std::move(v.valore)});
        return r;
    }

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
        sonda = fopencookie(this, "w", {nullptr, &ascolta, nullptr, nullptr});
        if (muto == nullptr || video == nullptr || sonda == nullptr)
            return false;
        el = lib.init("contiene", stdin, stdout, muto);
        if (el == nullptr)
            return false;
        // Set after the start, which asks the output to be a terminal.
        lib.wset(el, EL_SETFP, 1, video);
        lib.wset(el, EL_PROMPT, &invito);
        lib.wset(el, EL_CLIENTDATA, this);
        lib.wset(el, EL_GETCFN, &tasto_letto);
        lib.wset(el, EL_EDITOR, L"emacs");
        lib.wset(el, EL_SIGNAL, 0);
        static constexpr unsigned char (*codice_di[])(EditLine*, int) = {&fine_o_canc, &canc_parola,
            &canc_avanti, &inizio, &fondo, &letterale, &pulisci_schermo, &incolla};
        static_assert(std::size(codice_di) == std::size(proprie));
        for (std::size_t i = 0; i < std::size(proprie); ++i) {
            const std::string_view d = proprie[i].fa;
            const std::wstring detto(d.begin(), d.end());
            lib.wset(el, EL_ADDFN, proprie[i].nome, detto.c_str(), codice_di[i]);
        }
        leggi_editrc();
        if (!vaglia()) {
            // A binding that the program could not read back: libedit's
            // own keys of the keymap that the file chose, passed again.
            const wchar_t* argv[] = {L"bind", vi() ? L"-v" : L"-e", nullptr};
            lib.wparse(el, 2, argv);
            (void)vaglia();
        }
        lega();
        trova_inserti();
        return true;
    }

    // In emacs' keymap, the keys that libedit puts in as typed: a paste of
    // them into the middle of the line goes in a read at a time, where
    // libedit would redraw the rest of the line after each. vi's are left
    // to libedit: its command mode may make them overwrite (r, R), which
    // the program cannot see; so is emacs' where a key toggles overwriting.
    void trova_inserti()
    {
        if (vi())
            return;
        const std::vector<legame> tutti = elenco();
        if (std::any_of(tutti.begin(), tutti.end(),
                [](const legame& l) { return *l.mappa == L'\0' && sovrascrive(l.fa); }))
            return;
        a_blocchi = true;
        for (const legame& l : tutti)
            if (*l.mappa == L'\0' && l.tasti.size() == 1)
                inserti[l.tasti.front()] = come_inserto(l.tasti.front(), l.fa);
    }

    // Keys past the keymap's reach ed-insert unbound.
    inserto inserto_di(char32_t k) const
    {
        return k >= inserti.size() ? inserto::primo : inserti[k];
    }

    // Whether the next key, a plain one, begins a paste's block: only
    // after a plain key, when libedit holds neither a count nor part of a
    // sequence, and only inside the line, as at its end libedit echoes
    // each key at once.
    bool a_blocco(EditLine* e)
    {
        char32_t k = 0;
        if (!a_blocchi || !dopo_inserto || !tasti.guarda(k) || inserto_di(k) != inserto::primo)
            return false;
        const LineInfoW* r = lib.wline(e);
        return r->cursor != r->lastchar;
    }

    // The user's ~/.editrc, or the file that EDITRC names, as libedit
    // finds it, but only a regular file of a sane size (editrc_massimo),
    // opened once and read through its descriptor so that no other file
    // takes its place. Its output goes nowhere: the screen is the
    // program's. "edit off" there would let the keys' bytes, escape
    // sequences among them, into the text: the editor stays on.
    void leggi_editrc()
    {
        if (getauxval(AT_SECURE) != 0)
            return;
        std::string nome;
        if (const char* e = std::getenv("EDITRC"); e != nullptr)
            nome = e;
        else if (const char* h = std::getenv("HOME"); h != nullptr)
            nome = std::string(h) + "/.editrc";
        else
            return;
        const int fd = ::open(nome.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat s { };
        if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_size <= editrc_massimo) {
            const std::string via = "/proc/self/fd/" + std::to_string(fd);
            lib.wset(el, EL_SETFP, 1, muto);
            lib.source(el, via.c_str());
            lib.wset(el, EL_SETFP, 1, video);
        }
        ::close(fd);
        int acceso = 1;
        if (lib.wget(el, EL_EDITMODE, &acceso) == 0 && acceso == 0)
            lib.wset(el, EL_EDITMODE, 1);
    }

    bool vi() const
    {
        const wchar_t* e = nullptr;
        return lib.wget(el, EL_EDITOR, &e) == 0 && e != nullptr && std::wcscmp(e, L"vi") == 0;
    }

    // Every binding, of both keymaps, the user's and libedit's own: a key
    // keeps only what mappa.h lets it; vagliata says what it does instead.
    // False when a sequence, read back from libedit's list, still keeps
    // what it may not: the list writes a '^' typed in a sequence as it
    // writes a control key.
    bool vaglia()
    {
        for (const auto& [nome, f] : frecce_legate(chiedi(L"", nullptr))) {
            const std::wstring_view v = vagliata(f);
            if (v != f)
                lib.wset(el, EL_BIND, L"-k", nome.c_str(), std::wstring(v).c_str(), nullptr);
        }
        for (const legame& l : elenco()) {
            const std::wstring_view v = vagliata(l.fa);
            if (v == l.fa)
                continue;
            if (l.tasti.size() == 1)
                lega(l.mappa, da_legare(l.tasti), v);
            else
                lega(guida(l.tasti.front()), da_legare(l.tasti), v);
        }
        const std::vector<legame> dopo = elenco();
        return std::all_of(
            dopo.begin(), dopo.end(), [](const legame& l) { return vagliata(l.fa) == l.fa; });
    }

    // The keymap whose key c begins sequences: binding one in the other
    // would make c begin them there too, and vi's ESC wait for a key.
    const wchar_t* guida(char32_t c)
    {
        const std::wstring k = da_legare(std::u32string(1, c));
        return funzione(chiedi(L"", k.c_str())) == L"ed-sequence-lead-in" ? L"" : L"-a";
    }

    void lega(const wchar_t* mappa, const std::wstring& k, std::wstring_view f)
    {
        const std::wstring g(f);
        if (*mappa == L'\0')
            lib.wset(el, EL_BIND, k.c_str(), g.c_str(), nullptr);
        else
            lib.wset(el, EL_BIND, mappa, k.c_str(), g.c_str(), nullptr);
    }

    // The program's keys, after the user's file, so that it cannot undo
    // them, in the keymap that the file chose: emacs', or vi's insert and
    // command modes.
    void lega()
    {
        const bool v = vi();
        for (const chiave& k : chiavi) {
            const std::wstring w = da_legare(ricevuto(k.tasto));
            const wchar_t* f = v ? k.vi : k.emacs;
            if (f != nullptr)
                lib.wset(el, EL_BIND, w.c_str(), f, nullptr);
            if (v && k.comando != nullptr)
                lib.wset(el, EL_BIND, L"-a", w.c_str(), k.comando, nullptr);
        }
    }

    // What libedit writes on its output for "bind [mappa] [k]": the list
    // of all bindings without k.
    std::wstring chiedi(const wchar_t* mappa, const wchar_t* k)
    {
        const wchar_t* argv[4] = {L"bind", nullptr, nullptr, nullptr};
        int n = 1;
        if (*mappa != L'\0')
            argv[n++] = mappa;
        if (k != nullptr)
            argv[n++] = k;
        sentito.clear();
        (void)std::fflush(video);
        lib.wset(el, EL_SETFP, 1, sonda);
        lib.wparse(el, n, argv);
        (void)std::fflush(sonda);
        lib.wset(el, EL_SETFP, 1, video);
        return larghi(sentito);
    }

    // Bytes of the locale's set as libedit wrote them, read back.
    static std::wstring larghi(std::string_view b)
    {
        std::wstring w;
        std::mbstate_t st {};
        while (!b.empty()) {
            wchar_t c = 0;
            const std::size_t k = std::mbrtowc(&c, b.data(), b.size(), &st);
            if (k == 0 || k > b.size()) {
                st = {};
                w += static_cast<wchar_t>(fuga + static_cast<unsigned char>(b.front()));
                b.remove_prefix(1);
                continue;
            }
            w += c;
            b.remove_prefix(k);
        }
        return w;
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
                stadio = fase::chiusa;
                errore = k < 0 ? errno : 0;
                return;
            }
            riga.append(b, static_cast<std::size_t>(k));
        }
    }

    // The next line and its LF into riga; false at the end or on error.
    bool prossima()
    {
        schema = disegno::sotto_domanda;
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
            if (n == 0)
                stadio = fase::finita;
            else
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
        const punto p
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
        schema = disegno::da_capo;
        lib.wset(e, EL_REFRESH);
    }

    // The prompt: nothing while the question stands above the line as the
    // program wrote it; once the screen is drawn anew, the question,
    // filled with blanks to the end of its last row.
    static wchar_t* invito(EditLine* e)
    {
        linea& l = di(e);
        if (l.schema == disegno::sotto_domanda) {
            static wchar_t vuoto[] = L"";
            return vuoto;
        }
        l.invito_w = l.domanda_w;
        const std::size_t c = l.colonne;
        const punto p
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

    // What libedit says while it is asked of its bindings.
    static ssize_t ascolta(void* c, const char* da, std::size_t n)
    {
        try {
            static_cast<linea*>(c)->sentito.append(da, n);
        } catch (const std::bad_alloc&) {
            return 0;
        }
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
        std::u32string k;
        for (const char c : s)
            k += static_cast<unsigned char>(c);
        const std::wstring w = da_legare(k);
        sentito.clear();
        (void)std::fflush(video);
        lib.wset(el, EL_SETFP, 1, muto);
        lib.wset(el, EL_SETFP, 2, sonda);
        const wchar_t* argv[] = {L"bind", w.c_str(), nullptr};
        lib.wparse(el, 2, argv);
        (void)std::fflush(sonda);
        lib.wset(el, EL_SETFP, 2, muto);
        lib.wset(el, EL_SETFP, 1, video);
        const bool si = sentito.empty();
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
            if (l.a_blocco(e)) {
                *c = static_cast<wchar_t>(incolla_k);
                return 1;
            }
            char32_t k = 0;
            const int r = l.tasti.prendi(k);
            if (r >= 0) {
                l.dopo_inserto = r == 1 && l.inserto_di(k) == inserto::primo;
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
            schema = disegno::da_capo;
            scrivi("\r");
            lib.wset(e, EL_REFRESH);
        }
    }

    // Until a key comes; false when a signal came first, whose redraw is
    // to be done before waiting again. The rest of a sequence cut short is
    // waited for a moment only, signals or not.
    bool attendi()
    {
        if (lasciati == nullptr)
            return true;
        const int ms = tasti.attesa();
        if (ms == 0) {
            tasti.scaduto();
            return true;
        }
        pollfd p {0, POLLIN, 0};
        const timespec t {0, ms * 1000000L};
        const int r = ppoll(&p, 1, ms > 0 ? &t : nullptr, lasciati);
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
        // A line holds no line feed: the text would end there, and what
        // follows it answer the next question.
        if (k[0] == L'\n' || lib.winsertstr(e, k) != 0)
            return CC_ERROR;
        return CC_REFRESH;
    }

    // The plain keys that have come, put in at once: a paste into the
    // middle of the line costs one redraw per read, not one per key. A key
    // bound otherwise, or a sequence's, is left to libedit.
    static unsigned char incolla(EditLine* e, int /*c*/)
    {
        linea& l = di(e);
        std::wstring s;
        char32_t k = 0;
        while (l.tasti.guarda(k) && l.inserto_di(k) != inserto::no) {
            (void)l.tasti.prendi(k);
            s += static_cast<wchar_t>(k);
        }
        if (s.empty() || lib.winsertstr(e, s.c_str()) != 0)
            return CC_ERROR;
        return CC_REFRESH;
    }

    // Ctrl-L: libedit's own clearing, with the question drawn again above
    // the line.
    static unsigned char pulisci_schermo(EditLine* e, int /*c*/)
    {
        linea& l = di(e);
        l.leggi_domanda();
        l.schema = disegno::da_capo;
        static const wchar_t p[] = {static_cast<wchar_t>(pulisci), 0};
        lib.wpush(e, p);
        return CC_NORM;
    }

    // How the prompt is drawn: nothing while the question stands above
    // the line as the program wrote it, the question itself once the
    // screen is drawn anew.
    enum class disegno { sotto_domanda, da_capo };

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
    std::array<inserto, 0x100> inserti {};
    bool a_blocchi = false;
    bool dopo_inserto = false;
    std::string sentito;
    std::string schermo;
    std::string riga;
    std::size_t dato = 0;
    std::size_t colonne = 80;
    int errore = 0;
    fase stadio = fase::nuova;
    disegno schema = disegno::sotto_domanda;
};

} // namespace tasto
#endif

#endif
