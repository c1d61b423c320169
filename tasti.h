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
#include <climits>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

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

// Keys of the program's own, which no set reads from a byte: a typed C1
// control is held as its bytes. An escape sequence of the table below
// reaches the editor with C1's CSI or SS3 in place of its ESC and letter,
// so that a lone ESC stays a key of its own in vi's insert mode; one that
// nothing is bound to becomes ignoto, a bell; Ctrl-L pushes pulisci.
constexpr char32_t csi = 0x9B;
constexpr char32_t ss3 = 0x8F;
constexpr char32_t ignoto = 0x80;
constexpr char32_t pulisci = 0x81;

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

// The escape sequences that the program binds, as a terminal sends them:
// xterm's and the VT220's, the keypad's forms among them, and rxvt's Ctrl
// with an arrow. No history is kept, so Up and Down only ring the bell.
struct chiave {
    const char* sequenza;
    const wchar_t* funzione;
};

inline constexpr chiave chiavi[] = {
    {"\033[A", L"ed-unassigned"},
    {"\033OA", L"ed-unassigned"},
    {"\033[B", L"ed-unassigned"},
    {"\033OB", L"ed-unassigned"},
    {"\033[C", L"ed-next-char"},
    {"\033OC", L"ed-next-char"},
    {"\033[D", L"ed-prev-char"},
    {"\033OD", L"ed-prev-char"},
    {"\033[1;5C", L"em-next-word"},
    {"\033[1;3C", L"em-next-word"},
    {"\033Oc", L"em-next-word"},
    {"\033[1;5D", L"ed-prev-word"},
    {"\033[1;3D", L"ed-prev-word"},
    {"\033Od", L"ed-prev-word"},
    {"\033[H", L"contiene-inizio"},
    {"\033OH", L"contiene-inizio"},
    {"\033[1~", L"contiene-inizio"},
    {"\033[7~", L"contiene-inizio"},
    {"\033[F", L"contiene-fondo"},
    {"\033OF", L"contiene-fondo"},
    {"\033[4~", L"contiene-fondo"},
    {"\033[8~", L"contiene-fondo"},
    {"\033[3~", L"contiene-canc"},
};

inline bool nostra(std::string_view s)
{
    return std::any_of(
        std::begin(chiavi), std::end(chiavi), [s](const chiave& k) { return s == k.sequenza; });
}

// The sequence as the editor is given it: CSI or SS3 for its ESC and
// letter.
inline std::u32string come_c1(std::string_view s)
{
    std::u32string r(1, s[1] == '[' ? csi : ss3);
    for (std::size_t i = 2; i < s.size(); ++i)
        r += static_cast<unsigned char>(s[i]);
    return r;
}

// A sequence longer than this is taken for no sequence at all.
constexpr std::size_t sequenza_massima = 32;
constexpr std::size_t corta = static_cast<std::size_t>(-1);

// The length of the escape sequence, ESC [ or ESC O, then parameters,
// intermediates and a final byte, that p[0, n) begins with: 0 for none,
// corta where n cuts it short. A lone ESC at the end of what has come is a
// key of its own: a terminal writes a sequence whole.
inline std::size_t sequenza(const unsigned char* p, std::size_t n)
{
    if (n < 2 || p[0] != 0x1B || (p[1] != '[' && p[1] != 'O'))
        return 0;
    std::size_t i = 2;
    while (i < n && i < sequenza_massima && p[i] >= 0x30 && p[i] <= 0x3F)
        ++i;
    while (i < n && i < sequenza_massima && p[i] >= 0x20 && p[i] <= 0x2F)
        ++i;
    if (i == n)
        return n < sequenza_massima ? corta : 0;
    return p[i] >= 0x40 && p[i] <= 0x7E ? i + 1 : 0;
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

struct posto {
    std::size_t riga = 0;
    std::size_t colonna = 0;
};

// Where the cursor is once [da, a) is drawn from p on a screen of colonne
// columns, as libedit draws it: a tab to the next stop of 8, LF to the next
// row, and every other character as segno says, a wide one that the row
// cannot hold on the next row.
template <class C, class S>
posto disponi(const C* da, const C* a, std::size_t colonne, posto p, S segno_di)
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
        const segno s = segno_di(*da);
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
            if (dato < coda.size()) {
                c = coda[dato++];
                return 1;
            }
            if (inizio < fine && prossimo())
                continue;
            if (inizio == fine && finito)
                return 0;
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
    bool pronto()
    {
        if (dato < coda.size())
            return true;
        return inizio < fine ? prossimo() : finito;
    }

    // The next key as its bytes are, an escape sequence's ESC among them:
    // what Ctrl-V puts in the line.
    void tale() { come_sono = true; }

private:
    // Turns the next bytes into keys; false when more bytes must come first.
    bool prossimo()
    {
        coda.clear();
        dato = 0;
        const unsigned char* p = buf.data() + inizio;
        const std::size_t n = fine - inizio;
        if (!come_sono) {
            const std::size_t k = sequenza(p, n);
            if (k == corta && !finito)
                return false;
            if (k != corta && k != 0) {
                const std::string_view s(reinterpret_cast<const char*>(p), k);
                if (nostra(s))
                    coda = come_c1(s);
                else if (altri != nullptr && altri->legata(s))
                    coda.assign(p, p + k);
                else
                    coda = ignoto;
                inizio += k;
                return true;
            }
        }
        const letto l = cod->leggi(p, n, !finito);
        if (l.lungo == 0)
            return false;
        come_sono = false;
        if (l.c == 0) {
            coda = fuga;
        } else if (c1(l.c)) {
            for (std::size_t i = 0; i < l.lungo; ++i)
                coda += static_cast<char32_t>(fuga + p[i]);
        } else {
            coda = l.c;
        }
        inizio += l.lungo;
        return true;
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
    std::u32string coda;
    std::size_t dato = 0;
};

} // namespace tasto

#endif
