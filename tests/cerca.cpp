// The search against std::string_view::find: every text and word up to a
// few bytes over small alphabets, then periodic and nearly periodic words
// in texts built from them.
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cerca.h"

namespace {

long long confronti = 0;

std::string mostra(std::string_view s)
{
    static const char cifre[] = "0123456789abcdef";
    std::string r;
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            r += c;
        } else {
            r += "\\x";
            r += cifre[u >> 4];
            r += cifre[u & 15];
        }
    }
    return r;
}

void confronta(std::string_view testo, std::string_view parola)
{
    ++confronti;
    const std::size_t voluto = testo.find(parola);
    const std::size_t avuto = cerca(testo, parola);
    if (avuto == voluto)
        return;
    const auto posizione = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
    std::cerr << "text \"" << mostra(testo) << "\", word \"" << mostra(parola) << "\": got "
              << posizione(avuto) << ", want " << posizione(voluto) << '\n';
    std::exit(1);
}

// Every string of length 0 to massimo over alfabeto.
std::vector<std::string> tutte(std::string_view alfabeto, std::size_t massimo)
{
    std::vector<std::string> r {""};
    std::vector<std::string> ultime {""};
    for (std::size_t n = 1; n <= massimo; ++n) {
        std::vector<std::string> nuove;
        for (const auto& s : ultime)
            for (const char c : alfabeto)
                nuove.push_back(s + c);
        r.insert(r.end(), nuove.begin(), nuove.end());
        ultime = std::move(nuove);
    }
    return r;
}

void esaustivo(std::string_view alfabeto, std::size_t lunghezza_testo, std::size_t lunghezza_parola)
{
    const auto testi = tutte(alfabeto, lunghezza_testo);
    const auto parole = tutte(alfabeto, lunghezza_parola);
    for (const auto& t : testi)
        for (const auto& p : parole)
            confronta(t, p);
}

std::string ripeti(std::string_view s, std::size_t volte)
{
    std::string r;
    for (std::size_t i = 0; i < volte; ++i)
        r += s;
    return r;
}

// Words whose periods make the search work hardest, at several lengths.
std::vector<std::string> parole_periodiche()
{
    std::vector<std::string> r;
    for (const std::size_t k : {1U, 2U, 3U, 5U, 8U, 13U, 31U, 64U}) {
        r.push_back(ripeti("a", k));
        r.push_back(ripeti("a", k) + "b");
        r.push_back("b" + ripeti("a", k));
        r.push_back(ripeti("ab", k));
        r.push_back(ripeti("ab", k) + "a");
        r.push_back(ripeti("ab", k) + "b");
        r.push_back(ripeti("aab", k));
        r.push_back(ripeti("aab", k) + "aa");
        r.push_back(ripeti("aab", k) + "ab");
        r.push_back(ripeti("abc", k) + "ab");
        r.push_back(ripeti("a", k) + "b" + ripeti("a", k));
        r.push_back(ripeti("ba", k) + ripeti("a", k));
        r.push_back(ripeti("\xff\x01", k) + "\xff");
    }
    return r;
}

// Texts made of the word's own pieces, so that matches nearly happen
// everywhere: repetitions, with every byte in turn replaced.
void periodici()
{
    const std::string varianti = "abc\xff\x01";
    for (const auto& p : parole_periodiche()) {
        const std::string base = ripeti(p, 3) + p.substr(0, p.size() / 2);
        for (std::size_t n = 0; n <= base.size(); ++n)
            confronta(std::string_view(base).substr(0, n), p);
        for (std::size_t i = 0; i < base.size(); ++i) {
            for (const char c : varianti) {
                if (c == base[i])
                    continue;
                std::string t = base;
                t[i] = c;
                confronta(t, p);
                confronta(std::string_view(t).substr(i / 2), p);
            }
        }
    }
}

} // namespace

int main()
{
    esaustivo("abc", 9, 6);
    esaustivo(std::string_view("\0\x80\xff", 3), 7, 4);
    periodici();
    std::cout << confronti << " searches agree with std::string_view::find\n";
    return 0;
}
