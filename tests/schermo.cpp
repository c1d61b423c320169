// The redraw against a terminal of the test's own: after every edit of a
// seeded random run (letters of one to four bytes, wide ones, combining
// marks, controls, bytes that are no UTF-8, C1 controls; put in, taken out,
// the cursor moved), what the terminal shows of the line, drawn a change at
// a time, is what it shows of the same line drawn at once, and the cursor
// stands where that line's character at the cursor is.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "schermo.h"

namespace {

// A terminal as xterm behaves: a row's last column waits to wrap, a wide
// character that does not fit goes to the next row, a combining mark joins
// the cell before the cursor.
struct video {
    std::size_t larga;
    std::vector<std::vector<std::string>> celle;
    std::size_t r = 0, c = 0;
    bool attesa = false;

    explicit video(std::size_t l)
        : larga(l)
    {
    }

    std::string& cella(std::size_t y, std::size_t x)
    {
        if (celle.size() <= y)
            celle.resize(y + 1, std::vector<std::string>(larga));
        return celle[y][x];
    }

    void metti(const std::string& g, int w)
    {
        if (w == 0) {
            std::size_t x = attesa ? c : c > 0 ? c - 1 : 0;
            if (x > 0 && cella(r, x).empty())
                --x;
            cella(r, x) += g;
            return;
        }
        if (attesa || c + static_cast<std::size_t>(w) > larga) {
            ++r;
            c = 0;
            attesa = false;
        }
        cella(r, c) = g;
        if (w == 2)
            cella(r, c + 1).clear();
        c += static_cast<std::size_t>(w);
        if (c >= larga) {
            c = larga - 1;
            attesa = true;
        }
    }

    void pulisci()
    {
        for (std::size_t y = r; y < celle.size(); ++y)
            for (std::size_t x = y == r ? c : 0; x < larga; ++x)
                celle[y][x].clear();
    }

    // ESC [ n F, from s[i]; gives the byte past it.
    std::size_t sequenza(const std::string& s, std::size_t i)
    {
        std::size_t j = i + 2;
        std::size_t n = 0;
        for (; s[j] >= '0' && s[j] <= '9'; ++j)
            n = n * 10 + static_cast<std::size_t>(s[j] - '0');
        n = j == i + 2 ? 1 : n;
        switch (s[j]) {
        case 'A':
            r = r > n ? r - n : 0;
            break;
        case 'B':
            r += n;
            break;
        case 'C':
            c = std::min(larga - 1, c + n);
            break;
        case 'D':
            c = c > n ? c - n : 0;
            break;
        case 'J':
            pulisci();
            break;
        default:
            std::exit(2);
        }
        attesa = false;
        return j + 1;
    }

    void controllo(unsigned char b)
    {
        if (b == '\r')
            c = 0;
        else if (b == '\n')
            ++r;
        else if (c > 0)
            --c;
        attesa = false;
    }

    void scrivi(const std::string& s)
    {
        for (std::size_t i = 0; i < s.size();) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b == '\x1b') {
                i = sequenza(s, i);
            } else if (b == '\r' || b == '\n' || b == '\b') {
                controllo(b);
                ++i;
            } else {
                const auto* p = reinterpret_cast<const unsigned char*>(s.data() + i);
                const utf::lettera l = utf::prendi(
                    p, s.size() - i, false, [](unsigned char) { return utf::sostituto; });
                metti(s.substr(i, l.lunga), b < 0x80 ? 1 : wcwidth(static_cast<wchar_t>(l.c)));
                i += l.lunga;
            }
        }
    }

    std::string righe()
    {
        std::string t;
        for (const auto& riga : celle) {
            for (const auto& g : riga)
                t += g.empty() ? std::string(" ") : g;
            t += '|';
        }
        return t;
    }
};

const char* const pezzi[] = {"a", "b", " ", "\xc3\xa0", "\xe4\xb8\xad", "\xf0\x9f\x98\x80",
    "\xcc\x81", "\x01", "\x7f", "\xff", "\xc3", "\xc2\x9e", "\xe4\xb8", "\t", "xyz"};

// A character as the screen shows it.
std::string forma(const tasto::segno& g, const std::string& byte)
{
    if (g.f == tasto::forma::propria)
        return byte;
    if (g.f == tasto::forma::controllo)
        return {'^', static_cast<char>(g.c ^ 0x40)};
    char b[16];
    (void)std::snprintf(b, sizeof b, "\\U+%04X", static_cast<unsigned>(g.c));
    return b;
}

std::size_t tira(std::mt19937& caso)
{
    return static_cast<std::size_t>(caso());
}

// One edit of riga, the cursor cur moved with it: the first byte changed,
// the line's size where none is.
std::size_t modifica(std::mt19937& caso, std::string& riga, std::size_t& cur)
{
    const std::size_t scelta = tira(caso) % 4;
    if (scelta == 0 && !riga.empty()) {
        const std::size_t da = tira(caso) % riga.size();
        riga.erase(da, 1 + tira(caso) % std::min<std::size_t>(4, riga.size() - da));
        cur = da;
        return da;
    }
    if (scelta == 1) {
        cur = tira(caso) % (riga.size() + 1);
        return riga.size();
    }
    std::string p;
    for (std::size_t n = 1 + tira(caso) % (scelta == 3 ? 40 : 2); n > 0; --n)
        p += pezzi[tira(caso) % std::size(pezzi)];
    riga.insert(cur, p);
    cur += p.size();
    return cur - p.size();
}

// The cursor at a character's start, as the editor keeps it.
std::size_t carattere_di(const std::string& riga, std::size_t cur)
{
    const tasto::testo t {riga, {}};
    std::size_t i = 0;
    while (i < riga.size() && i + tasto::segno_di(t, i, tasto::insieme::utf8).lungo <= cur)
        i += tasto::segno_di(t, i, tasto::insieme::utf8).lungo;
    return std::min(cur, i);
}

// The line drawn at once, and where the character at cur lands.
struct atteso {
    std::string righe;
    std::size_t y = 0;
    std::size_t x = 0;
};

atteso di_colpo(const std::string& riga, std::size_t cur, std::size_t larga)
{
    const tasto::testo t {riga, {}};
    video w(larga);
    atteso a;
    for (std::size_t i = 0;;) {
        const tasto::segno g = i < riga.size() ? tasto::segno_di(t, i, tasto::insieme::utf8)
                                               : tasto::segno {0, 1, tasto::forma::propria, 0};
        if (i == cur) {
            const bool largo = g.f == tasto::forma::propria && g.colonne > 1;
            const bool giu = w.attesa || w.c + (largo ? g.colonne : 1) > larga;
            a.y = w.r + (giu ? 1 : 0);
            a.x = giu ? 0 : w.c;
        }
        if (i == riga.size())
            break;
        w.scrivi(forma(g, riga.substr(i, g.lungo)));
        i += g.lungo;
    }
    a.righe = w.righe();
    return a;
}

// The rows drawn, without the empty rows at the end.
std::string senza_vuote(std::string s, std::size_t larga)
{
    const std::string vuota = std::string(larga, ' ') + "|";
    while (s.ends_with(vuota))
        s.resize(s.size() - vuota.size());
    return s;
}

int prova(unsigned seme, std::size_t larga)
{
    std::mt19937 caso(seme);
    tasto::schermo s(tasto::insieme::utf8, tasto::guida::ansi);
    s.nuova_riga("\r\n");
    s.larghezza(larga);
    video v(larga);
    std::string riga;
    std::size_t cur = 0;
    for (int passo = 0; passo < 200; ++passo) {
        const std::size_t k = modifica(caso, riga, cur);
        cur = carattere_di(riga, cur);
        const std::string_view r(riga);
        s.disegna({r.substr(0, cur), r.substr(cur)}, k, cur);
        v.scrivi(s.uscita());
        s.uscita().clear();
        const atteso a = di_colpo(riga, cur, larga);
        const std::string visto = senza_vuote(v.righe(), larga);
        if (visto != senza_vuote(a.righe, larga)) {
            (void)std::fprintf(stderr, "seed %u, step %d: drawn %s\n  want %s\n", seme, passo,
                visto.c_str(), a.righe.c_str());
            return 1;
        }
        if (v.r != a.y || v.c != a.x) {
            (void)std::fprintf(stderr, "seed %u, step %d: cursor at %zu,%zu, want %zu,%zu in %s\n",
                seme, passo, v.r, v.c, a.y, a.x, visto.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main()
{
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        std::puts("no C.UTF-8 locale: not tried");
        return 77;
    }
    for (unsigned seme = 1; seme <= 30; ++seme)
        for (const std::size_t larga :
            {std::size_t {3}, std::size_t {7}, std::size_t {10}, std::size_t {80}})
            if (prova(seme, larga) != 0)
                return 1;
    return 0;
}
