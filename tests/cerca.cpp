// The search against std::string_view::find, by each lane of its scan and
// each of its ways alone: every text and word up to a few bytes over small
// alphabets; periodic and nearly periodic words in texts built from them;
// words of the bytes 00, 7f, 80 and ff in the last windows of a text; texts
// long enough for the prefilter to turn off and on again before the word,
// and texts that end where it does; random words over texts of pieces that
// steer the search, against a linear reference; and each lane's scan
// against the plainest.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "cerca.h"
#include "mostra.h"
#include "sequenza.h"
#include "testi.h"
#include "vie.h"

namespace {

long long confronti = 0;

// Whether window j holds the pair's bytes.
bool regge(const unsigned char* t, std::size_t j, const cerca_dettagli::coppia& c)
{
    return t[j + c.o[0]] == c.b[0] && t[j + c.o[1]] == c.b[1];
}

// The first window from j to ultima that holds the pair, one at a time.
std::size_t scorri_uno(
    const unsigned char* t, std::size_t j, std::size_t ultima, const cerca_dettagli::coppia& c)
{
    while (j <= ultima && !regge(t, j, c))
        ++j;
    return j;
}

std::vector<percorso> percorsi()
{
    // The program's own choice is one of the lanes.
    std::vector<percorso> r;
    for (const percorso v : tutti_i_percorsi) {
        if (ha(v))
            r.push_back(v);
        else
            std::cout << "this processor has no " << nome(v) << ": that way goes untested\n";
    }
    return r;
}

const std::vector<percorso> tutti = percorsi();

// Memory between two pages that cannot be read, so that a search that reads
// a byte before or past its text or word stops the test there.
class recinto {
public:
    explicit recinto(std::size_t dentro)
    {
        pagina = pagina_del_sistema();
        spazio = (dentro + pagina - 1) / pagina * pagina;
        const std::size_t tutto = spazio + 2 * pagina;
#ifdef _WIN32
        auto* p = static_cast<char*>(
            VirtualAlloc(nullptr, tutto, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD prima = 0;
        if (p == nullptr || VirtualProtect(p, pagina, PAGE_NOACCESS, &prima) == 0
            || VirtualProtect(p + pagina + spazio, pagina, PAGE_NOACCESS, &prima) == 0)
            fallito();
#else
        void* v = mmap(nullptr, tutto, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (v == MAP_FAILED)
            fallito();
        auto* p = static_cast<char*>(v);
        if (mprotect(p, pagina, PROT_NONE) != 0
            || mprotect(p + pagina + spazio, pagina, PROT_NONE) != 0)
            fallito();
#endif
        inizio = p + pagina;
    }
    recinto(const recinto&) = delete;
    recinto& operator=(const recinto&) = delete;
    ~recinto() = default; // the test's whole life

    // s copied flush against the page after it, or the one before it.
    std::string_view in_fondo(std::string_view s) const
    {
        return metti(inizio + spazio - s.size(), s);
    }
    std::string_view in_cima(std::string_view s) const
    {
        return metti(inizio, s);
    }

private:
    static std::size_t pagina_del_sistema()
    {
#ifdef _WIN32
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        return si.dwPageSize;
#else
        return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
    }

    [[noreturn]] static void fallito()
    {
        std::cerr << "cannot map guarded pages\n";
        std::exit(1);
    }

    std::string_view metti(char* dove, std::string_view s) const
    {
        if (s.size() > spazio)
            fallito();
        std::copy(s.begin(), s.end(), dove);
        return {dove, s.size()};
    }

    std::size_t pagina = 0;
    std::size_t spazio = 0;
    char* inizio = nullptr;
};

// Room for the longest text and word of these tests.
const recinto per_il_testo((std::size_t {1} << 20) + (std::size_t {1} << 17));
const recinto per_la_parola(std::size_t {1} << 13);

void confronta_qui(
    std::string_view testo, std::string_view parola, std::size_t voluto, const char* dove)
{
    for (const percorso v : tutti) {
        ++confronti;
        const std::size_t avuto = cerca_per(v, testo, parola);
        if (avuto == voluto)
            continue;
        const auto posizione = [](std::size_t k) { return static_cast<std::ptrdiff_t>(k); };
        std::cerr << nome(v) << ", " << dove << ": text \"" << mostra(testo.substr(0, 200))
                  << "\" (" << testo.size() << " bytes), word \"" << mostra(parola.substr(0, 200))
                  << "\" (" << parola.size() << " bytes): got " << posizione(avuto) << ", want "
                  << posizione(voluto) << '\n';
        std::exit(1);
    }
}

void confronta(std::string_view testo, std::string_view parola)
{
    confronta_qui(testo, parola, testo.find(parola), "in a string");
}

// The bytes that, put after the text, would make the word end there: what
// the longest end of the text that begins the word lacks.
std::string_view completa(std::string_view testo, std::string_view parola)
{
    for (std::size_t k = std::min(testo.size(), parola.size() - 1); k > 0; --k)
        if (testo.substr(testo.size() - k) == parola.substr(0, k))
            return parola.substr(k);
    return parola;
}

// The same, with the text and the word each flush against a page that
// cannot be read, after them and before them; and with the text followed by
// the word and a NUL, as a string's spare bytes might be, which a read past
// the text would find.
void ai_bordi(std::string_view testo, std::string_view parola)
{
    const std::size_t voluto = testo.find(parola);
    const std::string_view x = per_la_parola.in_fondo(parola);
    // First where a read past the text gives a wrong answer, which says more
    // than the fault that the pages give.
    std::string esca(testo);
    esca += completa(testo, parola);
    esca += '\0';
    confronta_qui(
        per_il_testo.in_fondo(esca).substr(0, testo.size()), x, voluto, "the word after it");
    confronta_qui(per_il_testo.in_fondo(testo), x, voluto, "unreadable after");
    confronta_qui(
        per_il_testo.in_cima(testo), per_la_parola.in_cima(parola), voluto, "unreadable before");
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
        r.push_back('b' + ripeti("a", k));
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

// Words over bytes that a lane could mistake, in the last windows of a
// text over the same bytes and past each lane's last full turn.
void ultime_finestre()
{
    const std::string_view alfabeto("\0\x7f\x80\xff"
                                    "a",
        5);
    sequenza s;
    for (std::size_t n = 1; n <= 80; ++n) {
        for (std::size_t m = 1; m <= n && m <= 24; ++m) {
            const std::string parola = a_caso(alfabeto, m, s);
            const std::string testo = a_caso(alfabeto, n, s);
            ai_bordi(testo, parola);
            for (std::size_t d = 0; d < 4 && d + m <= n; ++d) {
                std::string t = testo;
                t.replace(n - m - d, m, parola);
                ai_bordi(t, parola);
            }
        }
    }
}

// Texts on which the prefilter lets through too many windows, long enough for
// it to step aside, with the word first found there or only at the end.
void ripiego()
{
    const std::size_t m = 1000;
    const std::size_t r = (m - 1) / 3;
    const std::size_t n = 1 << 18;
    const std::pair<std::string, std::string> casi[] = {
        {"ba", "bb" + std::string(m - 4, 'a') + "ba"},
        {ripeti("bab", r - 1) + "bb", ripeti("bab", r) + "b"},
        {"z", std::string(m - 1, 'z') + "e"},
        {"ab", ripeti("ab", 40) + "b"},
    };
    for (const auto& [unita, parola] : casi) {
        const std::string testo = ripeti(unita, n / unita.size());
        ai_bordi(testo, parola);
        for (const std::size_t dove : {n / 2, n - parola.size() - 1, n - parola.size()}) {
            std::string t = testo;
            t.replace(dove, parola.size(), parola);
            ai_bordi(t, parola);
        }
    }
}

// Each lane's scan against the plain one, for every start, on texts of
// two letters where windows pass often: vectors and tails of every width,
// the pair's offsets together, apart, and in either order.
void scansioni()
{
    using cerca_dettagli::coppia;
    sequenza s;
    for (int prova = 0; prova < 3000; ++prova) {
        const std::size_t m = 1 + s.sotto(48);
        const std::size_t n = m + s.sotto(200);
        std::string testo(n, 'a');
        for (char& c : testo)
            c = "ab"[s.sotto(2)];
        coppia f {};
        for (std::size_t q = 0; q < 2; ++q) {
            f.o[q] = s.sotto(m);
            f.b[q] = static_cast<unsigned char>("ab"[s.sotto(2)]);
        }
        const auto* t = reinterpret_cast<const unsigned char*>(testo.data());
        const std::size_t ultima = n - m;
        for (std::size_t j = 0; j <= ultima + 1; ++j) {
            const std::size_t voluto = scorri_uno(t, j, ultima, f);
            for (const corsia c : {corsia::otto, corsia::sse2, corsia::avx2}) {
                if (!cerca_dettagli::ha(c))
                    continue;
                ++confronti;
                const std::size_t avuto = cerca_dettagli::scandisci(c, t, j, ultima, f);
                if (avuto != voluto) {
                    std::cerr << "lane " << static_cast<int>(c) << ": offsets " << f.o[0] << ", "
                              << f.o[1] << ", text \"" << testo << "\", word of " << m << ", from "
                              << j << ": got " << avuto << ", want " << voluto << '\n';
                    std::exit(1);
                }
            }
        }
    }
}

// The bytes a word holds, and Horspool's shift by each, against a byte at
// a time.
void presenti_e_salti(const std::string& parola)
{
    const std::size_t m = parola.size();
    const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
    const cerca_dettagli::presenti h = cerca_dettagli::trova_presenti(x, m);
    const cerca_dettagli::ultimo_byte u = cerca_dettagli::ultimi(x, m, h);
    for (std::size_t b = 0; b < 256; ++b) {
        const auto y = static_cast<char>(b);
        const std::size_t prima = parola.substr(0, m - 1).rfind(y);
        const std::size_t voluto = b == x[m - 1] ? 0
            : prima == std::string::npos         ? m
                                                 : m - 1 - prima;
        if (h.ha[b] != (parola.find(y) != std::string::npos) || u.salto[b] != voluto) {
            std::cerr << "byte " << b << " of " << mostra(parola) << ": held " << h.ha[b]
                      << ", shift " << u.salto[b] << ", want " << voluto << '\n';
            std::exit(1);
        }
    }
}

// The prefilter's pair, and the bytes a word holds with the shift by each:
// two offsets of the word, apart, with the word's
// bytes there, the first none rarer elsewhere in the word, the second
// another byte wherever the word has two: words of runs of one byte, long
// and short, the rare ones anywhere among them.
void coppie()
{
    sequenza s;
    for (int prova = 0; prova < 2000; ++prova) {
        std::string parola;
        const std::size_t m = 2 + s.sotto(300);
        while (parola.size() < m)
            parola.append(1 + s.sotto(s.sotto(2) == 0 ? 9 : 200), "ab\0\xff"[s.sotto(4)]);
        parola.resize(m);
        const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
        const cerca_dettagli::coppia c
            = cerca_dettagli::rari(x, m, cerca_dettagli::trova_presenti(x, m));
        using cerca_dettagli::frequenza;
        bool giusta = c.o[0] < m && c.o[1] < m && c.o[0] != c.o[1] && c.b[0] == x[c.o[0]]
            && c.b[1] == x[c.o[1]];
        const bool una = parola.find_first_not_of(parola[0]) == std::string::npos;
        giusta = giusta && (una || c.b[0] != c.b[1]);
        for (std::size_t q = 0; q < m && giusta; ++q)
            giusta = frequenza(x[q]) >= frequenza(c.b[0]);
        if (!giusta) {
            std::cerr << "the pair of " << mostra(parola) << ": " << c.o[0] << ", " << c.o[1]
                      << '\n';
            std::exit(1);
        }
        presenti_e_salti(parola);
    }
    // A byte that begins a UTF-8 letter comes with every accented letter of
    // an Italian text, and with every letter of a Russian one: the pair
    // watches which letter it is, by the bytes that continue them or by a
    // rare ASCII letter.
    for (const std::string_view parola : {"universit\u00e0", "citt\u00e0", "perch\u00e9 no",
             "\u043f\u0440\u0435\u0434\u043b\u043e\u0436\u0435\u043d\u0438\u0435"}) {
        const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
        const cerca_dettagli::coppia c = cerca_dettagli::rari(
            x, parola.size(), cerca_dettagli::trova_presenti(x, parola.size()));
        for (const unsigned char b : c.b) {
            if (b >= 0xC2 && b <= 0xF4) {
                std::cerr << "the pair of " << mostra(std::string(parola))
                          << " watches a byte that begins a letter\n";
                std::exit(1);
            }
        }
    }
}

// Random texts over two, four and 27 letters, long enough for the
// prefilter to turn off or stay on and for the shifts by the last byte to
// be long or short, with
// words of every length about their limits, of the text's letters or of
// five of them, found nowhere, once, or only at the end.
void profondi()
{
    sequenza s;
    const std::size_t n = 1 << 16;
    const std::string_view lettere = "abcdefghijklmnopqrstuvwxyz ";
    // The text's letters, and the word's: a word of few letters shifts by
    // long runs of bytes, which in a text of many it mostly lacks.
    const std::pair<std::string_view, std::string_view> alfabeti[]
        = {{"ab", "ab"}, {"ACGT", "ACGT"}, {lettere, lettere}, {lettere, "aeiou"}};
    for (const auto& [del_testo, della_parola] : alfabeti) {
        std::string testo(n, ' ');
        for (char& c : testo)
            c = del_testo[s.sotto(del_testo.size())];
        for (const std::size_t m : {2U, 3U, 4U, 5U, 7U, 8U, 9U, 15U, 16U, 17U, 31U, 32U, 40U, 100U,
                 255U, 256U, 1000U, 5000U}) {
            std::string parola(m, ' ');
            for (char& c : parola)
                c = della_parola[s.sotto(della_parola.size())];
            // One letter repeated: every pair but one is missing from it.
            if (m == 100)
                parola.assign(m, della_parola[0]);
            ai_bordi(testo, parola);
            for (const std::size_t dove : {n / 2, n - m - 1, n - m}) {
                std::string t = testo;
                t.replace(dove, m, parola);
                ai_bordi(t, parola);
            }
        }
    }
}

// Texts whose last windows are where the search changes its way: the last
// byte's shift stopping once a unit, the prefilter letting every other
// window through and turning off, a long word's windows agreeing with it
// for hundreds of bytes. Each text ends in every way the word's last
// windows can, the bytes that would complete the word standing after it.
void cambi()
{
    // The shifts stop once a unit; the word but its last byte ends the
    // text. At 300 bytes Two-Way steps where they stop.
    for (const std::size_t m : {32U, 33U, 40U, 64U, 255U, 300U}) {
        for (const char z : {'\0', 'b'}) {
            const std::string parola = std::string(m - 1, 'a') + z;
            const std::string unita = '#' + parola.substr(1);
            for (std::size_t k = 250; k <= 262; ++k) {
                const std::string prima = ripeti(unita, k);
                for (std::size_t r = 0; r < m; r += m < 64 ? 1 : 7) {
                    const std::string testo = prima + unita.substr(0, r) + parola.substr(0, m - 1);
                    ai_bordi(testo, parola);
                    ai_bordi(prima + unita.substr(0, r), parola);
                }
            }
        }
    }
    // A long word whose shifts stop every ten bytes at windows that pass the
    // prefilter and agree for hundreds, the word studied where the first
    // stops.
    {
        const std::string unita = "b" + std::string(9, 'a');
        const std::string parola = ripeti(unita, 100);
        std::string testo = ripeti(unita, 300);
        for (std::size_t i = 997; i < testo.size(); i += 1000)
            testo[i] = '#';
        for (std::size_t n = parola.size(); n <= parola.size() + 2000; ++n)
            ai_bordi(testo.substr(0, n), parola);
    }
    // The prefilter lets every other window through, and takes stock of them
    // in the last windows of the text.
    const std::pair<std::string, std::string> casi[] = {
        {"ab", ripeti("ab", 40) + "b"},
        {"ab", ripeti("ab", 12) + "b"},
        {"aab", ripeti("aab", 20) + "b"},
    };
    for (const auto& [unita, parola] : casi) {
        const std::string testo = ripeti(unita, 4000);
        for (std::size_t n = parola.size(); n <= 4000; ++n)
            ai_bordi(testo.substr(0, n), parola);
    }
}

// Copies of unita side by side, each with a byte changed, to n bytes.
std::string copie_cambiate(const std::string& unita, std::size_t n, sequenza& s)
{
    std::string r;
    while (r.size() < n) {
        std::string copia = unita;
        copia[s.sotto(copia.size())] = '#';
        r += copia;
    }
    r.resize(n);
    return r;
}

// A text that opens otherwise than it goes on, then prose in which the
// prefilter and the shifts pay, the word found far into it, at its end, or
// nowhere: a line of '=', which the prefilter's two bytes let through,
// for a word framed in '='; near copies of a word of two units, which keep the
// prefilter and the shifts from paying.
void ritorni()
{
    std::string prosa;
    sequenza s;
    const std::string_view lettere = "abcdefghijklmnopqrstuvwxyz =\n";
    for (std::size_t i = 0; i < (std::size_t {1} << 18); ++i)
        prosa += lettere[s.sotto(lettere.size())];
    const auto ovunque = [&prosa](const std::string& apertura, const std::string& parola) {
        const std::string testo = apertura + prosa;
        ai_bordi(testo, parola);
        for (const std::size_t dove :
            {apertura.size() + 1000, testo.size() / 2, testo.size() - parola.size()}) {
            std::string t = testo;
            t.replace(dove, parola.size(), parola);
            ai_bordi(t, parola);
        }
    };
    const std::string titolo = "======================= contiene =======================";
    for (const std::size_t apertura : {4096U, 70000U})
        ovunque(std::string(apertura, '='), titolo);
    std::string unita(20, ' ');
    for (char& c : unita)
        c = lettere[s.sotto(26)];
    ovunque(copie_cambiate(unita, 70000, s), unita + unita);
}

// Where the prefilter turns off and where it is called again, by the
// plainest lane and by the processor's best: the window where the last
// call before a gap of calls ended, and where the first after it began.
std::vector<std::size_t> cambi_del_prefiltro(std::string_view testo, std::string_view parola)
{
    using cerca_dettagli::voce;
    struct annota : cerca_dettagli::regole {
        std::vector<std::pair<std::size_t, std::size_t>>* chiamate;
        void spesa(voce v, std::size_t dove, std::size_t quanto) const
        {
            if (v == voce::chiamata)
                chiamate->emplace_back(dove, dove + quanto);
        }
    };
    std::vector<std::size_t> r;
    for (const corsia c : {corsia::otto, corsia::automatica}) {
        std::vector<std::pair<std::size_t, std::size_t>> fatte;
        annota a;
        a.chiamate = &fatte;
        cerca(testo, parola, c, a);
        // A gap of calls, between the end of one and the start of the next.
        for (auto p = fatte.begin(); p != fatte.end() && std::next(p) != fatte.end(); ++p)
            if (p->second + parola.size() + 64 < std::next(p)->first) {
                r.push_back(p->second);
                r.push_back(std::next(p)->first);
            }
    }
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

// Texts whose last windows are about where the prefilter is called again
// after its pause: near copies of a unit, each with a byte changed, on
// which it does not pay, then prose, on which it does; each text ends in
// every way the last windows can about there, with and without the word.
void al_ritorno()
{
    const std::string_view lettere = "abcdefghijklmnopqrstuvwxyz ";
    const struct {
        std::string_view alfabeto;
        std::size_t unita;
        std::size_t volte;
    } casi[] = {
        {"ACGT", 20, 2},
        {lettere, 7, 1},
        {lettere, 20, 2},
        {"ab", 20, 13},
    };
    for (const auto& c : casi) {
        sequenza s;
        std::string unita(c.unita, ' ');
        for (char& b : unita)
            b = c.alfabeto[s.sotto(c.alfabeto.size())];
        const std::string parola = ripeti(unita, c.volte);
        const std::size_t m = parola.size();
        std::string testo = copie_cambiate(unita, 4096, s);
        while (testo.size() < 3 * cerca_dettagli::blocco)
            testo += lettere[s.sotto(lettere.size())];
        const std::size_t passo = m < 64 ? 1 : 7;
        for (const std::size_t e : cambi_del_prefiltro(testo, parola))
            for (std::size_t n = e + m > 2 * m + 64 ? e + m - 64 - 2 * m : m;
                 n <= e + 2 * m + 64 && n <= testo.size(); n += passo) {
                const std::string t = testo.substr(0, n);
                ai_bordi(t, parola);
                ai_bordi(t.substr(0, n - m) + parola, parola);
            }
    }
}

// Bytes from their hexadecimal digits.
std::string da_esadecimale(std::string_view cifre)
{
    std::string r;
    for (std::size_t i = 0; i + 1 < cifre.size(); i += 2)
        r += static_cast<char>(std::stoi(std::string(cifre.substr(i, 2)), nullptr, 16));
    return r;
}

// Inputs on which the fuzzer once found a fault, word and text: a scan
// given fewer units than a block of 64 windows costs, in the text's last
// 64 windows, read past its end.
void dal_fuzzer()
{
    const std::pair<std::string_view, std::string_view> casi[] = {
        {
            "61626361626162636162616263616261626361626162636162616263616261626361626162636162"
            "61626361626162636162616263616261626361626162636162616263616261626162636162616263"
            "61626162636162616263616261626361626161626361626162636162616263616162616263616261"
            "62636162616263616261626361626162626361626162636162616263616261626361626162636162"
            "61626361616263626162616263616261626361626162636162616263616261000000000000000000",
            "00000000000000000000000000000000000000000000000000000000000000000000000000000062"
            "63616261626362636162616263616261626361626162636162616263616261626361626162636162"
            "61626361626162636162616263616261626361626162636162976162636162616263616261626361"
            "62616263616261626361626162636162616263616261626361626162636162616263616261626361"
            "62616263626361626162636162616263616261626361626162636162616263616261626361626162"
            "63616261626361626162636162616263616261626361626100000000000000000000000000000000"
            "00000000000000000000000000000000000000000000000000000000000000000062636162626361"
            "626162636162616263616261626761636162616263616261626361626162639f9d9e9d9c9e9d9e62"
            "636162616263616261ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"
            "ffffffffffffffffffffffffffffffffffffffffff626361626162636162616263616261ffffff01"
            "616263616261626361626162636162616263616261626361626162636162616361",
        },
    };
    for (const auto& [parola, testo] : casi)
        ai_bordi(da_esadecimale(testo), da_esadecimale(parola));
}

// The text ending about where the prefilter turns off or is called again,
// its last scan with fewer windows than a vector.
void finiti_ai_cambi(std::string_view testo, std::string_view parola)
{
    const std::size_t m = parola.size();
    for (const std::size_t e : cambi_del_prefiltro(testo, parola))
        for (std::size_t k = e + m > 64 ? e + m - 64 : m; k <= e + m + 64 && k <= testo.size(); ++k)
            ai_bordi(testo.substr(0, k), parola);
}

// The word a window before, at and after each place where the prefilter
// turns off or is called again.
void piantata_ai_cambi(const std::string& testo, std::string_view parola)
{
    const std::size_t m = parola.size();
    ai_bordi(testo, parola);
    for (const std::size_t e : cambi_del_prefiltro(testo, parola))
        for (const std::size_t d : {e - 1, e, e + 1}) {
            if (e == 0 || d + m > testo.size())
                continue;
            std::string t = testo;
            t.replace(d, m, parola);
            ai_bordi(t, parola);
        }
}

// The word planted about every place where the prefilter turns off or is
// called again, a window before, at and after it, against unreadable pages:
// prose, texts on which the prefilter stops paying and pays again often,
// and long words.
void ai_cambi()
{
    sequenza s(34);
    const std::size_t n = (std::size_t {1} << 20) + (std::size_t {1} << 16);
    const std::string lettere = "abcdefghijklmnopqrstuvwxyz";
    struct caso {
        std::string testo;
        std::string parola;
    };
    std::vector<caso> casi;
    casi.push_back({inglese(n, s), a_caso(lettere, 16, s)});
    {
        std::string t = a_caso("01", n / 4, s);
        for (std::size_t k = t.find("00000100"); k != std::string::npos;
             k = t.find("00000100", k + 1))
            t[k + 7] = '#';
        casi.push_back({t, "00000100"});
    }
    {
        const std::string x = a_caso(lettere, 40, s);
        std::string t;
        while (t.size() < n / 4) {
            t += inglese(3000, s);
            for (int k = 0; k < 80; ++k)
                t += x.substr(0, 39) + '#';
        }
        casi.push_back({t, x});
    }
    {
        std::string t;
        while (t.size() < n / 4)
            t += a_caso("01", 4099, s) + inglese(4099, s);
        casi.push_back({t, "people"});
    }
    casi.push_back({inglese(n / 4, s), a_caso(lettere, 300, s)});
    casi.push_back({inglese(n / 4, s), a_caso(lettere, 5000, s)});
    for (const caso& c : {casi[2], casi[3]})
        finiti_ai_cambi(std::string_view(c.testo).substr(0, std::size_t {1} << 18), c.parola);
    for (const caso& c : casi)
        piantata_ai_cambi(c.testo, c.parola);
}

// A periodic word of 256 bytes, A B A with A = " z" + "a" * 10, over a text
// where its right part keeps agreeing a period further on: the windows
// that the shifts stop at there fail the prefilter's bytes, and what a step of
// Two-Way knew of the window before must not be taken for theirs.
void dopo_i_salti()
{
    const std::string a = " z" + std::string(10, 'a');
    const std::string b
        = std::string(160, 'b') + '`' + std::string(25, 'b') + '^' + std::string(45, 'b');
    const std::string parola = a + b + a;
    const std::string testo = std::string(600, 'a') + ripeti("aa`^a", 300)
        + ripeti("^`bbaaaaa", 600) + 'Z' + parola.substr(1) + 'Z' + parola.substr(12);
    ai_bordi(testo, parola);
    ai_bordi(testo + parola, parola);
}

// Two-Way alone over a word cut before its last byte, 'b', a run of 'a',
// then 'c': in a text with 'c' ending every window m bytes apart, after a
// byte that the word lacks there, it moves on m bytes a step for three
// bytes compared, faster than the pace at which memchr is paid for; the
// text then ends in more than a window without 'c', which memchr must not
// look past.
void passi_lunghi()
{
    for (const std::size_t m : {256U, 300U, 1000U}) {
        const std::string parola = 'b' + std::string(m - 2, 'a') + 'c';
        const std::string unita = std::string(m - 1, 'd') + 'c';
        for (const std::size_t volte : {20U, 100U})
            ai_bordi(ripeti(unita, volte) + std::string(m + 5, 'd'), parola);
    }
}

// Of each prefix of x, the longest proper border: what Knuth, Morris and
// Pratt shift by.
std::vector<std::size_t> bordi(std::string_view x)
{
    std::vector<std::size_t> b(x.size() + 1, 0);
    for (std::size_t i = 1, k = 0; i < x.size(); ++i) {
        while (k > 0 && x[i] != x[k])
            k = b[k];
        k += x[i] == x[k] ? 1 : 0;
        b[i + 1] = k;
    }
    return b;
}

// The first occurrence by Knuth, Morris and Pratt: linear on any input,
// where find is quadratic on the periodic texts below.
std::size_t kmp(std::string_view t, std::string_view x)
{
    if (x.empty())
        return 0;
    const std::vector<std::size_t> b = bordi(x);
    for (std::size_t i = 0, k = 0; i < t.size(); ++i) {
        while (k > 0 && t[i] != x[k])
            k = b[k];
        k += t[i] == x[k] ? 1 : 0;
        if (k == x.size())
            return i + 1 - k;
    }
    return std::string_view::npos;
}

// A word of one of the shapes that make the search change its ways: over
// two, four or 27 letters or any byte, a unit repeated with a tail (periodic),
// A B A as above, or runs of one byte about another.
std::string parola_a_caso(sequenza& s)
{
    static const std::size_t lunghezze[] = {2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64,
        100, 255, 256, 257, 300, 1000, 4095, 4096, 4097, 6000};
    static const std::string_view alfabeti[]
        = {"ab", "ACGT", "abcdefghijklmnopqrstuvwxyz ", std::string_view("\0\x80\xff a", 5)};
    const std::size_t m = lunghezze[s.sotto(std::size(lunghezze))];
    const std::string_view alfabeto = alfabeti[s.sotto(std::size(alfabeti))];
    const auto lettere = [&](std::size_t n) {
        std::string r(n, ' ');
        for (char& c : r)
            c = alfabeto[s.sotto(alfabeto.size())];
        return r;
    };
    std::string r;
    switch (s.sotto(4)) {
    case 0:
        r = lettere(m);
        break;
    case 1: {
        const std::string unita = lettere(1 + s.sotto(std::min<std::size_t>(m, 40)));
        while (r.size() < m)
            r += unita;
        break;
    }
    case 2: {
        // A B A, A ending in a run of one byte.
        const std::size_t k = 1 + m / 40;
        const std::string a = lettere(k) + std::string(k, alfabeto[s.sotto(alfabeto.size())]);
        r = a + lettere(m > 2 * a.size() ? m - 2 * a.size() : 0) + a;
        break;
    }
    default:
        r = std::string(m / 2, alfabeto[0]) + alfabeto[1] + std::string(m, alfabeto[0]);
    }
    r.resize(m);
    return r;
}

// c made another byte, at random.
void cambia(char& c, sequenza& s)
{
    c = static_cast<char>(static_cast<unsigned char>(c) ^ (1 + s.sotto(255)));
}

// A text of n bytes or more, made of pieces that steer the search, one
// after another at random: prose, a run of one of the word's bytes, a
// stretch of the word's period or of a piece of it, near copies of the word
// each with a byte changed, the word with its first or last byte changed,
// such a copy overlapped by the word, two of the word's bytes at their
// distance every few bytes, and the word itself.
std::string testo_a_pezzi(const std::string& x, std::size_t n, sequenza& s)
{
    const std::string_view prosa = "abcdefghijklmnopqrstuvwxyz  \n=";
    const std::size_t m = x.size();
    const std::size_t periodo = m - bordi(x).back();
    std::string r;
    while (r.size() < n) {
        const std::size_t lungo = 1 + s.sotto(s.sotto(4) == 0 ? 70000 : 3000);
        switch (s.sotto(9)) {
        case 0:
            for (std::size_t i = 0; i < lungo; ++i)
                r += prosa[s.sotto(prosa.size())];
            break;
        case 1:
            r.append(lungo, x[s.sotto(m)]);
            break;
        case 2: {
            // The word's period, or a piece of the word, over and over,
            // from a place within it.
            const std::size_t da = s.sotto(m);
            const std::string unita = s.sotto(2) == 0
                ? x.substr(0, periodo)
                : x.substr(da, 1 + s.sotto(std::min<std::size_t>(m - da, 300)));
            for (std::size_t i = s.sotto(unita.size()); i < lungo; ++i)
                r += unita[i % unita.size()];
            break;
        }
        case 3:
            for (std::size_t k = 0; k < 1 + lungo / m && r.size() < n + m; ++k) {
                std::string c = x;
                cambia(c[s.sotto(m)], s);
                r += c;
            }
            break;
        case 4:
        case 5: {
            // The word with its first or last byte changed.
            std::string c = x;
            cambia(c[s.sotto(2) == 0 ? 0 : m - 1], s);
            r += c;
            break;
        }
        case 6: {
            // The word with its first byte changed, then all of it but a
            // few bytes of its start: windows that agree with it for most
            // of its length, a little apart.
            const std::size_t k = 1 + s.sotto(1 + m / 16);
            std::string c = x;
            cambia(c[0], s);
            r += c + x.substr(std::min(k, m - 1));
            break;
        }
        case 7: {
            // Two of the word's bytes as far apart as there, every few
            // bytes, in a run of a third: one window in so many agrees with
            // the word at those two places.
            const std::size_t p = 2 + s.sotto(9);
            const std::size_t a = s.sotto(m);
            const std::size_t b = s.sotto(m);
            std::string unita(p, x[s.sotto(m)]);
            unita[a % p] = x[a];
            unita[b % p] = x[b];
            for (std::size_t i = 0; i < lungo; ++i)
                r += unita[(i + a) % p];
            break;
        }
        default:
            r += x;
        }
    }
    return r;
}

// Random words of every shape, studied and not, over texts of such pieces,
// each against a linear reference and at the edges of unreadable pages.
void a_pezzi(int quanti)
{
    sequenza s;
    for (int k = 0; k < quanti; ++k) {
        const std::string parola = parola_a_caso(s);
        const std::size_t n = parola.size() + s.sotto(s.sotto(3) == 0 ? 300000 : 20000);
        const std::string testo = testo_a_pezzi(parola, n, s).substr(0, n);
        const std::size_t voluto = kmp(testo, parola);
        const std::string_view x = per_la_parola.in_fondo(parola);
        confronta_qui(per_il_testo.in_fondo(testo), x, voluto, "pieces, unreadable after");
        confronta_qui(per_il_testo.in_cima(testo), per_la_parola.in_cima(parola), voluto,
            "pieces, unreadable before");
    }
}

} // namespace

int main(int argc, char** argv)
{
    esaustivo("abc", 9, 6);
    esaustivo(std::string_view("\0\x80\xff", 3), 7, 4);
    periodici();
    ultime_finestre();
    ripiego();
    scansioni();
    coppie();
    profondi();
    cambi();
    ritorni();
    al_ritorno();
    ai_cambi();
    dal_fuzzer();
    dopo_i_salti();
    passi_lunghi();
    // More texts of pieces than the usual run's: cerca_test N.
    a_pezzi(argc > 1 ? static_cast<int>(std::strtol(argv[1], nullptr, 10)) : 400);
    std::cout << confronti << " searches agree with std::string_view::find\n";
    return 0;
}
