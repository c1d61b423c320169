// The keys of a terminal as the line editor takes them, and what it needs
// to draw a line: plain code, no terminal and no library behind it, so that
// the tests run it on every host.
//
// Keys are read by UTF-8 or by the locale's set, each byte typed coming
// back as typed; escape sequences are taken whole; a line's rows are
// counted as libedit draws them; and the program's last line written, the
// question, is kept for a redraw.
#ifndef CONTIENE_TASTI_H
#define CONTIENE_TASTI_H

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mappa.h"
#include "riga.h"
#include "utf8.h"

namespace tasto {

// A byte b that the keys' set cannot read is held as U+DC00 + b, as
// Python's surrogateescape does; NUL, which libedit takes for no key at all,
// as U+DC00. No character that a set reads is a surrogate, so each comes
// back as its byte alone.
constexpr char32_t fuga = 0xDC00;

inline bool fuggito(char32_t c)
{
    return c >= fuga && c <= fuga + 0xFF;
}

// A C1 control: the program's own keys (mappa.h) are among them, so a
// typed one that begins no sequence is held as its bytes.
inline bool c1(char32_t c)
{
    return c >= 0x80 && c <= 0x9F;
}

struct letto {
    char32_t c;
    std::size_t lungo; // bytes taken; 0 when the bytes cut a character short
};

// How the keys' bytes are read and written back: UTF-8, or the set of the
// locale (LC_CTYPE's) where it is another, as Latin-1.
class codice {
public:
    explicit codice(bool locale = false)
        : del_locale(locale)
    {
    }

    // The key that p[0, n) begins with. With altri, more bytes may come: a
    // character cut short waits for them; without, its first byte stands
    // alone.
    letto leggi(const unsigned char* p, std::size_t n, bool altri) const
    {
        if (del_locale)
            return locale(p, n, altri);
        const utf::lettera l = utf::prendi(p, n, altri, [](unsigned char b) { return fuga + b; });
        return {l.c, l.lunga};
    }

    // Appends the bytes that c stands for.
    void scrivi(std::string& s, char32_t c) const
    {
        if (fuggito(c)) {
            s += static_cast<char>(static_cast<unsigned char>(c - fuga));
            return;
        }
        char b[MB_LEN_MAX > 4 ? MB_LEN_MAX : 4];
        if (del_locale) {
            std::mbstate_t stato {};
            const std::size_t k = std::wcrtomb(b, static_cast<wchar_t>(c), &stato);
            if (k != static_cast<std::size_t>(-1)) {
                s.append(b, k);
                return;
            }
        }
        // By its length: clang 14 with libstdc++ 12 takes, for C++23, the
        // constant evaluation's way of appending a pair of pointers, which
        // copies the whole string each time.
        s.append(b, static_cast<std::size_t>(utf::metti(b, c) - b));
    }

private:
    // Only what the set reads and gives back as the same bytes is a
    // character: the text must hold the bytes typed.
    static letto locale(const unsigned char* p, std::size_t n, bool altri)
    {
        const letto solo {fuga + p[0], 1};
        std::mbstate_t stato {};
        wchar_t w = 0;
        const auto* s = reinterpret_cast<const char*>(p);
        const std::size_t k = std::mbrtowc(&w, s, n, &stato);
        if (k == static_cast<std::size_t>(-2))
            return altri ? letto {0, 0} : solo;
        if (k == static_cast<std::size_t>(-1))
            return solo;
        if (k == 0)
            return {0, 1};
            // glibc's UTF-8 reads on past U+10FFFF, which no key is.
#if WCHAR_MAX > 0xFFFF
        if (w > 0x10FFFF)
            return solo;
#endif
        char b[MB_LEN_MAX];
        std::mbstate_t indietro {};
        if (std::wcrtomb(b, w, &indietro) != k || std::memcmp(b, s, k) != 0)
            return solo;
        return {static_cast<char32_t>(w), k};
    }

    bool del_locale;
};

// What the bytes at hand begin with, as the reader takes them.
enum class genere {
    nessuna, // no sequence: a key, or bytes
    corta, // one cut short by the end of what has come, whose rest may follow
    tasto, // a key's sequence
    alt, // ESC, then a key's sequence: that key with Alt
    muta, // a report, a string or a control of the terminal's: no key at all
    sospesa, // ESC [ or ESC O, then a pause: Esc, then a key bound to nothing
};

// Of the bytes that may follow what has come: they may still come, the wait
// for them is over, or the input has ended.
enum class resto { atteso, scaduto, finito };

struct trovata {
    genere g = genere::nessuna;
    std::size_t lungo = 0; // all its bytes
    std::size_t da = 0; // where the key's sequence starts: 1 after Alt's ESC
    std::size_t intro = 0; // the bytes of its introducer, ESC [ or a C1 control
    unsigned char lettera = 0; // the introducer as ESC's letter: '[' for CSI
};

// A sequence longer than this is taken for no sequence at all.
constexpr std::size_t sequenza_massima = 32;
// A string ends at its terminator, and at the latest after this many bytes,
// what a terminal hands over in one read: the bytes after are keys again.
constexpr std::size_t stringa_massima = 4096;

namespace dentro {

    constexpr unsigned char esc = 0x1B;

    inline bool tra(unsigned char b, unsigned char da, unsigned char a)
    {
        return b >= da && b <= a;
    }

    // The introducer at p, ESC and a letter of 0x40-0x5F or the C1 control
    // that the keys' set reads in their place: its letter, or 0.
    inline trovata introduttore(const unsigned char* p, std::size_t n, const codice& cod)
    {
        trovata t;
        if (p[0] == esc) {
            if (n >= 2 && tra(p[1], 0x40, 0x5F)) {
                t.lettera = p[1];
                t.intro = 2;
            }
            return t;
        }
        if (p[0] < 0x80)
            return t;
        const letto l = cod.leggi(p, n, false);
        if (l.lungo != 0 && c1(l.c)) {
            t.lettera = static_cast<unsigned char>(l.c - 0x40);
            t.intro = l.lungo;
        }
        return t;
    }

    // A sequence cut short waits for its rest while that may come. Once the
    // wait is over, ESC [ or ESC O alone is Esc and a key bound to nothing; any
    // other, or one that the input ends, is its bytes.
    inline trovata tronca(const trovata& t, std::size_t n, resto r)
    {
        trovata c = t;
        if (r == resto::atteso) {
            c.g = genere::corta;
        } else if (r == resto::scaduto && n == 2 && t.intro == 2
            && (t.lettera == '[' || t.lettera == 'O')) {
            c.g = genere::sospesa;
            c.lungo = 2;
        } else {
            c.g = genere::nessuna;
        }
        return c;
    }

    inline trovata fatta(trovata t, genere g, std::size_t lungo)
    {
        t.g = g;
        t.lungo = lungo;
        return t;
    }

    // CSI or SS3: parameters, intermediates and a final byte; and two forms
    // that do not keep to that, the Linux console's F1-F5 (ESC [ [ and a
    // letter) and a mouse report of X10's (ESC [ M and three bytes of any
    // value).
    inline trovata chiave(const unsigned char* p, std::size_t n, const trovata& t, resto r)
    {
        const std::size_t k = t.intro;
        if (k == n)
            return tronca(t, n, r);
        if (t.lettera == '[' && (p[k] == '[' || p[k] == 'M')) {
            const bool topo = p[k] == 'M';
            const std::size_t lungo = k + (topo ? 4 : 2);
            if (n < lungo)
                return tronca(t, n, r);
            if (topo)
                return fatta(t, genere::muta, lungo);
            return tra(p[k + 1], 0x40, 0x7E) ? fatta(t, genere::tasto, lungo) : trovata {};
        }
        std::size_t i = k;
        while (i < n && i < sequenza_massima && tra(p[i], 0x30, 0x3F))
            ++i;
        while (i < n && i < sequenza_massima && tra(p[i], 0x20, 0x2F))
            ++i;
        if (i == n)
            return n < sequenza_massima ? tronca(t, n, r) : trovata {};
        return tra(p[i], 0x40, 0x7E) ? fatta(t, genere::tasto, i + 1) : trovata {};
    }

    // OSC, DCS, APC, PM or SOS: up to BEL, ESC \ or the set's ST. An ESC that
    // starts anything else ends it, and starts what follows; any other C0
    // control, which no reply holds, makes it no string but its bytes, so
    // that an Enter after an introducer in a paste is still an Enter. ESC
    // and its letter alone are Alt and that key, at once, as a person types
    // Alt-] or Alt-P; a C1 introducer alone waits. A string without its
    // terminator waits for it, never past stringa_massima bytes
    // nor past the wait: then it ends with what has come. One that the input
    // ends is its bytes.
    inline trovata stringa(
        const unsigned char* p, std::size_t n, const trovata& t, const codice& cod, resto r)
    {
        const std::size_t k = t.intro;
        if (k == n)
            return p[0] == esc ? trovata {} : tronca(t, n, r);
        const std::size_t fine = std::min(n, stringa_massima);
        for (std::size_t j = k; j < fine; ++j) {
            if (p[j] == 0x07)
                return fatta(t, genere::muta, j + 1);
            if (p[j] == esc) {
                if (j + 1 == n)
                    break;
                return fatta(t, genere::muta, p[j + 1] == '\\' ? j + 2 : j);
            }
            if (p[j] < 0x20)
                return {};
            if (p[j] >= 0x80) {
                const letto l = cod.leggi(p + j, n - j, false);
                if (l.c == 0x9C)
                    return fatta(t, genere::muta, j + l.lungo);
            }
        }
        if (n >= stringa_massima)
            return fatta(t, genere::muta, stringa_massima);
        if (r == resto::atteso)
            return fatta(t, genere::corta, 0);
        return r == resto::scaduto ? fatta(t, genere::muta, n) : trovata {};
    }

    // ESC, intermediates and a final byte: a control of the terminal's, as
    // ESC ( B. ESC and one intermediate alone are Alt and that key, at once,
    // as a person types Alt-. or Alt-Space; more intermediates wait.
    inline trovata intermedia(const unsigned char* p, std::size_t n, resto r)
    {
        std::size_t i = 1;
        while (i < n && i < sequenza_massima && tra(p[i], 0x20, 0x2F))
            ++i;
        if (i == n)
            return n > 2 && n < sequenza_massima ? tronca({}, n, r) : trovata {};
        return tra(p[i], 0x30, 0x7E) ? fatta({}, genere::muta, i + 1) : trovata {};
    }

    inline trovata semplice(const unsigned char* p, std::size_t n, const codice& cod, resto r)
    {
        const trovata t = introduttore(p, n, cod);
        switch (t.lettera) {
        case '[':
        case 'O':
            return chiave(p, n, t, r);
        case ']':
        case 'P':
        case '_':
        case '^':
        case 'X':
            return stringa(p, n, t, cod, r);
        default:
            break;
        }
        if (p[0] == esc && n >= 2 && tra(p[1], 0x20, 0x2F))
            return intermedia(p, n, r);
        return {};
    }

} // namespace dentro

// What p[0, n) begins with: a key's sequence, that of a key with Alt (ESC
// before it, as rxvt sends Alt), one that stands for no key, or none. A
// lone ESC at the end of what has come is a key of its own: a terminal
// writes a sequence whole. Anything longer that begins a sequence or a
// string waits for its rest as r allows.
inline trovata sequenza(const unsigned char* p, std::size_t n, const codice& cod, resto r)
{
    if (n == 0)
        return {};
    if (p[0] == dentro::esc && n >= 2 && p[1] == dentro::esc) {
        trovata t = dentro::semplice(p + 1, n - 1, cod, r);
        if (t.g == genere::corta)
            return t;
        if (t.g != genere::tasto)
            return {};
        t.g = genere::alt;
        t.da = 1;
        ++t.lungo;
        return t;
    }
    return dentro::semplice(p, n, cod, r);
}

// The sequence of the same key with Alt, as xterm sends it: ESC [ 1 ; 3 and
// the final byte for a letter, ESC [ n ; 3 ~ for a number, Alt added to the
// modifiers that it has; empty for one that has no such form.
inline std::string con_alt(std::string_view s)
{
    const auto cifre = [s](std::size_t i) {
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i;
    };
    const std::size_t a = cifre(2);
    const std::string_view primo = s.substr(2, a - 2);
    std::size_t i = a;
    unsigned modo = 1;
    if (i < s.size() && s[i] == ';' && !primo.empty()) {
        const std::size_t b = cifre(i + 1);
        if (b == i + 1 || b - i > 3)
            return {};
        modo = 0;
        for (++i; i < b; ++i)
            modo = modo * 10 + static_cast<unsigned>(s[i] - '0');
        if (modo == 0)
            return {};
    }
    if (i + 1 != s.size() || (s[1] == 'O' && !primo.empty()))
        return {};
    const char f = s[i];
    const bool lettera = (f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z');
    if (!lettera && (f != '~' || primo.empty()))
        return {};
    std::string r = "\x1b[";
    r += primo.empty() ? std::string_view("1") : primo;
    r += ';';
    r += std::to_string(((modo - 1) | 2U) + 1);
    r += f;
    return r;
}

// What else the editor has bound: a sequence that the user's file binds
// reaches it as sent.
class legami {
public:
    legami() = default;
    legami(const legami&) = delete;
    legami& operator=(const legami&) = delete;
    legami(legami&&) = delete;
    legami& operator=(legami&&) = delete;
    virtual ~legami() = default;
    virtual bool legata(std::string_view sequenza) = 0;
};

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

// How libedit draws a character: pezzi cells of width largo each.
struct segno {
    unsigned pezzi;
    unsigned largo;
};

struct punto {
    std::size_t riga = 0;
    std::size_t colonna = 0;
};

// Where the cursor is once [da, a) is drawn from p on a screen of colonne
// columns, as libedit draws it: a tab to the next stop of 8, LF to the next
// row, and every other character as disegno says, a wide one that the row
// cannot hold on the next row.
template <class C, class S>
punto disponi(const C* da, const C* a, std::size_t colonne, punto p, S disegno)
{
    const auto avanza = [&](std::size_t w) {
        p.colonna += w;
        if (p.colonna >= colonne) {
            p.colonna = 0;
            ++p.riga;
        }
    };
    for (; da != a; ++da) {
        if (*da == C('\t')) {
            do
                avanza(1);
            while (p.colonna % 8 != 0);
            continue;
        }
        if (*da == C('\n')) {
            p.colonna = 0;
            ++p.riga;
            continue;
        }
        const segno s = disegno(*da);
        for (unsigned i = 0; i < s.pezzi; ++i) {
            while (s.largo > 1 && p.colonna + s.largo > colonne && p.colonna != 0)
                avanza(1);
            avanza(s.largo);
        }
    }
    return p;
}

// The last line that the program wrote, the question that a redraw shows
// again above the line being edited. A line longer than massima is no
// question, and is kept as an empty one.
class eco {
public:
    static constexpr std::size_t massima = 4096;

    void scritto(const char* p, std::size_t n)
    {
        // fine: past the last LF; inizio: where that LF's line begins.
        std::size_t fine = n;
        while (fine != 0 && p[fine - 1] != '\n')
            --fine;
        if (fine == 0) {
            aggiungi(p, n);
            return;
        }
        std::size_t inizio = fine - 1;
        while (inizio != 0 && p[inizio - 1] != '\n')
            --inizio;
        if (inizio != 0) {
            corrente.clear();
            troppo = false;
        }
        aggiungi(p + inizio, fine - 1 - inizio);
        ultima.swap(corrente);
        if (troppo)
            ultima.clear();
        corrente.clear();
        troppo = false;
        aggiungi(p + fine, n - fine);
    }

    std::string_view riga() const { return ultima; }

private:
    void aggiungi(const char* p, std::size_t n)
    {
        if (troppo || n > massima - corrente.size()) {
            troppo = true;
            corrente.clear();
            return;
        }
        corrente.append(p, n);
    }

    std::string corrente;
    bool troppo = false;
    std::string ultima;
};

// Keys from the bytes of a source, read in large blocks: a paste of a
// megabyte costs a few reads.
class lettore_tasti {
public:
    static constexpr std::size_t blocco = std::size_t {1} << 16;

    explicit lettore_tasti(fonte& da, const codice& c = utf8, legami* l = nullptr)
        : f(da)
        , cod(&c)
        , altri(l)
    {
    }

    void usa(const codice& c) { cod = &c; }

    // As the key reader of libedit: 1 with a key in c, 0 at the end, -1 with
    // errno set, EINTR included, after which it may be asked again.
    int prendi(char32_t& c)
    {
        for (;;) {
            if (dato < uscita.size()) {
                c = uscita[dato++];
                return 1;
            }
            if (inizio < fine && prossimo())
                continue;
            if (inizio == fine && finito)
                return 0;
            if (riempi() < 0)
                return -1;
        }
    }

    // The next key, left to prendi, when one is at hand without a read.
    bool guarda(char32_t& c)
    {
        if (!pronto() || dato >= uscita.size())
            return false;
        c = uscita[dato];
        return true;
    }

    // One read of more bytes, as a source's: -1 with errno set, 0 at the
    // end.
    std::ptrdiff_t riempi()
    {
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
        return r;
    }

    // Whether prendi answers without a read.
    bool pronto()
    {
        while (dato >= uscita.size()) {
            if (inizio == fine)
                return finito;
            if (!prossimo())
                return false;
        }
        return true;
    }

    // Whether bytes are held whose rest has not come: a sequence, a string
    // or a character cut short. A terminal sends each whole, so the rest is
    // waited for attesa_ms at most from the time that they were first held,
    // however the wait is broken, and then scaduto ends it.
    bool aspetta() const { return dato >= uscita.size() && inizio < fine && !finito; }

    static constexpr int attesa_ms = 100;

    // What is left of that wait, in milliseconds; -1 with nothing held.
    int attesa()
    {
        if (!aspetta())
            return -1;
        const auto ora = std::chrono::steady_clock::now();
        if (!da_quando)
            da_quando = ora;
        const auto passati
            = std::chrono::duration_cast<std::chrono::milliseconds>(ora - *da_quando).count();
        return passati >= attesa_ms ? 0 : attesa_ms - static_cast<int>(passati);
    }

    // The wait is over: what has come is taken as it is.
    void scaduto()
    {
        maturi = fine - inizio;
        da_quando.reset();
    }

    // The next key as its bytes are, an escape sequence's ESC among them:
    // what Ctrl-V puts in the line.
    void tale() { come_sono = true; }

private:
    // Turns the next bytes into keys, or into none where they stand for
    // none; false when more bytes must come first.
    bool prossimo()
    {
        uscita.clear();
        dato = 0;
        const unsigned char* p = buf.data() + inizio;
        const std::size_t n = fine - inizio;
        resto r = maturi == n ? resto::scaduto : resto::atteso;
        if (finito)
            r = resto::finito;
        if (!come_sono) {
            // libedit takes ESC and [ or O for the start of a sequence of
            // its own, and would take the key after into it: Esc, then [
            // alone and a pause, is a key that nothing is bound to.
            if (dopo_esc && n == 1 && (p[0] == '[' || p[0] == 'O') && r != resto::finito) {
                if (r == resto::atteso)
                    return false;
                uscita = ignoto;
                avanza(1, false);
                return true;
            }
            const trovata t = sequenza(p, n, *cod, r);
            if (t.g == genere::corta)
                return false;
            if (t.g != genere::nessuna) {
                dai(p, t);
                avanza(t.lungo, false);
                return true;
            }
        }
        const letto l = cod->leggi(p, n, r == resto::atteso);
        if (l.lungo == 0)
            return false;
        come_sono = false;
        if (l.c == 0) {
            uscita = fuga;
        } else if (c1(l.c)) {
            for (std::size_t i = 0; i < l.lungo; ++i)
                uscita += static_cast<char32_t>(fuga + p[i]);
        } else {
            uscita = l.c;
        }
        avanza(l.lungo, l.c == 0x1B && l.lungo == n && r == resto::atteso);
        return true;
    }

    // The keys of a sequence: the program's own in C1's form, one that the
    // user's file binds as sent, in ESC's form, else a bell.
    void dai(const unsigned char* p, const trovata& t)
    {
        if (t.g == genere::muta)
            return;
        if (t.g == genere::sospesa) {
            uscita = {0x1B, ignoto};
            return;
        }
        std::string s = "\x1b";
        s += static_cast<char>(t.lettera);
        const std::size_t k = t.da + t.intro;
        s.append(reinterpret_cast<const char*>(p) + k, t.lungo - k);
        const std::string a = t.g == genere::alt ? con_alt(s) : s;
        if (t.g == genere::alt)
            s.insert(0, 1, '\x1b');
        if (!a.empty() && nostra(a))
            uscita = come_c1(a);
        else if (altri != nullptr && altri->legata(s))
            uscita.assign(s.begin(), s.end());
        else
            uscita = ignoto;
    }

    void avanza(std::size_t k, bool esc_solo)
    {
        inizio += k;
        maturi -= std::min(maturi, k);
        da_quando.reset();
        dopo_esc = esc_solo;
    }

    inline static const codice utf8 {};
    fonte& f;
    const codice* cod;
    legami* altri;
    std::vector<unsigned char> buf;
    std::size_t inizio = 0;
    std::size_t fine = 0;
    bool finito = false;
    bool come_sono = false;
    std::size_t maturi = 0; // of the bytes held, those whose wait is over
    std::optional<std::chrono::steady_clock::time_point> da_quando; // since they are held
    bool dopo_esc = false;
    std::u32string uscita;
    std::size_t dato = 0;
};

} // namespace tasto

#endif
