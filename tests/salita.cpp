// A climb for a text and a word on which some block of the search passes
// the bound that cerca.h states, part by part, in the search's own units:
// from words and texts of the shapes that steer it, each step changes the
// text or the word a little and keeps the change where the worst block
// takes no less of its bound; after a while with no gain it starts again
// elsewhere. Seeded, so a run is the same every time: salita_test [STEPS
// [SEED]]. It fails where any block passes its bound; on the worst text it
// found it prints the search's time against each of its ways alone, which
// is not held to.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "mostra.h"
#include "sequenza.h"
#include "spesa.h"

namespace {

using cerca_dettagli::blocco;
using cerca_dettagli::resa_prefiltro;

struct prova {
    std::string testo;
    std::string parola;
    peggio p;
};

std::string_view alfabeto(sequenza& s)
{
    static const std::string_view alfabeti[]
        = {"ab", "abc", "ACGT", "abcdefghijklmnopqrstuvwxyz ", std::string_view("\0\x80\xff a", 5)};
    return alfabeti[s.sotto(std::size(alfabeti))];
}

std::string lettere(std::string_view a, std::size_t n, sequenza& s)
{
    std::string r(n, ' ');
    for (char& c : r)
        c = a[s.sotto(a.size())];
    return r;
}

// A word of one of the shapes that steer the search: bytes at random, a
// unit repeated, A B A with A ending in a run, a run about another byte,
// one byte repeated.
std::string parola_nuova(sequenza& s)
{
    static const std::size_t lunghezze[]
        = {2, 3, 4, 5, 7, 8, 9, 16, 24, 31, 32, 40, 64, 100, 255, 256, 300, 1000, 4096, 5000, 8192};
    const std::size_t m = lunghezze[s.sotto(std::size(lunghezze))];
    const std::string_view a = alfabeto(s);
    std::string r;
    switch (s.sotto(5)) {
    case 0:
        r = lettere(a, m, s);
        break;
    case 1: {
        const std::string unita = lettere(a, 1 + s.sotto(std::min<std::size_t>(m, 40)), s);
        while (r.size() < m)
            r += unita;
        break;
    }
    case 2: {
        const std::size_t k = 1 + m / 40;
        const std::string u = lettere(a, k, s) + std::string(k, a[s.sotto(a.size())]);
        r = u + lettere(a, m > 2 * u.size() ? m - 2 * u.size() : 0, s) + u;
        break;
    }
    case 3:
        r = std::string(m / 2, a[0]) + a[1] + std::string(m, a[0]);
        break;
    default:
        r.assign(m, a[s.sotto(a.size())]);
    }
    r.resize(m);
    return r;
}

// A stretch of n bytes for the text: the word's bytes at random, copies of
// the word each with a byte changed, a unit of the word over and over, or
// a run of one of its bytes.
std::string tratto(const std::string& x, std::size_t n, sequenza& s)
{
    std::string r;
    switch (s.sotto(4)) {
    case 0:
        return lettere(x, n, s);
    case 1:
        while (r.size() < n) {
            std::string c = x;
            c[s.sotto(c.size())] = x[s.sotto(x.size())];
            r += c;
        }
        break;
    case 2: {
        const std::size_t da = s.sotto(x.size());
        const std::string unita
            = x.substr(da, 1 + s.sotto(std::min<std::size_t>(x.size() - da, 64)));
        for (std::size_t i = s.sotto(unita.size()); r.size() < n; ++i)
            r += unita[i % unita.size()];
        break;
    }
    default:
        r.assign(n, x[s.sotto(x.size())]);
    }
    r.resize(n);
    return r;
}

constexpr std::size_t lunghezza = 2 * blocco + blocco / 2;

void valuta(prova& p)
{
    registro r;
    registra<resa_prefiltro>(p.testo, p.parola, r);
    p.p = il_peggio(r, p.testo.size() - p.parola.size() + 1, p.parola.size());
}

prova nuova(sequenza& s)
{
    prova p;
    p.parola = parola_nuova(s);
    while (p.testo.size() < lunghezza)
        p.testo += tratto(p.parola, 1 + s.sotto(s.sotto(3) == 0 ? 40000 : 3000), s);
    p.testo.resize(lunghezza);
    valuta(p);
    return p;
}

// p changed a little: a stretch of the text made anew or copied from
// elsewhere in it, a byte of it or of the word changed.
prova cambiata(const prova& p, sequenza& s)
{
    prova q = p;
    std::string& t = q.testo;
    const std::size_t n = t.size();
    switch (s.sotto(5)) {
    case 0: {
        const std::size_t k = 1 + s.sotto(s.sotto(2) == 0 ? 64 : 8192);
        const std::size_t da = s.sotto(n - std::min(k, n - 1));
        t.replace(da, std::min(k, n - da), tratto(q.parola, std::min(k, n - da), s));
        break;
    }
    case 1: {
        const std::size_t k = 1 + s.sotto(8192);
        const std::size_t da = s.sotto(n);
        const std::size_t a = s.sotto(n);
        const std::size_t quanti = std::min({k, n - da, n - a});
        t.replace(a, quanti, t.substr(da, quanti));
        break;
    }
    case 2:
        for (std::size_t k = 1 + s.sotto(8); k > 0; --k)
            t[s.sotto(n)] = q.parola[s.sotto(q.parola.size())];
        break;
    case 3:
        t[s.sotto(n)] = static_cast<char>(s.sotto(256));
        break;
    default:
        q.parola[s.sotto(q.parola.size())] = q.parola[s.sotto(q.parola.size())];
    }
    valuta(q);
    return q;
}

// The least time of a few runs of f, in nanoseconds a byte of t.
template <class F> double ns_a_byte(std::string_view t, F f)
{
    double meglio = 1e300;
    for (int k = 0; k < 20; ++k) {
        const auto da = std::chrono::steady_clock::now();
        volatile std::size_t r = f();
        (void)r;
        const std::chrono::duration<double, std::nano> d = std::chrono::steady_clock::now() - da;
        meglio = std::min(meglio, d.count() / static_cast<double>(t.size()));
    }
    return meglio;
}

void tempi(const prova& p)
{
    const std::string_view t = p.testo;
    const std::string_view x = p.parola;
    const double tutto = ns_a_byte(t, [&] { return cerca(t, x); });
    const double due_vie = ns_a_byte(t, [&] { return cerca_per(percorso::sola_due_vie, t, x); });
    const double sempre_acceso
        = ns_a_byte(t, [&] { return cerca_per(percorso::sempre_prefiltro, t, x); });
    const double come_parole
        = ns_a_byte(t, [&] { return cerca_per(percorso::corte_come_parole, t, x); });
    std::printf("in time, on it: the search %.3f ns a byte; Two-Way alone %.3f (%.2f times the "
                "search's), the prefilter always %.3f (%.2f), short words and runs as other "
                "words %.3f (%.2f)\n",
        tutto, due_vie, due_vie / tutto, sempre_acceso, sempre_acceso / tutto, come_parole,
        come_parole / tutto);
}

} // namespace

int main(int argc, char** argv)
{
    const long passi = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const auto seme
        = static_cast<std::uint64_t>(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 38);
    sequenza s(seme);
    // Steps with no gain before the climb starts again elsewhere.
    constexpr long pazienza = 150;
    prova ora = nuova(s);
    prova meglio = ora;
    long fermo = 0;
    for (long k = 0; k < passi; ++k) {
        if (fermo == pazienza) {
            ora = nuova(s);
            fermo = 0;
        } else {
            prova q = cambiata(ora, s);
            fermo = q.p.quota > ora.p.quota ? 0 : fermo + 1;
            if (q.p.quota >= ora.p.quota)
                ora = std::move(q);
        }
        if (ora.p.quota > meglio.p.quota)
            meglio = ora;
        if (meglio.p.quota > 1)
            break;
    }
    std::printf("%ld steps from seed %llu: the worst block, %zu, takes %.3f of the bound on %s, "
                "a word of %zu bytes \"%s\"\n",
        passi, static_cast<unsigned long long>(seme), meglio.p.blocco, meglio.p.quota,
        meglio.p.parte, meglio.parola.size(), mostra(meglio.parola.substr(0, 60)).c_str());
    if (meglio.testo.find(meglio.parola) != cerca(meglio.testo, meglio.parola)) {
        std::printf("and a wrong answer there\n");
        return EXIT_FAILURE;
    }
    tempi(meglio);
    return meglio.p.quota > 1 ? EXIT_FAILURE : EXIT_SUCCESS;
}
