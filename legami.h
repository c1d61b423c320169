// The key table as the editor uses it: the program's own keys, then what a
// user's ~/.editrc and ~/.inputrc change of them, read from their text.
// Plain code; legami_linux.h reads the files.
#ifndef CONTIENE_LEGAMI_H
#define CONTIENE_LEGAMI_H

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavola.h"
#include "utf8.h"

namespace tasto {

struct legame {
    mappa m;
    chiave k;
    azione a;
};

class legami {
public:
    legami() { scegli(mappa::emacs); }

    // bind -e and bind -v: the program's own keys again, in that mode.
    void scegli(mappa m)
    {
        primo = m;
        t.clear();
        for (const predefinito& p : predefiniti)
            for (const mappa q : mappe)
                if ((p.in & (1U << static_cast<unsigned>(q))) != 0)
                    metti({q, p.k, p.a});
    }

    // The keymap that a line begins in, and the one that vi's insert
    // commands go to.
    mappa inizio() const { return primo; }

    azione cerca(mappa m, const chiave& k) const
    {
        if (const legame* x = trova(m, k))
            return x->a;
        if (k.n == nome::carattere && k.mod == 0 && !controllo(k.c))
            if (const legame* x = trova(m, car(ogni)))
                return x->a;
        return azione::nessuna;
    }

    // A user's binding: none that submits or takes the line away is made or
    // undone.
    void lega(mappa m, const chiave& k, azione a)
    {
        if (di(a).g != genere::fisso && di(cerca(m, k)).g != genere::fisso && k.c != ogni)
            metti({m, k, a});
    }

    // In the order of keymap and key.
    const std::vector<legame>& tutti() const { return t; }

private:
    static bool prima(const legame& x, const legame& y)
    {
        return x.m != y.m ? x.m < y.m : x.k < y.k;
    }

    const legame* trova(mappa m, const chiave& k) const
    {
        const legame cercato {m, k, azione::nessuna};
        const auto i = std::lower_bound(t.begin(), t.end(), cercato, prima);
        return i != t.end() && i->m == m && i->k == k ? &*i : nullptr;
    }

    void metti(const legame& x)
    {
        const auto i = std::lower_bound(t.begin(), t.end(), x, prima);
        if (i != t.end() && i->m == x.m && i->k == x.k)
            i->a = x.a;
        else
            t.insert(i, x);
    }

    std::vector<legame> t;
    mappa primo = mappa::emacs;
};

// An action by its name, libedit's among them.
inline azione azione_di(std::string_view nome)
{
    for (const voce& v : voci)
        if (v.nome == nome)
            return v.a;
    for (const alias& x : alias_di)
        if (x.nome == nome)
            return x.a;
    return azione::nessuna;
}

// A key as bind writes it: ^X, \e, \E, \t, \nnn, \\, \^ and M-x, to its bytes.
inline std::string byte_di(std::string_view p)
{
    std::string r;
    if (p.size() > 2 && p.starts_with("M-")) {
        r += '\x1b';
        p.remove_prefix(2);
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '^' && i + 1 < p.size()) {
            const char x = p[++i];
            r += x == '?' ? '\x7f' : static_cast<char>(x & 0x1F);
        } else if (c == '\\' && i + 1 < p.size()) {
            const char x = p[++i];
            constexpr std::string_view da = "eEnrtbafv";
            constexpr std::string_view a = "\x1b\x1b\n\r\t\b\a\f\v";
            if (const std::size_t k = da.find(x); k != std::string_view::npos) {
                r += a[k];
            } else if (x >= '0' && x <= '7') {
                unsigned v = 0;
                for (std::size_t n = 0; n < 3 && i < p.size() && p[i] >= '0' && p[i] <= '7'; ++n)
                    v = v * 8 + static_cast<unsigned>(p[i++] - '0');
                --i;
                r += static_cast<char>(v & 0xFF);
            } else {
                r += x;
            }
        } else {
            r += c;
        }
    }
    return r;
}

// The key that bytes are, where they are one character, or Alt and one.
inline std::optional<chiave> chiave_di(std::string_view s, insieme set)
{
    std::uint8_t mod = 0;
    if (s.size() > 1 && s[0] == '\x1b') {
        mod = modificatore::alt;
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    const auto* u = reinterpret_cast<const unsigned char*>(s.data());
    const utf::lettera x = set == insieme::un_byte
        ? utf::lettera {u[0], 1}
        : utf::prendi(u, s.size(), false, [](unsigned char b) { return fuga + b; });
    if (x.lunga != s.size())
        return std::nullopt;
    return car(x.c, mod);
}

// A line's words: blanks part them, quotes hold them together, and a
// backslash keeps the character after it for the key's reading.
inline std::vector<std::string> parole_di(std::string_view riga)
{
    std::vector<std::string> w;
    std::string cur;
    bool dentro = false;
    char virgolette = 0;
    for (std::size_t i = 0; i < riga.size(); ++i) {
        const char c = riga[i];
        if (virgolette == 0 && (c == ' ' || c == '\t')) {
            if (dentro)
                w.push_back(std::move(cur));
            cur.clear();
            dentro = false;
            continue;
        }
        dentro = true;
        if (c == '\\' && i + 1 < riga.size() && virgolette != '\'') {
            cur += c;
            cur += riga[++i];
        } else if (c == '"' || c == '\'') {
            if (virgolette == 0)
                virgolette = c;
            else if (virgolette == c)
                virgolette = 0;
            else
                cur += c;
        } else {
            cur += c;
        }
    }
    if (dentro)
        w.push_back(std::move(cur));
    return w;
}

// One line of an editrc: bind -e, bind -v and bind [-a] KEY FUNCTION where
// FUNCTION is in the table; every other line does nothing.
inline void leggi_riga(std::vector<std::string> w, legami& l, insieme set)
{
    if (!w.empty() && w[0].ends_with(':')) {
        if (w[0] != "contiene:")
            return;
        w.erase(w.begin());
    } else if (!w.empty() && w[0].starts_with("contiene:")) {
        w[0].erase(0, 9);
    }
    if (w.empty() || w[0] != "bind")
        return;
    w.erase(w.begin());
    if (w.size() == 1 && (w[0] == "-e" || w[0] == "-v")) {
        l.scegli(w[0] == "-e" ? mappa::emacs : mappa::vi_inserisci);
        return;
    }
    mappa m = l.inizio();
    if (!w.empty() && w[0] == "-a") {
        m = mappa::vi_comando;
        w.erase(w.begin());
    }
    if (w.size() != 2 || w[0].starts_with('-'))
        return;
    const std::optional<chiave> k = chiave_di(byte_di(w[0]), set);
    const azione a = azione_di(w[1]);
    if (k && a != azione::nessuna)
        l.lega(m, *k, a);
}

inline void leggi_editrc(std::string_view testo, legami& l, insieme set)
{
    while (!testo.empty()) {
        const std::size_t fine = std::min(testo.find('\n'), testo.size());
        std::string_view riga = testo.substr(0, fine);
        testo.remove_prefix(std::min(fine + 1, testo.size()));
        const std::size_t i = riga.find_first_not_of(" \t");
        if (i != std::string_view::npos && riga[i] != '#')
            leggi_riga(parole_di(riga.substr(i)), l, set);
    }
}

// Of an inputrc, `set editing-mode vi` or `emacs`, outside $if blocks.
inline void leggi_inputrc(std::string_view testo, legami& l)
{
    unsigned dentro = 0;
    while (!testo.empty()) {
        const std::size_t fine = std::min(testo.find('\n'), testo.size());
        const std::vector<std::string> w = parole_di(testo.substr(0, fine));
        testo.remove_prefix(std::min(fine + 1, testo.size()));
        if (w.empty())
            continue;
        if (w[0] == "$if")
            ++dentro;
        else if (w[0] == "$endif" && dentro > 0)
            --dentro;
        else if (dentro == 0 && w.size() == 3 && w[0] == "set" && w[1] == "editing-mode")
            if (w[2] == "vi" || w[2] == "emacs")
                l.scegli(w[2] == "vi" ? mappa::vi_inserisci : mappa::emacs);
    }
}

} // namespace tasto

#endif
