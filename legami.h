// The key table as the editor uses it: the program's own keys, then what a
// user's ~/.editrc and ~/.inputrc change of them, read from their text.
// Plain code; legami_linux.h reads the files.
#ifndef CONTIENE_LEGAMI_H
#define CONTIENE_LEGAMI_H

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decodifica.h"
#include "tavola.h"

namespace tasto {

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
                    t[{q, p.k}] = p.a;
    }

    // The keymap that a line begins in, and the one that vi's insert
    // commands go to.
    mappa partenza() const { return primo; }

    azione legata(mappa m, const chiave& k) const
    {
        // Alt with a capital letter is Alt with the small one where it is
        // not bound itself, as readline has it.
        auto i = t.find({m, k});
        if (i == t.end() && k.n == nome::carattere && k.mod != 0 && k.c >= 'A' && k.c <= 'Z')
            i = t.find({m, car(k.c | 0x20, k.mod)});
        if (i == t.end() && k.n == nome::carattere && k.mod == 0 && !controllo(k.c))
            i = t.find({m, car(ogni)});
        return i == t.end() ? azione::nessuna : i->second;
    }

    // A user's binding: none that submits or takes the line away is made or
    // undone.
    void lega(mappa m, const chiave& k, azione a)
    {
        if (di(a).g != genere::fisso && di(legata(m, k)).g != genere::fisso && k.c != ogni)
            t[{m, k}] = a;
    }

    // In the order of keymap and key.
    const std::map<std::pair<mappa, chiave>, azione>& tutti() const { return t; }

private:
    std::map<std::pair<mappa, chiave>, azione> t;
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

// The one key that bytes are, as the terminal's decoder reads them.
inline std::optional<chiave> chiave_di(std::string_view s, insieme set)
{
    decodifica d(set);
    std::vector<battuta> k;
    d.dai(s, k);
    d.scaduta(k);
    if (k.size() != 1 || k[0].n == nome::ignoto)
        return std::nullopt;
    return di(k[0]);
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
    mappa m = l.partenza();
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

// Each line of a file's text, its words.
template <class F> void per_riga(std::string_view testo, F f)
{
    while (!testo.empty()) {
        const std::size_t fino = std::min(testo.find('\n'), testo.size());
        std::string_view riga = testo.substr(0, fino);
        // A file written on Windows ends its lines with CR LF.
        if (riga.ends_with('\r'))
            riga.remove_suffix(1);
        f(parole_di(riga));
        testo.remove_prefix(std::min(fino + 1, testo.size()));
    }
}

inline void leggi_editrc(std::string_view testo, legami& l, insieme set)
{
    per_riga(testo, [&](std::vector<std::string> w) {
        if (!w.empty() && !w[0].starts_with('#'))
            leggi_riga(std::move(w), l, set);
    });
}

// Of an inputrc, `set editing-mode vi` or `emacs`, outside $if blocks, as
// readline reads it: without case, by the value's first letters (what
// follows them, a comment say, aside).
inline void leggi_inputrc(std::string_view testo, legami& l)
{
    unsigned dentro = 0;
    per_riga(testo, [&](std::vector<std::string> w) {
        for (std::string& p : w)
            for (char& c : p)
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
        if (!w.empty() && w[0] == "$if")
            ++dentro;
        else if (!w.empty() && w[0] == "$endif" && dentro > 0)
            --dentro;
        else if (dentro == 0 && w.size() >= 3 && w[0] == "set" && w[1] == "editing-mode"
            && (w[2].starts_with("vi") || w[2].starts_with("emacs")))
            l.scegli(w[2].starts_with("vi") ? mappa::vi_inserisci : mappa::emacs);
    });
}

} // namespace tasto

#endif
