// The search alone against glibc's memmem and, where it is linked in, the
// memchr crate's memmem, in one process, by turns, on texts of many kinds;
// or one kind written out as the program's input.
//
//   ricerca [--mib N] [--runs N] [--via NAME] [KIND...]   the table
//   ricerca --write KIND FILE [--mib N]                    text, LF, word, LF
//   ricerca --kinds                                        the kinds' names
//
// Each kind's word is absent from its text, so every search reads it all,
// but for the study kinds, whose word begins the text. Built with
// -DCONTIENE_MEMCHR and bench/memchr's library, the table has a column for
// the crate.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cerca.h"

namespace {

struct ingresso {
    std::string testo;
    std::string parola;
};

std::string ripeti(const std::string& u, std::size_t n)
{
    std::string r;
    r.reserve(n + u.size());
    while (r.size() < n)
        r += u;
    r.resize(n);
    return r;
}

std::string a_caso(const std::string& alfabeto, std::size_t n, std::mt19937_64& g)
{
    std::string r(n, ' ');
    for (char& c : r)
        c = alfabeto[g() % alfabeto.size()];
    return r;
}

// The machine's licence texts, repeated.
std::string licenze(std::size_t n)
{
    const char* nomi[] = {"Apache-2.0", "Artistic", "BSD", "GPL-2", "GPL-3", "LGPL-2.1", "LGPL-3",
        "MPL-1.1", "MPL-2.0", "GFDL-1.3"};
    std::string tutto;
    for (const char* nome : nomi) {
        std::ifstream f(std::string("/usr/share/common-licenses/") + nome, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        tutto += s.str();
    }
    if (tutto.empty()) {
        std::cerr << "ricerca: no licence texts in /usr/share/common-licenses\n";
        std::exit(2);
    }
    // One text per line, as the program reads it.
    std::replace(tutto.begin(), tutto.end(), '\n', ' ');
    return ripeti(tutto, n);
}

std::string tutti_i_byte()
{
    std::string r;
    for (int c = 0; c < 256; ++c)
        if (c != '\n')
            r += static_cast<char>(c);
    return r;
}

// Copies of p, one every passo bytes, each with one byte changed at random,
// the bytes between them random letters.
std::string copie(const std::string& p, std::size_t passo, std::size_t n, std::mt19937_64& g)
{
    std::string r;
    r.reserve(n + passo);
    while (r.size() < n) {
        std::string c = p;
        char& b = c[g() % c.size()];
        b = b == '#' ? '%' : '#';
        r += c;
        r += a_caso("abcdefghijklmnopqrstuvwxyz ", passo - p.size(), g);
    }
    r.resize(n);
    return r;
}

// t with the last byte of each occurrence of p made c, which makes no new
// one before it.
std::string senza(std::string t, const std::string& p, char c)
{
    for (std::size_t i = 0; i + p.size() <= t.size(); ++i)
        if (t.compare(i, p.size(), p) == 0)
            t[i + p.size() - 1] = c;
    return t;
}

// Random letters that begin with the word.
ingresso all_inizio(std::size_t n, std::size_t m, std::mt19937_64& g)
{
    std::string t = a_caso("abcdefghijklmnopqrstuvwxyz ", n, g);
    return ingresso {t, t.substr(0, std::min(m, n))};
}

// Sentences of ordinary Italian words, none of them the word.
std::string frasi(std::size_t n, std::mt19937_64& g)
{
    const char* parole[] = {"la", "il", "un", "una", "casa", "cane", "gatto", "rosso", "verde",
        "mare", "sole", "luna", "notte", "giorno", "strada", "citta", "libro", "tavolo", "sedia",
        "finestra", "porta", "acqua", "fuoco", "terra", "vento", "albero", "fiore", "pane", "vino",
        "amico", "tempo"};
    std::string r;
    r.reserve(n + 16);
    while (r.size() < n) {
        r += parole[g() % (sizeof parole / sizeof parole[0])];
        r += ' ';
    }
    r.resize(n);
    return r;
}

// t with the first word of k common letters that it lacks, in a fixed
// order, so that every machine with the same licences takes the same.
ingresso assente(std::string t, std::size_t k)
{
    const std::string comuni = "etaoinsrhldcu";
    std::vector<std::size_t> cifre(k, 0);
    for (;;) {
        std::string p;
        for (const std::size_t c : cifre)
            p += comuni[c];
        if (t.find(p) == std::string::npos)
            return ingresso {std::move(t), p};
        std::size_t q = k;
        while (q > 0 && ++cifre[q - 1] == comuni.size())
            cifre[--q] = 0;
        if (q == 0) {
            std::cerr << "ricerca: the licences hold every word of " << k << " common letters\n";
            std::exit(2);
        }
    }
}

// 64 KiB of a unit of common letters, then t; the word is the unit
// repeated to m bytes with its middle letter changed to another common one.
ingresso apertura(std::string t, std::size_t m)
{
    const std::string unita = "and the licensor ";
    std::string p = ripeti(unita, m);
    p[m / 2] = p[m / 2] == 'e' ? 'a' : 'e';
    t.replace(0, 1 << 16, ripeti(unita, 1 << 16));
    return ingresso {t, p};
}

// Three stretches over and over, each made against one of the search's
// ways: 4 KiB of near copies of the word, where the filter and the skips
// stop at every copy; 4 KiB where the filter's two bytes come d apart as
// in the word, d of one then d of the other, so that it lets every other
// window through, while memmem, which finds none of their pairs in the
// word, skips; then 8 KiB of random letters, where every way is fast.
ingresso tre_tratti(std::size_t n, std::mt19937_64& g)
{
    const std::string lettere = "abcdefghijklmnopqrstuvwxyz";
    const std::string p = a_caso(lettere, 40, g);
    const auto* x = reinterpret_cast<const unsigned char*>(p.data());
    cerca_dettagli::posti posti;
    cerca_dettagli::trova_posti(posti, x, p.size());
    const cerca_dettagli::filtro f = cerca_dettagli::coppia(x, p.size(), posti);
    const std::size_t primo = std::min(f.o[0], f.o[1]);
    const std::size_t d = std::max(f.o[0], f.o[1]) - primo;
    const auto a = static_cast<char>(x[primo]);
    const auto b = static_cast<char>(x[primo + d]);
    std::string t;
    t.reserve(n + 16384);
    while (t.size() < n) {
        t += copie(p, 40, 4096, g);
        for (std::size_t i = 0; i < 4096; ++i)
            t += (i / d) % 2 == 0 ? a : b;
        t += a_caso(lettere, 8192, g);
    }
    t.resize(n);
    return ingresso {senza(t, p, '#'), p};
}

// Random letters but where the skips probe: there, q letters that the word
// lacks but that share the skips' hash slot with q letters the word has
// near its end, so that every probe moves on a few bytes; memmem, which
// hashes otherwise, moves on the word's length.
ingresso in_collisione(std::size_t n, std::mt19937_64& g)
{
    using namespace cerca_dettagli;
    const std::string lettere = "abcdefghijklmnopqrstuvwxyz";
    const std::string p = a_caso(lettere, 40, g);
    const auto* x = reinterpret_cast<const unsigned char*>(p.data());
    const std::size_t m = p.size();
    posti posti;
    trova_posti(posti, x, m);
    static salti s;
    prepara(s, x, m, posti);
    const unsigned q = s.q;
    // q-grams the word lacks whose slot moves the skips on by q to 2 q.
    std::vector<std::string> colpi;
    for (int k = 0; k < 2000000 && colpi.size() < 64; ++k) {
        std::string c = a_caso(lettere, q, g);
        std::string w = std::string(8 - q, ' ') + c;
        const std::size_t d
            = s.di[chiave_testo(reinterpret_cast<const unsigned char*>(w.data()) + 8, q)];
        if (d >= q && d <= 2 * q && p.find(c) == std::string::npos)
            colpi.push_back(c);
    }
    std::string t = a_caso(lettere, n, g);
    if (colpi.empty())
        return ingresso {t, p};
    // Where the skips would probe, window by window.
    for (std::size_t j = 0; j + m <= n;) {
        const std::string& c = colpi[g() % colpi.size()];
        t.replace(j + m - q, q, c);
        std::string w = std::string(8 - q, ' ') + c;
        j += s.di[chiave_testo(reinterpret_cast<const unsigned char*>(w.data()) + 8, q)];
    }
    return ingresso {senza(t, p, '#'), p};
}

// name, maker of a text of n bytes and its word. The words of the periodic
// kinds are made to defeat a filter of two of the word's bytes.
using fabbrica = std::function<ingresso(std::size_t, std::mt19937_64&)>;
const std::vector<std::pair<std::string, fabbrica>> tipi = {
    {"benign",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {frasi(n, g), "ornitorinco"};
        }},
    {"letters",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {a_caso("abcdefghijklmnopqrstuvwxyz ", n, g), a_caso("jkqwxyz", 12, g)};
        }},
    {"natural",
        [](std::size_t n, std::mt19937_64&) {
            return ingresso {licenze(n), "the licensor shall indemnify every other recipient"};
        }},
    {"one letter",
        [](std::size_t n, std::mt19937_64&) {
            return ingresso {licenze(n), std::string(40, 'e')};
        }},
    {"bytes",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string b = tutti_i_byte();
            return ingresso {a_caso(b, n, g), a_caso(b, 40, g)};
        }},
    {"a/b",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {a_caso("ab", n, g), a_caso("ab", 40, g)};
        }},
    {"DNA",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {a_caso("ACGT", n, g), a_caso("ACGT", 40, g)};
        }},
    {"protein",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = "ACDEFGHIKLMNPQRSTVWY";
            return ingresso {a_caso(p, n, g), a_caso(p, 40, g)};
        }},
    {"thrash",
        [](std::size_t n, std::mt19937_64&) {
            return ingresso {ripeti("ba", n), "bb" + std::string(996, 'a') + "ba"};
        }},
    {"mixed",
        [](std::size_t n, std::mt19937_64&) {
            const std::size_t r = 333;
            return ingresso {
                ripeti(ripeti("bab", 3 * (r - 1)) + "bb", n), ripeti("bab", 3 * r) + "b"};
        }},
    {"pair passes",
        [](std::size_t n, std::mt19937_64&) {
            return ingresso {std::string(n, 'z'), std::string(999, 'z') + "e"};
        }},
    {"every window",
        [](std::size_t n, std::mt19937_64&) {
            return ingresso {
                std::string(n, 'a'), std::string(n / 4, 'a') + "b" + std::string(n / 4 - 2, 'a')};
        }},
    {"adversarial",
        [](std::size_t n, std::mt19937_64&) {
            return ingresso {std::string(n, 'a'), std::string(n / 2 - 1, 'a') + "b"};
        }},
    // Texts that open otherwise than they go on: a filter that stops paying
    // at the start must be tried again later.
    {"banner",
        [](std::size_t n, std::mt19937_64&) {
            const std::string titolo = " the licence of contiene ";
            const std::string riga((56 - titolo.size()) / 2, '=');
            std::string t = std::string(4096, '=') + licenze(n);
            t.resize(n);
            return ingresso {t, riga + titolo + riga + (titolo.size() % 2 == 0 ? "" : "=")};
        }},
    // The licences with a line of 1 KiB of '=' every 32 KiB, and a word of
    // 300 bytes, a title framed in '=': a filter of the word's rarest bytes
    // tests '=' alone, which every window of such a line passes.
    {"= lines",
        [](std::size_t n, std::mt19937_64&) {
            std::string t = licenze(n);
            t.resize(n);
            for (std::size_t i = 0; i + 1024 <= n; i += 32 * 1024)
                std::fill_n(t.begin() + static_cast<std::ptrdiff_t>(i), 1024, '=');
            const std::string titolo = " the licence of contiene ";
            std::string p = std::string(140, '=') + titolo;
            return ingresso {t, p + std::string(300 - p.size(), '=')};
        }},
    // 64 KiB of "abcd", which the filter cannot pass over for a word of
    // abcd with one byte changed, then random letters, where it can.
    {"abcd, then",
        [](std::size_t n, std::mt19937_64& g) {
            std::string t = ripeti("abcd", 1 << 16) + a_caso("abcdefghijklmnopqrstuvwxyz", n, g);
            t.resize(n);
            std::string p = ripeti("abcd", 40);
            p[22] = 'a';
            return ingresso {t, p};
        }},
    // Near misses: copies of the word with one byte changed.
    {"near DNA",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = a_caso("ACGT", 32, g);
            return ingresso {copie(p, 32, n, g), p};
        }},
    {"near 31",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = a_caso("abcdefghijklmnopqrstuvwxyz ", 31, g);
            return ingresso {copie(p, 40, n, g), p};
        }},
    {"near 255",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = a_caso("abcdefghijklmnopqrstuvwxyz ", 255, g);
            return ingresso {copie(p, 300, n, g), p};
        }},
    // Short words of the text's own letters, taken out of it.
    {"3 of ab",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {senza(a_caso("ab", n, g), "aaa", 'b'), "aaa"};
        }},
    {"3 of abc",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {senza(a_caso("abc", n, g), "abc", 'a'), "abc"};
        }},
    {"3 of ACGT",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {senza(a_caso("ACGT", n, g), "ACG", 'T'), "ACG"};
        }},
    // memmem skips by the window's last byte, here 2,048 bytes a probe.
    {"4 KiB on a",
        [](std::size_t n, std::mt19937_64&) {
            return ingresso {std::string(n, 'a'), std::string(2048, 'a') + std::string(2048, 'b')};
        }},
    {"half DNA",
        [](std::size_t n, std::mt19937_64& g) {
            return ingresso {a_caso("ACGT", n, g), a_caso("ACGT", n / 2, g)};
        }},
    // Ordinary words where two rare bytes and a compare do well.
    {"letters 16",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string l = "abcdefghijklmnopqrstuvwxyz";
            return ingresso {a_caso(l, n, g), a_caso(l, 16, g)};
        }},
    {"protein 16",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = "ACDEFGHIKLMNPQRSTVWY";
            return ingresso {a_caso(p, n, g), a_caso(p, 16, g)};
        }},
    {"English 3", [](std::size_t n, std::mt19937_64&) { return assente(licenze(n), 3); }},
    {"English 4", [](std::size_t n, std::mt19937_64&) { return assente(licenze(n), 4); }},
    // A long word of a unit of common letters with one of them changed, after
    // 64 KiB of the unit and then the licences.
    {"opening 255", [](std::size_t n, std::mt19937_64&) { return apertura(licenze(n), 255); }},
    {"opening 4 KiB", [](std::size_t n, std::mt19937_64&) { return apertura(licenze(n), 4096); }},
    // 4 KiB of one byte, then another byte alone.
    {"= then a",
        [](std::size_t n, std::mt19937_64&) {
            std::string t(n, 'a');
            std::fill_n(t.begin(), 4096, '=');
            return ingresso {t, std::string(28, 'a') + std::string(28, '=')};
        }},
    {"near 40",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = a_caso("abcdefghijklmnopqrstuvwxyz ", 40, g);
            return ingresso {copie(p, 40, n, g), p};
        }},
    {"near DNA 64",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = a_caso("ACGT", 64, g);
            return ingresso {copie(p, 64, n, g), p};
        }},
    {"3 stretches", tre_tratti},
    {"collide 40", in_collisione},
    // Short words over two letters, taken out of the text.
    {"6 of 01",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = a_caso("01", 6, g);
            return ingresso {senza(a_caso("01", n, g), p, p.back() == '0' ? '1' : '0'), p};
        }},
    {"7 of 01",
        [](std::size_t n, std::mt19937_64& g) {
            const std::string p = a_caso("01", 7, g);
            return ingresso {senza(a_caso("01", n, g), p, p.back() == '0' ? '1' : '0'), p};
        }},
    // The word found at 0: what studying a long word costs.
    {"study 1 KiB", [](std::size_t n, std::mt19937_64& g) { return all_inizio(n, 1 << 10, g); }},
    {"study 64 KiB", [](std::size_t n, std::mt19937_64& g) { return all_inizio(n, 1 << 16, g); }},
    {"study 8 MiB", [](std::size_t n, std::mt19937_64& g) { return all_inizio(n, 8 << 20, g); }},
};

// Of these kinds the word is in the text.
bool trovata(const std::string& nome)
{
    return nome.rfind("study", 0) == 0;
}

ingresso fai(const std::string& nome, std::size_t n)
{
    for (const auto& [tipo, f] : tipi) {
        if (tipo == nome) {
            std::mt19937_64 g(n);
            ingresso i = f(n, g);
            if (!trovata(nome)
                && memmem(i.testo.data(), i.testo.size(), i.parola.data(), i.parola.size())
                    != nullptr) {
                std::cerr << "ricerca: the word of " << nome << " is in its text\n";
                std::exit(2);
            }
            return i;
        }
    }
    std::cerr << "ricerca: no kind " << nome << '\n';
    std::exit(2);
}

via via_di(const std::string& nome)
{
    const std::pair<const char*, via> vie[] = {{"auto", via::automatica}, {"none", via::nessuna},
        {"eight", via::otto}, {"sse2", via::sse2}, {"avx2", via::avx2}};
    for (const auto& [n, v] : vie)
        if (nome == n)
            return v;
    std::cerr << "ricerca: no way " << nome << '\n';
    std::exit(2);
}

double secondi(const std::function<std::size_t()>& cerca_una, std::size_t& esito)
{
    const auto da = std::chrono::steady_clock::now();
    esito = cerca_una();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

// Of the ratios of searches run side by side: the machine's pace changes
// more from one second to the next than between them.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t k = v.size() / 2;
    return v.size() % 2 != 0 ? v[k] : (v[k - 1] + v[k]) / 2;
}

} // namespace

#ifdef CONTIENE_MEMCHR
extern "C" std::ptrdiff_t memchr_memmem(
    const char* testo, std::size_t n, const char* parola, std::size_t m);
constexpr bool con_memchr = true;
#else
constexpr bool con_memchr = false;
std::ptrdiff_t memchr_memmem(const char*, std::size_t, const char*, std::size_t)
{
    return -1;
}
#endif

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t mib = 16;
    int giri = 9;
    via v = via::automatica;
    std::string scrivi;
    std::vector<std::string> scelti;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mib" && i + 1 < args.size())
            mib = std::stoul(args[++i]);
        else if (args[i] == "--runs" && i + 1 < args.size())
            giri = std::stoi(args[++i]);
        else if (args[i] == "--via" && i + 1 < args.size())
            v = via_di(args[++i]);
        else if (args[i] == "--write" && i + 2 < args.size())
            scrivi = args[++i], scelti = {args[++i]};
        else
            scelti.push_back(args[i]);
    }
    if (std::find(args.begin(), args.end(), "--kinds") != args.end()) {
        for (const auto& t : tipi)
            std::cout << t.first << '\n';
        return 0;
    }
    const std::size_t n = mib << 20;
    if (!scrivi.empty()) {
        const ingresso i = fai(scrivi, n);
        std::ofstream f(scelti[0], std::ios::binary);
        f << i.testo << '\n' << i.parola << '\n';
        return f.good() ? 0 : 1;
    }
    if (scelti.empty())
        for (const auto& t : tipi)
            scelti.push_back(t.first);

    std::printf("search alone, ns per byte of a %zu MiB text, best of %d, by turns; the ratio is"
                " the median of the ratios within a round\n",
        mib, giri);
    std::vector<std::string> colonne {"cerca", "memmem"};
    if (con_memchr)
        colonne.emplace_back("memchr");
    std::printf("| %-13s |", "text");
    for (const std::string& c : colonne)
        std::printf(" %-8s |", c.c_str());
    for (std::size_t c = 1; c < colonne.size(); ++c)
        std::printf(" cerca / %-7s |", colonne[c].c_str());
    std::printf("\n|---------------|");
    for (std::size_t c = 0; c < colonne.size(); ++c)
        std::printf("----------|");
    for (std::size_t c = 1; c < colonne.size(); ++c)
        std::printf("-----------------|");
    std::printf("\n");
    for (const std::string& nome : scelti) {
        const ingresso i = fai(nome, n);
        const std::string_view t = i.testo;
        const std::string_view p = i.parola;
        const std::vector<std::function<std::size_t()>> ricerche = {
            [&] { return cerca(t, p, v); },
            [&] {
                const void* q = memmem(t.data(), t.size(), p.data(), p.size());
                return q == nullptr
                    ? std::string_view::npos
                    : static_cast<std::size_t>(static_cast<const char*>(q) - t.data());
            },
            [&] {
                const std::ptrdiff_t q = memchr_memmem(t.data(), t.size(), p.data(), p.size());
                return q < 0 ? std::string_view::npos : static_cast<std::size_t>(q);
            },
        };
        std::vector<double> meglio(colonne.size(), 1e9);
        std::vector<std::vector<double>> rapporti(colonne.size());
        for (int g = 0; g < giri; ++g) {
            // Every other round the other way round.
            std::vector<double> x(colonne.size());
            std::vector<std::size_t> esiti(colonne.size());
            for (std::size_t k = 0; k < colonne.size(); ++k) {
                const std::size_t c = g % 2 == 0 ? k : colonne.size() - 1 - k;
                x[c] = secondi(ricerche[c], esiti[c]);
            }
            for (std::size_t c = 0; c < colonne.size(); ++c) {
                if (esiti[c] != esiti[0]) {
                    std::cerr << "ricerca: cerca and " << colonne[c] << " disagree on " << nome
                              << '\n';
                    return 1;
                }
                meglio[c] = std::min(meglio[c], x[c]);
                rapporti[c].push_back(x[0] / x[c]);
            }
        }
        std::printf("| %-13s |", nome.c_str());
        for (const double b : meglio)
            std::printf(" %8.3f |", b * 1e9 / double(n));
        for (std::size_t c = 1; c < colonne.size(); ++c)
            std::printf(" %15.2f |", mediana(rapporti[c]));
        std::printf("\n");
    }
    return 0;
}
