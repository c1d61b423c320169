// The README's tables of keys and of functions, made from the program's
// table, so that the test can find them there as they are.
#ifndef CONTIENE_TEST_TABELLE_H
#define CONTIENE_TEST_TABELLE_H

#include <string>
#include <vector>

#include "legami.h"

namespace tabelle {

using namespace tasto;

// The order of the tests matters: a character with a name of its own is caught before the control
// range, so Tab is not shown as Ctrl-I.
inline std::string nome_carattere(char32_t c, bool alt)
{
    if (c == ogni)
        return "any other character";
    // Matched to loro by position, so the two change together; both 0x7F and 0x08 read Backspace.
    constexpr std::string_view nomi[]
        = {"Tab", "Enter", "Ctrl-J", "Space", "Esc", "Backspace", "Backspace"};
    constexpr std::u32string_view loro = U"\t\r\n \x1b\x7f\b";
    if (const std::size_t i = loro.find(c); i != std::u32string_view::npos)
        return std::string(nomi[i]);
    // Adding 0x40 gives the letter typed with Ctrl: 0x01 becomes Ctrl-A.
    if (c < 0x20)
        return std::string("Ctrl-") + static_cast<char>(c + 0x40);
    if (alt)
        return std::string(1, static_cast<char>(c));
    // A bare | would end the table's cell, so it is escaped.
    return c == '|' ? "`\\|`" : std::string("`") + static_cast<char>(c) + "`";
}

inline std::string nome_di(const chiave& k)
{
    std::string r;
    if ((k.mod & modificatore::ctrl) != 0)
        r += "Ctrl-";
    if ((k.mod & modificatore::alt) != 0)
        r += "Alt-";
    if ((k.mod & modificatore::maiuscolo) != 0)
        r += "Shift-";
    if (k.n == nome::carattere)
        return r + nome_carattere(k.c, k.mod != 0);
    // Indexed by the value of k.n, so the order here must follow the enumerators of nome; for a
    // function key k.c holds its number, and 5 gives F5.
    static constexpr const char* nomi[] = {"", "Up", "Down", "Right", "Left", "Home", "End",
        "Insert", "Delete", "PageUp", "PageDown", "F", "?"};
    return r + nomi[static_cast<unsigned>(k.n)]
        + (k.n == nome::funzione ? std::to_string(k.c) : "");
}

// Keys that differ only by a digit in a row, three or more, as a range.
inline std::string elenco(const std::vector<chiave>& ks)
{
    std::vector<std::string> nomi;
    for (std::size_t i = 0; i < ks.size();) {
        std::size_t j = i;
        const auto cifra
            = [](const chiave& k) { return k.n == nome::carattere && k.c >= '0' && k.c <= '9'; };
        // Only neighbours in ks with the same modifiers join a run, so the result depends on the
        // order of the keys given.
        while (j + 1 < ks.size() && cifra(ks[i]) && cifra(ks[j + 1]) && ks[j + 1].mod == ks[j].mod
            && ks[j + 1].c == ks[j].c + 1)
            ++j;
        // A difference of 2 is three keys: 1, 2, 3 become "`1` to `3`", while 1, 2 are listed
        // singly.
        if (j - i >= 2) {
            nomi.push_back(nome_di(ks[i]) + " to " + nome_di(ks[j]));
            i = j + 1;
            continue;
        }
        const std::string n = nome_di(ks[i++]);
        // Different keys can share a name, as the two Backspaces do, and it is listed once.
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
    // Rows follow the order of voci, and keys within a row that of tutti().
    for (const voce& v : voci) {
        std::vector<chiave> ks;
        for (const auto& [k, a] : t.tutti())
            if (k.first == m && a == v.a)
                ks.push_back(k.second);
        // A function with no key in this map gets no row.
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
    // Aliases come after all the functions, each pointing to the main name that di finds.
    for (const alias& a : alias_di)
        r += "| `" + std::string(a.nome) + "` | as `" + std::string(di(a.a).nome) + "` |\n";
    return r;
}

} // namespace tabelle

#endif
