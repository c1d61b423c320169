// The search alone against glibc's memmem and, where they are linked in,
// the memchr crate's memmem and Hyperscan, in one process, by turns, with
// the floor of one memchr pass, on texts of many kinds; or cerca with each
// of its features off by turns with it all on; or one kind written out as
// the program's input.
//
//   ricerca [--mib N] [--runs N] [--lane NAME] [--senza NAME]... [KIND...]   the table
//   ricerca --ablation [--mib N] [--runs N] [--lane NAME] [--set NAME+NAME]... [KIND...]
//                                         each feature off, or each set of them
//   ricerca --write KIND FILE [--mib N]                    text, LF, word, LF
//   ricerca --kinds                                        the kinds' names
//   ricerca --elenco-senza                                 the features that can be off
//
// Each kind's word is absent from its text, so every search reads it all,
// but for the study kinds, whose word begins the text. Built with
// -DCONTIENE_MEMCHR and bench/memchr's library, the table has a column for
// the crate; with -DCONTIENE_HYPERSCAN and -lhs, one for Hyperscan.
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
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cerca.h"

#ifdef CONTIENE_HYPERSCAN
#include <hs/hs.h>
#endif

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
    const cerca_dettagli::coppia f
        = cerca_dettagli::rari(x, p.size(), cerca_dettagli::trova_presenti(x, p.size()));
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

// Blocks of 1 MiB, the least the search takes its decisions anew for, each
// opening with the same bytes and going on at random over the bytes of
// resto, the word's occurrences broken by a '#' at their last byte: an
// opening that steers the search's first choices in a block, and the rest
// of the block to pay for them.
ingresso in_trappola(const std::string& apertura, const std::string& resto, const std::string& p,
    std::size_t n, std::mt19937_64& g)
{
    const std::size_t blocco = std::size_t {1} << 20;
    std::string t;
    t.reserve(n + blocco);
    while (t.size() < n) {
        t += apertura;
        t += a_caso(resto, blocco - apertura.size(), g);
    }
    t.resize(n);
    return ingresso {senza(t, p, '#'), p};
}

// 160 random bytes over 0 and 1 from seed s, the same in every block. The
// seeds are the first, of 0 up, on which the search of before, whose
// filter chose its depth within a block and kept it, went four bytes deep
// and back to stay for the word, in blocks of 0 and 1 where four bytes
// pass a sixteenth of the windows and two a quarter.
std::string apertura_01(std::uint64_t s)
{
    std::mt19937_64 g(s);
    return a_caso("01", 160, g);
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
    // Blocks whose opening steers the search's choices for the rest.
    {"trap 0/1",
        [](std::size_t n, std::mt19937_64& g) {
            return in_trappola(apertura_01(226), "01", "00000100", n, g);
        }},
    {"trap 1100",
        [](std::size_t n, std::mt19937_64& g) {
            return in_trappola(apertura_01(97), "01", "00001100", n, g);
        }},
    // 160 bytes of the licences, then spaces and a's, and a word of spaces.
    {"trap English",
        [](std::size_t n, std::mt19937_64& g) {
            const std::size_t da = 4096;
            return in_trappola(licenze(da + 160).substr(da), " a", std::string(24, ' '), n, g);
        }},
    // The licences and a word of spaces, which they hold in runs shorter.
    {"24 spaces",
        [](std::size_t n, std::mt19937_64&) {
            const std::string p(24, ' ');
            return ingresso {senza(licenze(n), p, '#'), p};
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

corsia corsia_di(const std::string& nome)
{
    const std::pair<const char*, corsia> corsie[] = {{"auto", corsia::automatica},
        {"eight", corsia::otto}, {"sse2", corsia::sse2}, {"avx2", corsia::avx2}};
    for (const auto& [n, c] : corsie)
        if (nome == n)
            return c;
    std::cerr << "ricerca: no lane " << nome << '\n';
    std::exit(2);
}

// Of the ratios of searches run side by side: the machine's pace changes
// more from one second to the next than between them.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t k = v.size() / 2;
    return v.size() % 2 != 0 ? v[k] : (v[k - 1] + v[k]) / 2;
}

// The search's rules as the bench changes them: the prefilter never
// called, or called wherever Two-Way knows nothing of a window; runs of one
// byte, and words of up to 32 bytes, searched as any other word.
struct mai {
    [[nodiscard]] static bool acceso(std::size_t /*j*/) { return false; }
    static void conta(std::size_t /*j*/, std::size_t /*quante*/) { }
};

struct sempre {
    [[nodiscard]] static bool acceso(std::size_t /*j*/) { return true; }
    static void conta(std::size_t /*j*/, std::size_t /*quante*/) { }
};

template <class P, cerca_dettagli::corse C, cerca_dettagli::corte B> struct regole_del_banco {
    using prefiltro = P;
    static constexpr cerca_dettagli::corse di_corse = C;
    static constexpr cerca_dettagli::corte di_corte = B;
    void spesa(cerca_dettagli::voce /*v*/, std::size_t /*dove*/, std::size_t /*quanto*/) const { }
};

// The search's parts that --senza turns off, each by its name, so that
// the bench can time what each is worth: the prefilter (Two-Way alone, for
// every word), its keeping (the prefilter always, for every word), the
// runs' own way, the short words' own way.
constexpr const char* parti[] = {"prefilter", "keeping", "runs", "in-place"};

const std::vector<std::string>& elenco_senza()
{
    static const std::vector<std::string> nomi(std::begin(parti), std::end(parti));
    return nomi;
}

using cercatore = std::function<std::size_t(std::string_view, std::string_view)>;

template <class P, cerca_dettagli::corse C, cerca_dettagli::corte B> cercatore con(corsia c)
{
    return [c](std::string_view t, std::string_view p) {
        return cerca(t, p, c, regole_del_banco<P, C, B> {});
    };
}

template <class P, cerca_dettagli::corse C> cercatore con_corte(bool corte_spente, corsia c)
{
    using cerca_dettagli::corte;
    return corte_spente ? con<P, C, corte::due_vie>(c) : con<P, C, corte::in_loco>(c);
}

template <class P> cercatore con_corse(bool corse_spente, bool corte_spente, corsia c)
{
    using cerca_dettagli::corse;
    return corse_spente ? con_corte<P, corse::due_vie>(corte_spente, c)
                        : con_corte<P, corse::proprie>(corte_spente, c);
}

// cerca by lane c with the parts named in spenti turned off.
cercatore cerca_senza(const std::vector<std::string>& spenti, corsia c)
{
    const auto spenta
        = [&](const char* n) { return std::find(spenti.begin(), spenti.end(), n) != spenti.end(); };
    // Two-Way alone, or with the prefilter always, is so for every word.
    if (spenta("prefilter"))
        return con_corse<mai>(true, true, c);
    if (spenta("keeping"))
        return con_corse<sempre>(true, true, c);
    return con_corse<cerca_dettagli::resa_prefiltro>(spenta("runs"), spenta("in-place"), c);
}

// The features of a set named as NAME+NAME.
std::vector<std::string> parti_di(const std::string& gruppo)
{
    std::vector<std::string> r(1);
    for (const char c : gruppo) {
        if (c == '+')
            r.emplace_back();
        else
            r.back() += c;
    }
    return r;
}

std::vector<std::string> spenti_di(const std::vector<std::string>& nomi)
{
    const std::vector<std::string>& tutti = elenco_senza();
    for (const std::string& n : nomi) {
        if (std::find(tutti.begin(), tutti.end(), n) == tutti.end()) {
            std::cerr << "ricerca: no feature " << n << " to turn off\n";
            std::exit(2);
        }
    }
    return nomi;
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

namespace {

// A search of the row's text, as a peer makes it for the row's word; empty
// where the peer cannot take that word.
using ricerca_di = std::function<std::size_t(std::string_view)>;

#ifdef CONTIENE_HYPERSCAN
constexpr bool con_hyperscan = true;

// Hyperscan's literal matching, in block mode, its first match ending the
// scan. The database is compiled before the timing, where memmem, the
// crate's memmem::find and cerca study the word within each search: its
// compile takes 50 us to 0.8 ms, as long as the scan of many a text, so
// timed with it Hyperscan would say more of its compiler than of its scan.
// Without a database where Hyperscan refuses the word (of 16 KiB or more,
// or empty).
class iperscan {
public:
    explicit iperscan(std::string_view p)
        : m_(p.size())
    {
        hs_compile_error_t* e = nullptr;
        if (hs_compile_lit(
                p.data(), HS_FLAG_SINGLEMATCH, p.size(), HS_MODE_BLOCK, nullptr, &db_, &e)
            != HS_SUCCESS) {
            hs_free_compile_error(e);
            db_ = nullptr;
        } else if (hs_alloc_scratch(db_, &s_) != HS_SUCCESS) {
            s_ = nullptr;
        }
    }
    ~iperscan()
    {
        hs_free_scratch(s_);
        hs_free_database(db_);
    }
    iperscan(const iperscan&) = delete;
    iperscan& operator=(const iperscan&) = delete;

    bool pronta() const { return s_ != nullptr; }

    std::size_t trova(std::string_view t) const
    {
        unsigned long long fine = ~0ULL;
        const hs_error_t r
            = hs_scan(db_, t.data(), static_cast<unsigned>(t.size()), 0, s_, al_primo, &fine);
        if (r != HS_SUCCESS && r != HS_SCAN_TERMINATED) {
            std::cerr << "ricerca: hs_scan failed (" << r << ")\n";
            std::exit(1);
        }
        return fine == ~0ULL ? std::string_view::npos : static_cast<std::size_t>(fine) - m_;
    }

private:
    // A literal's matches come by their ends, so the first is the
    // leftmost, and it starts the word's length before its end.
    static int al_primo(unsigned, unsigned long long, unsigned long long fine, unsigned, void* c)
    {
        auto& primo = *static_cast<unsigned long long*>(c);
        primo = std::min(primo, fine);
        return 1;
    }

    std::size_t m_;
    hs_database_t* db_ = nullptr;
    hs_scratch_t* s_ = nullptr;
};

ricerca_di hyperscan_di(std::string_view p, std::size_t n)
{
    auto h = std::make_shared<iperscan>(p);
    if (!h->pronta() || n > std::numeric_limits<unsigned>::max())
        return {};
    return [h](std::string_view t) { return h->trova(t); };
}
#else
constexpr bool con_hyperscan = false;

ricerca_di hyperscan_di(std::string_view, std::size_t)
{
    return {};
}
#endif

std::vector<std::string> nomi_dei_pari()
{
    std::vector<std::string> nomi {"cerca", "memmem"};
    if (con_memchr)
        nomi.emplace_back("memchr");
    if (con_hyperscan)
        nomi.emplace_back("hyperscan");
    return nomi;
}

// cerca's search and each peer's, in the order of nomi_dei_pari.
std::vector<ricerca_di> pari_di(
    std::string_view p, std::size_t n, const cercatore& c, const std::vector<std::string>& nomi)
{
    std::vector<ricerca_di> r;
    for (const std::string& nome : nomi) {
        if (nome == "cerca")
            r.emplace_back([p, c](std::string_view t) { return c(t, p); });
        else if (nome == "memmem")
            r.emplace_back([p](std::string_view t) {
                const void* q = memmem(t.data(), t.size(), p.data(), p.size());
                return q == nullptr
                    ? std::string_view::npos
                    : static_cast<std::size_t>(static_cast<const char*>(q) - t.data());
            });
        else if (nome == "memchr")
            r.emplace_back([p](std::string_view t) {
                const std::ptrdiff_t q = memchr_memmem(t.data(), t.size(), p.data(), p.size());
                return q < 0 ? std::string_view::npos : static_cast<std::size_t>(q);
            });
        else
            r.push_back(hyperscan_di(p, n));
    }
    return r;
}

// The floor: one memchr pass over the text, for the line end that no text
// holds, as the program reads one line. No search that reads every byte
// can take less.
std::size_t pavimento(std::string_view t)
{
    const void* q = std::memchr(t.data(), '\n', t.size());
    return q == nullptr ? std::string_view::npos : 0;
}

// A round is contended where its floor took more than this times the
// floor's best round: the machine was busy elsewhere, and the peers, which
// run near the memory's pace, slow more than a search that computes.
constexpr double conteso = 1.2;

// The seconds of each search of a row in each round and the floor's, taken
// by turns, every other round the other way round.
struct tempi {
    std::vector<std::vector<double>> secondi; // by search, then round; empty for none
    std::vector<double> pavimento; // by round
    std::vector<bool> quieto; // by round

    std::size_t quieti() const
    {
        return static_cast<std::size_t>(std::count(quieto.begin(), quieto.end(), true));
    }

    // The best of the quiet rounds.
    double meglio(const std::vector<double>& s) const
    {
        double b = 1e9;
        for (std::size_t g = 0; g < s.size(); ++g)
            if (quieto[g])
                b = std::min(b, s[g]);
        return b;
    }

    // The median over the quiet rounds of a's seconds over b's.
    double rapporto(const std::vector<double>& a, const std::vector<double>& b) const
    {
        std::vector<double> r;
        for (std::size_t g = 0; g < a.size(); ++g)
            if (quieto[g])
                r.push_back(a[g] / b[g]);
        return mediana(r);
    }
};

double secondi(const ricerca_di& cerca_una, std::string_view t, std::size_t& esito)
{
    const auto da = std::chrono::steady_clock::now();
    esito = cerca_una(t);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

// The floor's seconds: the least of three passes back to back, since one
// pass alone moves by a fifth with what the search before it left in the
// caches, and would mark quiet rounds contended.
double secondi_pavimento(std::string_view t)
{
    std::size_t esito = 0;
    double s = secondi(pavimento, t, esito);
    for (int volta = 1; volta < 3; ++volta)
        s = std::min(s, secondi(pavimento, t, esito));
    return s;
}

// Each search once a round for giri rounds, by turns, after the floor, in
// an order drawn afresh each round: a search ran up to a third slower right
// after some others (after Two-Way's 37 ms on every window, whatever the
// caches and the allocator held), and in a fixed order, or one reversed
// every other round, that fell on the same columns every time. A search
// whose answer differs from the first's fails the run.
tempi tempi_riga(const std::string& nome, std::string_view t,
    const std::vector<ricerca_di>& ricerche, const std::vector<std::string>& nomi, int giri)
{
    if (pavimento(t) != std::string_view::npos) {
        std::cerr << "ricerca: the text of " << nome << " holds a line end\n";
        std::exit(2);
    }
    tempi m;
    m.secondi.resize(ricerche.size());
    const std::size_t k = ricerche.size();
    // Round -1 is not kept: it brings the text into the caches and the
    // pages' tables, as the first timed round would find them otherwise.
    for (int g = -1; g < giri; ++g) {
        const double f = secondi_pavimento(t);
        if (g >= 0)
            m.pavimento.push_back(f);
        std::vector<std::size_t> esiti(k, std::string_view::npos);
        std::vector<std::size_t> ordine(k);
        std::iota(ordine.begin(), ordine.end(), 0);
        std::mt19937_64 caso(static_cast<std::uint64_t>(g + 1));
        std::shuffle(ordine.begin(), ordine.end(), caso);
        for (const std::size_t c : ordine) {
            if (!ricerche[c])
                continue;
            // One untimed pass first, so that each search finds the text
            // in the caches as a pass over it leaves it, whatever ran
            // before.
            if (pavimento(t) != std::string_view::npos)
                std::exit(2);
            const double s = secondi(ricerche[c], t, esiti[c]);
            if (g >= 0)
                m.secondi[c].push_back(s);
        }
        for (std::size_t c = 1; c < k; ++c) {
            if (ricerche[c] && esiti[c] != esiti[0]) {
                std::cerr << "ricerca: cerca and " << nomi[c] << " disagree on " << nome << '\n';
                std::exit(1);
            }
        }
    }
    const double b = *std::min_element(m.pavimento.begin(), m.pavimento.end());
    for (const double s : m.pavimento)
        m.quieto.push_back(s <= conteso * b);
    return m;
}

// A table of cells, its columns as wide as their widest cell.
void stampa(const std::vector<std::vector<std::string>>& righe)
{
    std::vector<std::size_t> largo(righe[0].size(), 0);
    for (const auto& r : righe)
        for (std::size_t c = 0; c < r.size(); ++c)
            largo[c] = std::max(largo[c], r[c].size());
    const auto riga = [&](const std::vector<std::string>& r) {
        std::string s = "|";
        for (std::size_t c = 0; c < r.size(); ++c)
            s += ' ' + std::string(c == 0 ? 0 : largo[c] - r[c].size(), ' ') + r[c]
                + std::string(c == 0 ? largo[c] - r[c].size() : 0, ' ') + " |";
        std::printf("%s\n", s.c_str());
    };
    riga(righe[0]);
    std::string s = "|";
    for (const std::size_t l : largo)
        s += std::string(l + 2, '-') + '|';
    std::printf("%s\n", s.c_str());
    for (std::size_t r = 1; r < righe.size(); ++r)
        riga(righe[r]);
    std::fflush(stdout);
}

std::string cifre(double x, int dopo)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", dopo, x);
    return b;
}

// The table of cerca against each peer and the floor.
void tabella(const std::vector<std::string>& scelti, std::size_t mib, int giri, const cercatore& c)
{
    const std::size_t n = mib << 20;
    const std::vector<std::string> nomi = nomi_dei_pari();
    std::printf("search alone, ns per byte of a %zu MiB text, best of the quiet rounds of %d, by"
                " turns; the ratio is the median of the ratios within a quiet round, and a round"
                " is contended where the floor, one memchr pass over the text (the least of three"
                " back to back), took more than %.1f times its best round%s\n",
        mib, giri, conteso,
        con_hyperscan ? "; hyperscan's database is compiled before the timing, the others"
                        " study the word within each search"
                      : "");
    std::vector<std::vector<std::string>> righe(1, {"text"});
    for (const std::string& p : nomi)
        righe[0].push_back(p);
    righe[0].emplace_back("floor");
    for (std::size_t p = 1; p < nomi.size(); ++p)
        righe[0].push_back("cerca / " + nomi[p]);
    for (const char* h : {"cerca / floor", "quiet", "contended"})
        righe[0].emplace_back(h);
    for (const std::string& nome : scelti) {
        const ingresso i = fai(nome, n);
        std::vector<ricerca_di> pari = pari_di(i.parola, n, c, nomi);
        // Where the search's time is its study of the word, Hyperscan's
        // study, its compile, is not timed.
        if (trovata(nome))
            for (std::size_t p = 0; p < nomi.size(); ++p)
                if (nomi[p] == "hyperscan")
                    pari[p] = {};
        const tempi m = tempi_riga(nome, i.testo, pari, nomi, giri);
        const auto ns = [&](const std::vector<double>& s) {
            return s.empty() ? std::string("-") : cifre(m.meglio(s) * 1e9 / double(n), 3);
        };
        std::vector<std::string> r {nome};
        for (const auto& s : m.secondi)
            r.push_back(ns(s));
        r.push_back(ns(m.pavimento));
        for (std::size_t p = 1; p < nomi.size(); ++p)
            r.push_back(
                m.secondi[p].empty() ? "-" : cifre(m.rapporto(m.secondi[0], m.secondi[p]), 2));
        // Where the word begins the text, no search need read the rest.
        r.push_back(trovata(nome) ? "-" : cifre(m.rapporto(m.secondi[0], m.pavimento), 2));
        r.push_back(std::to_string(m.quieti()));
        r.push_back(std::to_string(m.quieto.size() - m.quieti()));
        righe.push_back(r);
    }
    stampa(righe);
}

// cerca with nothing off and with each feature off in turn, by turns: for
// each, its time over cerca's with nothing off.
// Each of gruppi is a set of features, named as NAME+NAME; none given,
// each feature alone.
void ablazione(const std::vector<std::string>& scelti, std::size_t mib, int giri, corsia v,
    const std::vector<std::string>& gruppi)
{
    const std::size_t n = mib << 20;
    std::vector<std::string> nomi {"cerca"};
    for (const std::string& s : gruppi.empty() ? elenco_senza() : gruppi)
        nomi.push_back(s);
    std::printf("cerca with each feature off, by turns with it all on, on a %zu MiB text, %d"
                " rounds; each ratio is the median, over the quiet rounds, of the seconds with"
                " the feature off over those with it on\n",
        mib, giri);
    std::vector<std::vector<std::string>> righe(1, {"text", "cerca", "floor"});
    for (std::size_t s = 1; s < nomi.size(); ++s)
        righe[0].push_back(nomi[s] + " off");
    righe[0].emplace_back("quiet");
    righe[0].emplace_back("contended");
    for (const std::string& nome : scelti) {
        const ingresso i = fai(nome, n);
        std::vector<ricerca_di> ricerche;
        for (std::size_t s = 0; s < nomi.size(); ++s) {
            const cercatore c = cerca_senza(
                s == 0 ? std::vector<std::string> {} : spenti_di(parti_di(nomi[s])), v);
            const std::string_view p = i.parola;
            ricerche.emplace_back([c, p](std::string_view t) { return c(t, p); });
        }
        const tempi m = tempi_riga(nome, i.testo, ricerche, nomi, giri);
        std::vector<std::string> r {nome, cifre(m.meglio(m.secondi[0]) * 1e9 / double(n), 3),
            cifre(m.meglio(m.pavimento) * 1e9 / double(n), 3)};
        for (std::size_t s = 1; s < nomi.size(); ++s)
            r.push_back(cifre(m.rapporto(m.secondi[s], m.secondi[0]), 2));
        r.push_back(std::to_string(m.quieti()));
        r.push_back(std::to_string(m.quieto.size() - m.quieti()));
        righe.push_back(r);
    }
    stampa(righe);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t mib = 16;
    int giri = 9;
    corsia v = corsia::automatica;
    std::string scrivi;
    std::vector<std::string> scelti;
    std::vector<std::string> senza;
    bool ablation = false;
    std::vector<std::string> gruppi;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mib" && i + 1 < args.size())
            mib = std::stoul(args[++i]);
        else if (args[i] == "--runs" && i + 1 < args.size())
            giri = std::stoi(args[++i]);
        else if (args[i] == "--lane" && i + 1 < args.size())
            v = corsia_di(args[++i]);
        else if (args[i] == "--senza" && i + 1 < args.size())
            senza.push_back(args[++i]);
        else if (args[i] == "--ablation")
            ablation = true;
        else if (args[i] == "--set" && i + 1 < args.size())
            gruppi.push_back(args[++i]);
        else if (args[i] == "--write" && i + 2 < args.size())
            scrivi = args[++i], scelti = {args[++i]};
        else if (args[i] != "--kinds" && args[i] != "--elenco-senza")
            scelti.push_back(args[i]);
    }
    if (std::find(args.begin(), args.end(), "--kinds") != args.end()) {
        for (const auto& t : tipi)
            std::cout << t.first << '\n';
        return 0;
    }
    if (std::find(args.begin(), args.end(), "--elenco-senza") != args.end()) {
        for (const std::string& s : elenco_senza())
            std::cout << s << '\n';
        return 0;
    }
    const std::size_t n = mib << 20;
    if (!scrivi.empty()) {
        const ingresso i = fai(scrivi, n);
        std::ofstream f(scelti[0], std::ios::binary);
        f << i.testo << '\n' << i.parola << '\n';
        return f.good() ? 0 : 1;
    }
    if (giri < 1) {
        std::cerr << "ricerca: --runs takes 1 or more\n";
        return 2;
    }
    if (scelti.empty())
        for (const auto& t : tipi)
            scelti.push_back(t.first);
    for (const std::string& g : gruppi)
        spenti_di(parti_di(g));
    if (ablation)
        ablazione(scelti, mib, giri, v, gruppi);
    else
        tabella(scelti, mib, giri, cerca_senza(spenti_di(senza), v));
    return 0;
}
