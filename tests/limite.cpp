// The search's bound, in its own units, block by block and part by part,
// over texts built to steer it: each block of the search, by each lane,
// and of each of its ways alone, within what cerca.h states; and each
// block against the same bytes searched with nothing before them, which
// must be within the same bound whatever came before. The ratios to the
// cheapest way alone and to the block alone are printed, not held to.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sequenza.h"
#include "spesa.h"
#include "testi.h"

namespace {

using cerca_dettagli::blocco;
using cerca_dettagli::corse;
using cerca_dettagli::corte;
using cerca_dettagli::resa_prefiltro;

constexpr std::size_t mib = std::size_t {1} << 20;

struct caso {
    const char* nome;
    std::string testo;
    std::string parola;
};

// Occurrences of the word broken: its last byte made '#'.
void rompi(std::string& t, std::string_view parola)
{
    for (std::size_t k = t.find(parola); k != std::string::npos; k = t.find(parola, k + 1))
        t[k + parola.size() - 1] = '#';
}

std::string ripeti(std::string_view u, std::size_t n)
{
    std::string r;
    r.reserve(n + u.size());
    while (r.size() < n)
        r += u;
    r.resize(n);
    return r;
}

// Blocks of lungo bytes, each opening with apertura and going on with what
// resto makes.
template <class F>
std::string per_blocchi(std::size_t n, std::size_t lungo, const std::string& apertura, F resto)
{
    std::string t;
    t.reserve(n);
    while (t.size() < n) {
        t += apertura;
        t += resto(lungo - apertura.size());
    }
    t.resize(n);
    return t;
}

// Of the lowercase letters, a string whose substrings of k letters are all
// apart, as long as it can be made so by going on with the first letter
// that keeps them so.
std::string senza_ripetute(std::size_t k, std::size_t n)
{
    std::string r(k, 'a');
    std::vector<bool> visti(std::size_t {1} << (5 * k), false);
    const auto chiave = [k](std::string_view s) {
        std::size_t v = 0;
        for (std::size_t i = 0; i < k; ++i)
            v = v << 5 | static_cast<std::size_t>(s[s.size() - k + i] - 'a');
        return v;
    };
    visti[chiave(r)] = true;
    while (r.size() < n) {
        bool messo = false;
        for (char c = 'a'; c <= 'z' && !messo; ++c) {
            r += c;
            const std::size_t v = chiave(r);
            if (!visti[v]) {
                visti[v] = true;
                messo = true;
            } else {
                r.pop_back();
            }
        }
        if (!messo)
            break;
    }
    return r;
}

const std::string lettere = "abcdefghijklmnopqrstuvwxyz";

// The texts of the three steps that did not hold, A, B and C.
void tre_passi(std::vector<caso>& r, sequenza& g)
{
    // A: a text of period P from a string whose substrings of 3 are all
    // apart; the word, m bytes of it with its middle byte changed, so that
    // every window agrees with it but for one byte or none of its rare ones.
    for (const std::size_t m : {255U, 4096U, 8192U}) {
        const std::string unita = senza_ripetute(3, m + 1);
        const std::string t = ripeti(unita, 8 * mib);
        std::string parola = t.substr(unita.size() / 3, m);
        parola[m / 2] = parola[m / 2] == 'z' ? 'y' : 'z';
        r.push_back({"A: period P, the word with its middle changed", t, parola});
    }
    // B: an opening of 4,103 bytes in block 0, then blocks of copies of a
    // long word with its first byte changed: the blocks after the opening
    // against the same blocks alone.
    for (const std::size_t m : {256U, 4096U, 5000U}) {
        std::string parola = a_caso(lettere, m, g);
        parola[0] = 'a';
        std::string copia = parola;
        copia[0] = 'b';
        std::string t = a_caso(lettere, 4103, g);
        while (t.size() < 4 * mib)
            t += copia;
        r.push_back({"B: an opening, then copies with the first byte changed", t, parola});
    }
    // C: periodic texts on which Two-Way's cost hangs on the window it
    // starts from, words under 32 bytes.
    for (const std::string unita : {"ab", "aab", "abaab", "aaaaaaab"}) {
        const std::string t = ripeti(unita, 4 * mib);
        for (const std::size_t m : {7U, 16U, 31U}) {
            std::string parola = ripeti(unita, m);
            parola[m - 1] = 'c';
            r.push_back({"C: periodic text, a periodic word", t, parola});
            std::string altra = ripeti(unita, m);
            altra[m / 2] = altra[m / 2] == 'a' ? 'b' : 'a';
            r.push_back({"C: periodic text, a word with its middle changed", t, altra});
        }
    }
}

// Texts that steer the prefilter's keeping, runs of one byte, and words
// where the prefilter pays all through.
void altri(std::vector<caso>& r, sequenza& g)
{
    // Over {0, 1}, a word of one 1 among 0s, and one of two: each block
    // opening the same 160 bytes, the rest at random.
    for (const std::string parola : {"00000100", "00001100"}) {
        const std::string apertura = a_caso("01", 160, g);
        std::string t = per_blocchi(
            4 * mib, blocco, apertura, [&](std::size_t n) { return a_caso("01", n, g); });
        rompi(t, parola);
        r.push_back({"0/1, blocks opening alike", t, parola});
    }
    // Runs of one byte: spaces amid English, blocks opening on runs.
    {
        const std::string parola(24, ' ');
        std::string apertura;
        while (apertura.size() < 4096)
            apertura += std::string(1 + g.sotto(23), ' ') + inglese(1 + g.sotto(8), g);
        const std::string t
            = per_blocchi(4 * mib, blocco, apertura, [&](std::size_t n) { return inglese(n, g); });
        r.push_back({"24 spaces, blocks opening on spaces", t, parola});
        r.push_back({"e x 40, English", inglese(4 * mib, g), std::string(40, 'e')});
        std::string corte;
        while (corte.size() < 4 * mib)
            corte += std::string(1 + g.sotto(39), 'e') + 'x';
        r.push_back({"e x 40, runs of up to 39", corte, std::string(40, 'e')});
    }
}

void contro_il_prefiltro(std::vector<caso>& r, sequenza& g)
{
    // English, then near copies of the word, which the prefilter lets
    // through, in stretches of many lengths about a block's.
    {
        const std::string parola = a_caso(lettere, 40, g);
        std::string copia = parola;
        copia[39] = '#';
        for (const std::size_t tratto : {1000U, 17000U, 70000U}) {
            std::string t;
            while (t.size() < 4 * mib) {
                t += inglese(tratto, g);
                for (std::size_t k = 0; k < tratto / 40 + 1; ++k)
                    t += copia;
            }
            t.resize(4 * mib);
            r.push_back({"English, then near copies", t, parola});
        }
    }
    // The prefilter's two bytes d apart as in the word, d of one then d of
    // the other, so that it lets every other window through, after prose.
    {
        const std::string parola = a_caso(lettere, 40, g);
        const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
        const cerca_dettagli::coppia f = cerca_dettagli::rari(
            x, parola.size(), cerca_dettagli::trova_presenti(x, parola.size()));
        const std::size_t primo = std::min(f.o[0], f.o[1]);
        const std::size_t d = std::max<std::size_t>(std::max(f.o[0], f.o[1]) - primo, 1);
        const auto pari = [&](std::size_t n) {
            std::string t(n, ' ');
            for (std::size_t i = 0; i < n; ++i)
                t[i] = static_cast<char>(x[(i / d) % 2 == 0 ? primo : primo + d]);
            return t;
        };
        for (const std::size_t apertura : {5000U, 40000U})
            r.push_back({"prose, then the prefilter's pair",
                per_blocchi(4 * mib, blocco, inglese(apertura, g), pari), parola});
    }
    // 0/1, where the prefilter does not pay, then prose, where it does, in
    // stretches of lengths prime to a round's.
    for (const std::size_t tratto : {4099U, 32771U}) {
        std::string t;
        while (t.size() < 4 * mib)
            t += a_caso("01", tratto, g) + inglese(tratto, g);
        t.resize(4 * mib);
        rompi(t, "people");
        r.push_back({"0/1 and prose by turns", t, "people"});
    }
    // Where the prefilter pays all through, and long words.
    r.push_back({"English, 16 letters", inglese(4 * mib, g), "qwertyuiopasdfgh"});
    for (const std::size_t m : {300U, 5000U, 70000U})
        r.push_back({"English, a word of letters", inglese(4 * mib, g), a_caso(lettere, m, g)});
}

std::vector<caso> casi()
{
    sequenza g(33);
    std::vector<caso> r;
    tre_passi(r, g);
    altri(r, g);
    contro_il_prefiltro(r, g);
    return r;
}

// Whether every block of one search is within the bound, and its answer
// right.
bool nei_limiti(const caso& c, const char* come, const registro& r, std::size_t avuta,
    tenuta k = tenuta::regola)
{
    const std::size_t finestre = c.testo.size() - c.parola.size() + 1;
    const std::size_t m = c.parola.size();
    bool bene = avuta == c.testo.find(c.parola);
    if (!bene)
        std::printf("%s, %s: a wrong answer\n", c.nome, come);
    for (std::size_t b = 0; b < r.blocchi.size(); ++b)
        for (const parte& q : parti(r.blocchi[b], b, finestre, m, k))
            if (q.valore > q.limite) {
                std::printf("%s, word of %zu, %s: block %zu, %s %llu, over the bound of %llu\n",
                    c.nome, m, come, b, q.nome, static_cast<unsigned long long>(q.valore),
                    static_cast<unsigned long long>(q.limite));
                bene = false;
            }
    return bene;
}

// Case c by each lane of the scan that the processor has.
bool per_corsie(const caso& c)
{
    bool bene = true;
    for (const corsia l : {corsia::otto, corsia::sse2, corsia::avx2}) {
        if (!cerca_dettagli::ha(l))
            continue;
        registro r;
        bene = nei_limiti(c, "a lane forced", r, registra<resa_prefiltro>(c.testo, c.parola, r, l))
            && bene;
    }
    return bene;
}

// Case c by the search and by each way alone; then its blocks against the
// same bytes alone.
bool esamina(const caso& c)
{
    const std::size_t m = c.parola.size();
    registro insieme;
    registro due_vie;
    registro sempre_acceso;
    registro come_parole;
    bool bene = nei_limiti(
        c, "the search", insieme, registra<resa_prefiltro>(c.testo, c.parola, insieme));
    bene = nei_limiti(c, "Two-Way alone", due_vie,
               registra<mai, corse::due_vie, corte::due_vie>(c.testo, c.parola, due_vie))
        && bene;
    bene = nei_limiti(c, "the prefilter always", sempre_acceso,
               registra<sempre, corse::due_vie, corte::due_vie>(c.testo, c.parola, sempre_acceso),
               tenuta::sempre)
        && bene;
    bene = nei_limiti(c, "runs and short words as other words", come_parole,
               registra<resa_prefiltro, corse::due_vie, corte::due_vie>(
                   c.testo, c.parola, come_parole))
        && bene;
    bene = per_corsie(c) && bene;
    double al_piu_caro = 0;
    for (std::size_t b = 0; b < insieme.blocchi.size(); ++b) {
        std::uint64_t minimo = UINT64_MAX;
        for (const registro* s : {&due_vie, &sempre_acceso, &come_parole})
            if (b < s->blocchi.size())
                minimo = std::min(minimo, s->blocchi[b].unita());
        if (minimo != UINT64_MAX && minimo > 0)
            al_piu_caro = std::max(al_piu_caro,
                static_cast<double>(insieme.blocchi[b].unita()) / static_cast<double>(minimo));
    }
    // Blocks 1 to 8, each after what came before and alone.
    double dopo = 0;
    for (std::size_t b = 1; b <= 8 && b < insieme.blocchi.size(); ++b) {
        const std::string_view resto = std::string_view(c.testo).substr(b * blocco);
        if (resto.size() < m)
            break;
        registro solo;
        const std::size_t k = registra<resa_prefiltro>(resto, c.parola, solo);
        const std::string_view qui(c.testo);
        bene = nei_limiti({c.nome, std::string(resto), c.parola}, "from a block alone", solo,
                   k == std::string_view::npos ? qui.substr(b * blocco).find(c.parola) : k)
            && bene;
        if (!solo.blocchi.empty() && solo.blocchi[0].unita() > 0)
            dopo = std::max(dopo,
                static_cast<double>(insieme.blocchi[b].unita())
                    / static_cast<double>(solo.blocchi[0].unita()));
    }
    const peggio p = il_peggio(insieme, c.testo.size() - m + 1, m);
    std::printf("%-56s m %5zu: %.2f of the bound (%s), %.2f times the cheapest way alone, "
                "%.2f times a block alone\n",
        c.nome, m, p.quota, p.parte, al_piu_caro, dopo);
    return bene;
}

} // namespace

int main()
{
    bool bene = true;
    for (const caso& c : casi())
        bene = esamina(c) && bene;
    return bene ? EXIT_SUCCESS : EXIT_FAILURE;
}
