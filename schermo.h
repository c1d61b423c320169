// The line being edited, as a terminal shows it: the one redraw.
//
// A character takes the columns that wcwidth gives it in the locale (a
// combining mark none, a wide one two), a control is shown as ^X, and a
// byte that the set cannot read, or a character that the terminal would
// take for a control of its own, as \U+XXXX (a byte b as \U+DCbb, as the
// keys hold it). The line starts on the row below the question and wraps
// over as many rows as it needs; the position of every byte is worked out
// here, as the terminal places it, so that only what changed is drawn.
//
// Plain ECMA-48 (CR, CUU, CUD, CUF, CUB, ED, CUP): no terminfo. A terminal
// that TERM does not name as one of those, or no TERM at all, is driven with
// CR, BS and overwriting alone, on one row of unbounded width.
#ifndef CONTIENE_SCHERMO_H
#define CONTIENE_SCHERMO_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "tasto.h"
#include "utf8.h"

namespace tasto {

// How the cursor is moved: ECMA-48's sequences, or CR and BS alone.
enum class guida : std::uint8_t { ansi, semplice };

// Whether TERM names a terminal that takes ECMA-48's cursor sequences.
inline guida guida_di(const char* term)
{
    if (term == nullptr)
        return guida::semplice;
    const std::string_view t(term);
    static constexpr std::string_view note[] = {"xterm", "rxvt", "urxvt", "screen", "tmux", "vt1",
        "vt2", "vt3", "vt4", "linux", "ansi", "konsole", "gnome", "vte", "alacritty", "kitty",
        "foot", "st", "putty", "eterm", "Eterm", "mlterm", "wezterm", "contour", "iterm", "cygwin",
        "ms-terminal", "terminator", "xfce", "mintty", "rio", "ghostty"};
    for (const std::string_view n : note)
        if (t.substr(0, n.size()) == n
            && (t.size() == n.size() || n.size() >= 3 || t[n.size()] == '-'))
            return guida::ansi;
    return guida::semplice;
}

// The line's bytes, before the cursor and after it: one text.
struct testo {
    std::string_view a;
    std::string_view b;
    std::size_t size() const { return a.size() + b.size(); }
    unsigned char operator[](std::size_t i) const
    {
        return static_cast<unsigned char>(i < a.size() ? a[i] : b[i - a.size()]);
    }
};

// How a character is shown.
enum class forma : std::uint8_t { propria, controllo, codice };

struct segno {
    std::size_t lungo; // its bytes
    unsigned colonne;
    forma f;
    char32_t c;
};

// The character that begins at i.
inline segno segno_di(const testo& t, std::size_t i, insieme s)
{
    const unsigned char b = t[i];
    if (b >= 0x20 && b < 0x7F)
        return {1, 1, forma::propria, b};
    if (b < 0x20 || b == 0x7F)
        return {1, 2, forma::controllo, b};
    char32_t c = fuga + b;
    std::size_t lungo = 1;
    if (s == insieme::un_byte) {
        const wint_t w = btowc(b);
        if (w != WEOF)
            c = static_cast<char32_t>(w);
    } else {
        unsigned char q[4] {};
        const std::size_t n = std::min<std::size_t>(4, t.size() - i);
        for (std::size_t k = 0; k < n; ++k)
            q[k] = t[i + k];
        const utf::lettera l = utf::prendi(q, n, false, [](unsigned char x) { return fuga + x; });
        c = l.c;
        lungo = l.lunga;
    }
    const int w = c >= 0x80 && c < 0xA0 ? -1 : wcwidth(static_cast<wchar_t>(c));
    if (w < 0)
        return {lungo, c > 0xFFFFF ? 9U : c > 0xFFFF ? 8U : 7U, forma::codice, c};
    return {lungo, static_cast<unsigned>(w), forma::propria, c};
}

// Where a character lands: its row below the question's, and the column
// past it, which is the width itself once a row is full (the terminal then
// waits to wrap).
struct punto {
    std::size_t riga = 0;
    std::size_t colonna = 0;
};

class schermo {
public:
    schermo(insieme s, guida g)
        : set(s)
        , via(g)
    {
    }

    // How a new row is begun: LF where the terminal makes it CR LF itself.
    void nuova_riga(std::string_view s) { acapo = s; }
    void larghezza(std::size_t c) { colonne = via == guida::semplice ? senza_fine : c; }
    void domanda(std::string_view q) { chiesto.assign(q); }
    void campanello() { fuori += '\a'; }
    // What is to be written, which the terminal writes and empties.
    std::string& uscita() { return fuori; }

    // The line as it is now, with the cursor c, where nothing before byte
    // k has changed since it was last drawn: drawn from there on.
    void disegna(const testo& t, std::size_t k, std::size_t c)
    {
        k = std::min({k, t.size(), disegnati});
        if (k < disegnati || k < t.size()) {
            if (k < disegnati || !confine(t, k))
                k = dietro(t, k);
            vai(t, k, fine(t, k));
            if (k < disegnati && via == guida::ansi)
                fuori += "\x1b[J";
            scrivi_da(t, k);
        }
        vai(t, c, cella(t, c));
    }

    // Enter: the cursor past the line, on the row below it, where the next
    // question is written; the next line starts empty.
    void a_capo(const testo& t)
    {
        disegna(t, t.size(), t.size());
        if (via == guida::semplice || fine(t, t.size()).colonna != colonne)
            fuori += acapo;
        azzera();
    }

    // The screen cleared (Ctrl-L), the question and the line drawn again.
    void pulisci(const testo& t, std::size_t c)
    {
        fuori += via == guida::ansi ? "\x1b[H\x1b[2J" : acapo;
        da_capo(t, c);
    }

    // After fg: the question and the line drawn again from the cursor's row.
    void ripresa(const testo& t, std::size_t c)
    {
        fuori += via == guida::ansi ? "\r\x1b[J" : "\r";
        da_capo(t, c);
    }

    // After a resize to nuove columns, the cursor at c. The terminal has kept the rows as they
    // were or wrapped them anew: the cursor is as many rows below the
    // question's first as the more of the two gives. From there down the
    // screen is cleared, and the question and the line drawn again.
    void nuova_larghezza(const testo& t, std::size_t c, std::size_t nuove)
    {
        if (via == guida::semplice)
            return;
        const std::size_t vecchie = righe_domanda() + qui.riga;
        larghezza(nuove);
        azzera();
        const std::size_t dopo = righe_domanda() + cella(t, c).riga;
        fuori += '\r';
        su(std::max(vecchie, dopo));
        fuori += "\x1b[J";
        da_capo(t, c);
    }

private:
    static constexpr std::size_t senza_fine = static_cast<std::size_t>(-1) / 4;
    // A position kept every so many bytes, so that finding one costs no
    // more than the bytes since.
    static constexpr std::size_t passo = 4096;

    struct marca {
        std::size_t dove;
        punto p;
    };

    void azzera()
    {
        qui = {};
        da = 0;
        disegnati = 0;
        marche.assign(1, marca {0, {}});
    }

    void da_capo(const testo& t, std::size_t c)
    {
        const testo q {chiesto, {}};
        for (std::size_t i = 0; i < q.size();)
            i += metti(q, i).lungo;
        fuori += acapo;
        azzera();
        disegna(t, 0, c);
    }

    std::size_t righe_domanda() const
    {
        const testo q {chiesto, {}};
        punto p;
        for (std::size_t i = 0; i < q.size();) {
            const segno s = segno_di(q, i, set);
            p = avanza(p, s);
            i += s.lungo;
        }
        return p.riga + 1;
    }

    // p past a character s.
    punto avanza(punto p, const segno& s) const
    {
        if (s.f == forma::propria && s.colonne > 1) {
            if (p.colonna + s.colonne > colonne)
                p = {p.riga + 1, 0};
            p.colonna += s.colonne;
            return p;
        }
        // Shown as narrow characters, each wrapped on its own.
        const std::size_t k = p.colonna + s.colonne;
        if (k > colonne && s.colonne != 0) {
            p.riga += (k - 1) / colonne;
            p.colonna = (k - 1) % colonne + 1;
        } else {
            p.colonna = k;
        }
        return p;
    }

    // The position past the bytes before i, a character's start.
    punto fine(const testo& t, std::size_t i) const
    {
        auto m = std::upper_bound(marche.begin(), marche.end(), i,
            [](std::size_t x, const marca& y) { return x < y.dove; });
        --m;
        punto p = m->p;
        for (std::size_t j = m->dove; j < i;) {
            const segno s = segno_di(t, j, set);
            p = avanza(p, s);
            j += s.lungo;
        }
        return p;
    }

    // Where the cursor stands before the character at i: on the next row
    // where that one would not fit on this.
    punto cella(const testo& t, std::size_t i) const
    {
        punto p = fine(t, i);
        unsigned w = 1;
        if (i < t.size()) {
            const segno s = segno_di(t, i, set);
            if (s.f == forma::propria && s.colonne > 1)
                w = s.colonne;
        }
        if (p.colonna + w > colonne)
            p = {p.riga + 1, 0};
        return p;
    }

    // Whether k begins a character that may be drawn on its own: the one
    // before it ends there and the one at it is no combining mark.
    bool confine(const testo& t, std::size_t k) const
    {
        if (k > 0 && k - prima(t, k) != segno_di(t, prima(t, k), set).lungo)
            return false;
        return k == t.size() || segno_di(t, k, set).colonne != 0;
    }

    // The nearest byte before k that begins a character: one that continues
    // none, within the three before the last, else the last itself.
    std::size_t capo(const testo& t, std::size_t k) const
    {
        for (std::size_t i = k; set == insieme::utf8 && i-- > 0 && k - i <= 4;)
            if ((t[i] & 0xC0) != 0x80)
                return i;
        return k - 1;
    }

    // The start of the character that byte k - 1 belongs to.
    std::size_t prima(const testo& t, std::size_t k) const
    {
        const std::size_t i = capo(t, k);
        return i + segno_di(t, i, set).lungo >= k ? i : k - 1;
    }

    // Where a redraw for a change at k starts: at the character before it,
    // which the change may join to what follows or break (UTF-8 cut short
    // or mended), from the byte that begins it as it was drawn and as it is
    // now, and there back to a character that takes a column, the letter
    // that a mark put in or taken out is drawn on.
    std::size_t dietro(const testo& t, std::size_t k) const
    {
        if (k == 0)
            return 0;
        k = capo(t, k);
        while (k > 0) {
            k = prima(t, k);
            if (segno_di(t, k, set).colonne != 0)
                break;
        }
        return k;
    }

    // Appends character i as it is shown; gives it.
    segno metti(const testo& t, std::size_t i)
    {
        const segno s = segno_di(t, i, set);
        switch (s.f) {
        case forma::propria:
            for (std::size_t j = 0; j < s.lungo; ++j)
                fuori += static_cast<char>(t[i + j]);
            break;
        case forma::controllo:
            fuori += '^';
            fuori += static_cast<char>(s.c ^ 0x40);
            break;
        case forma::codice: {
            static constexpr char cifre[] = "0123456789ABCDEF";
            fuori += "\\U+";
            for (int sh = static_cast<int>(s.colonne - 3) * 4 - 4; sh >= 0; sh -= 4)
                fuori += cifre[(s.c >> sh) & 0xF];
            break;
        }
        }
        return s;
    }

    // Bytes k to the end drawn from the cursor, which stands at k.
    void scrivi_da(const testo& t, std::size_t k)
    {
        const punto vecchia = fine_disegno;
        while (marche.back().dove > k)
            marche.pop_back();
        punto p = qui;
        std::size_t i = k;
        while (i < t.size()) {
            if (i >= marche.back().dove + passo)
                marche.push_back({i, p});
            const segno s = metti(t, i);
            p = avanza(p, s);
            i += s.lungo;
        }
        if (via == guida::ansi && p.colonna == colonne) {
            // The terminal waits to wrap: the cursor is put on the next
            // row, which the line then holds.
            fuori += acapo;
            p = {p.riga + 1, 0};
        } else if (via == guida::semplice && vecchia.colonna > p.colonna) {
            const std::size_t n = vecchia.colonna - p.colonna;
            fuori.append(n, ' ');
            fuori.append(n, '\b');
        }
        qui = p;
        da = t.size();
        disegnati = t.size();
        fine_disegno = p;
    }

    // The cursor to p, the position of byte i; where the terminal waits to
    // wrap, p is on the next row already.
    void vai(const testo& t, std::size_t i, punto p)
    {
        if (p.colonna >= colonne)
            p = {p.riga + 1, 0};
        if (via == guida::semplice) {
            if (p.colonna < qui.colonna)
                fuori.append(qui.colonna - p.colonna, '\b');
            for (std::size_t j = da; j < i;)
                j += metti(t, j).lungo;
        } else {
            su(qui.riga > p.riga ? qui.riga - p.riga : 0);
            if (p.riga > qui.riga)
                sequenza(p.riga - qui.riga, 'B');
            if (p.colonna != qui.colonna || qui.colonna >= colonne) {
                fuori += '\r';
                if (p.colonna != 0)
                    sequenza(p.colonna, 'C');
            }
        }
        qui = p;
        da = i;
    }

    void su(std::size_t n)
    {
        if (n != 0)
            sequenza(n, 'A');
    }

    void sequenza(std::size_t n, char f)
    {
        fuori += "\x1b[";
        if (n != 1)
            fuori += std::to_string(n);
        fuori += f;
    }

    insieme set;
    guida via;
    std::size_t colonne = 80;
    std::string chiesto;
    std::string fuori;
    std::string_view acapo = "\r\n";
    // The cursor, and the byte that it stands at.
    punto qui;
    std::size_t da = 0;
    // The bytes drawn, and the position past them.
    std::size_t disegnati = 0;
    punto fine_disegno;
    std::vector<marca> marche {marca {0, {}}};
};

} // namespace tasto

#endif
