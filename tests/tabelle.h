// The README's tables of keys and of functions, made from the program's
// table, so that the test can find them there as they are.
#ifndef CONTIENE_TEST_TABELLE_H
#define CONTIENE_TEST_TABELLE_H

#include <string>
#include <vector>

#include "legami.h"

namespace tabelle {

using namespace tasto;

inline std::string nome_di(const chiave& k)
{
    static constexpr const char* nomi[] = {"", "Up", "Down", "Right", "Left", "Home", "End",
        "Insert", "Delete", "PageUp", "PageDown", "F", "?"};
    std::string r;
    if ((k.mod & modificatore::ctrl) != 0)
        r += "Ctrl-";
    if ((k.mod & modificatore::alt) != 0)
        r += "Alt-";
    if ((k.mod & modificatore::maiuscolo) != 0)
        r += "Shift-";
    if (k.n != nome::carattere)
        return r + nomi[static_cast<unsigned>(k.n)]
            + (k.n == nome::funzione ? std::to_string(k.c) : "");
    const char32_t c = k.c;
    if (c == ogni)
        return "any other character";
    if (c == 0x7F || c == 0x08)
        return r + "Backspace";
    if (c == '\t' || c == '\r' || c == '\n' || c == 0x1B || c == ' ')
        return r
            + (c == '\t'        ? "Tab"
                    : c == '\r' ? "Enter"
                    : c == '\n' ? "Ctrl-J"
                    : c == ' '  ? "Space"
                                : "Esc");
    if (c < 0x20)
        return r + "Ctrl-" + static_cast<char>(c + 0x40);
    if (!r.empty())
        return r + static_cast<char>(c);
    return c == '|' ? "`\\|`" : std::string("`") + static_cast<char>(c) + "`";
}

// Keys that differ only by a digit in a row, three or more, as a range.
inline std::string elenco(const std::vector<chiave>& ks)
{
    std::vector<std::string> nomi;
    for (std::size_t i = 0; i < ks.size();) {
        std::size_t j = i;
        const auto cifra
            = [](const chiave& k) { return k.n == nome::carattere && k.c >= '0' && k.c <= '9'; };
        while (j + 1 < ks.size() && cifra(ks[i]) && cifra(ks[j + 1]) && ks[j + 1].mod == ks[j].mod
            && ks[j + 1].c == ks[j].c + 1)
            ++j;
        if (j - i >= 2) {
            nomi.push_back(nome_di(ks[i]) + " to " + nome_di(ks[j]));
            i = j + 1;
            continue;
        }
        const std::string n = nome_di(ks[i++]);
        if (std::find(nomi.begin(), nomi.end(), n) == nomi.end())
            nomi.push_back(n);
    }
    std::string r;
    for (const std::string& n : nomi)
        r += (r.empty() ? "" : ", ") + n;
    return r;
}

inline std::string tasti(mappa m)
{
    const legami t;
    std::string r = "| key | does |\n|-----|------|\n";
    for (const voce& v : voci) {
        std::vector<chiave> ks;
        for (const legame& x : t.tutti())
            if (x.m == m && x.a == v.a)
                ks.push_back(x.k);
        if (!ks.empty())
            r += "| " + elenco(ks) + " | " + v.fa + " |\n";
    }
    return r;
}

inline std::string funzioni()
{
    std::string r = "| function | does |\n|---|---|\n";
    for (const voce& v : voci)
        if (v.a != azione::nessuna)
            r += "| `" + std::string(v.nome) + "` | " + v.fa + " |\n";
    for (const alias& a : alias_di)
        r += "| `" + std::string(a.nome) + "` | as `" + std::string(di(a.a).nome) + "` |\n";
    return r;
}

} // namespace tabelle

#endif
