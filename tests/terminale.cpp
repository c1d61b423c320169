// The keys of a terminal against scripted sources: what is typed, split into
// reads in every way and interrupted, gives the same keys, and the keys give
// back the bytes typed, whatever they are; and the word that Ctrl-W deletes.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "mostra.h"
#include "terminale.h"

namespace {

int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

// Bytes handed out as a script says, every other read interrupted when
// asked.
class copione final : public fonte {
public:
    std::string dati;
    std::vector<std::size_t> pezzi; // the size of each read in turn; then as asked
    bool interrotta = false;
    std::size_t pos = 0;

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (interrotta && (chiamate++ % 2) == 0) {
            errno = EINTR;
            return -1;
        }
        std::size_t k = std::min(dati.size() - pos, quanti);
        if (prossimo < pezzi.size())
            k = std::min(k, pezzi[prossimo++]);
        dati.copy(dove, k, pos);
        pos += k;
        return static_cast<std::ptrdiff_t>(k);
    }

    bool console() override { return true; }
    long long rimanenti() override { return -1; }

private:
    std::size_t prossimo = 0;
    unsigned chiamate = 0;
};

// Every key up to the end, which must stay the end.
std::u32string tasti(copione& c, const std::string& caso)
{
    tasto::lettore_tasti l(c);
    std::u32string r;
    for (;;) {
        char32_t k = 0;
        const int n = l.prendi(k);
        if (n == 1) {
            r += k;
            continue;
        }
        if (n == 0)
            break;
        if (errno != EINTR) {
            sbaglia(caso, "read error");
            return r;
        }
    }
    char32_t k = 0;
    if (l.prendi(k) != 0)
        sbaglia(caso, "a key after the end");
    return r;
}

std::string byte(const std::u32string& k)
{
    std::string r;
    for (const char32_t c : k)
        tasto::codifica(r, c);
    return r;
}

std::string codici(const std::u32string& k)
{
    std::string r;
    for (const char32_t c : k)
        r += " U+" + std::to_string(static_cast<unsigned long>(c));
    return r;
}

constexpr char32_t f = tasto::fuga;

struct caso {
    const char* nome;
    std::string dati;
    std::u32string voluti;
};

// Typed, and the keys that the editor gets.
const caso casi[] = {
    {"ASCII and an arrow", "a\x1b[Db\r", U"a\x1b[Db\r"},
    {"two, three and four bytes", "\xc3\xa0\xe2\x82\xac\xf0\x9f\x98\x80",
        U"\u00e0\u20ac\U0001F600"},
    {"NUL", std::string("a\0b", 3), {U'a', f, U'b'}},
    {"bytes that start nothing", "\x80\xbf\xc0\xc1\xf5\xff",
        {f + 0x80, f + 0xbf, f + 0xc0, f + 0xc1, f + 0xf5, f + 0xff}},
    {"a character cut short", "\xe2\x82x\xf0\x9f\x98",
        {f + 0xe2, f + 0x82, U'x', f + 0xf0, f + 0x9f, f + 0x98}},
    {"a longer form, a surrogate, past U+10FFFF", "\xe0\x80\x80\xed\xa0\x80\xf4\x90\x80\x80",
        {f + 0xe0, f + 0x80, f + 0x80, f + 0xed, f + 0xa0, f + 0x80, f + 0xf4, f + 0x90, f + 0x80,
            f + 0x80}},
    {"the largest and U+FFFD", "\xf4\x8f\xbf\xbf\xef\xbf\xbd", U"\U0010FFFF\uFFFD"},
    {"a letter after a byte alone", "\xff\xc3\xa8", {f + 0xff, U'\u00e8'}},
};

// The sizes of reads that split n bytes after byte i wherever bit i - 1 of
// tagli is set.
std::vector<std::size_t> pezzi(std::size_t n, std::size_t tagli)
{
    std::vector<std::size_t> r;
    std::size_t ultimo = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n || ((tagli >> (i - 1)) & 1U) != 0) {
            r.push_back(i - ultimo);
            ultimo = i;
        }
    }
    return r;
}

// Every split of each script into reads, with and without interruptions;
// the keys give back the bytes.
void spezzature()
{
    for (const caso& c : casi) {
        const std::size_t n = c.dati.size();
        if (byte(c.voluti) != c.dati)
            sbaglia(c.nome, "the keys give \"" + mostra(byte(c.voluti)) + "\"");
        for (std::size_t tagli = 0; tagli < (std::size_t {1} << n) / 2; ++tagli) {
            for (const bool interrotta : {false, true}) {
                copione s;
                s.dati = c.dati;
                s.interrotta = interrotta;
                s.pezzi = pezzi(n, tagli);
                const std::string nome = std::string(c.nome) + ", split " + std::to_string(tagli)
                    + (interrotta ? ", interrupted" : "");
                const std::u32string avuti = tasti(s, nome);
                if (avuti != c.voluti) {
                    sbaglia(nome, "got" + codici(avuti));
                    break;
                }
            }
        }
    }
}

// Any bytes at all come back as they were: every string of up to two bytes,
// and random ones, of bytes that are often UTF-8's, in random reads.
void ritorno()
{
    std::vector<std::string> prove;
    for (unsigned a = 0; a < 256; ++a) {
        prove.emplace_back(1, static_cast<char>(a));
        for (unsigned b = 0; b < 256; ++b)
            prove.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    // xorshift: the same bytes on every host.
    std::uint32_t x = 20;
    const auto g = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    const unsigned char spesso[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc2,
        0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4, 0xf5};
    for (int i = 0; i < 20000; ++i) {
        std::string s(g() % 12, '\0');
        for (char& c : s)
            c = static_cast<char>(spesso[g() % sizeof spesso]);
        prove.push_back(s);
    }
    for (const std::string& p : prove) {
        copione s;
        s.dati = p;
        for (std::size_t i = 0; i < p.size(); ++i)
            s.pezzi.push_back(1 + g() % 3);
        const std::string nome = "the bytes \"" + mostra(p) + "\"";
        if (byte(tasti(s, nome)) != p)
            sbaglia(nome, "do not come back");
    }
}

void parole()
{
    struct prova {
        const char32_t* riga;
        std::size_t cursore;
        std::size_t cancellati;
    };
    const prova prove[] = {
        {U"", 0, 0},
        {U"ciao", 4, 4},
        {U"ciao mondo", 10, 5},
        {U"ciao foo/bar  ", 14, 9},
        {U"ciao \t ", 7, 7},
        {U"ciao mondo", 7, 2},
        {U"ciao mondo", 5, 5},
        {U"ciao mondo", 0, 0},
        {U"a\U0001F600b c", 3, 3},
    };
    for (const prova& p : prove) {
        const std::size_t k = tasto::parola(p.riga, p.riga + p.cursore);
        if (k != p.cancellati)
            sbaglia("Ctrl-W at " + std::to_string(p.cursore) + " of \"" + byte(p.riga) + "\"",
                std::to_string(k) + " deleted, want " + std::to_string(p.cancellati));
    }
}

} // namespace

int main()
{
    spezzature();
    ritorno();
    parole();
    if (errori != 0)
        return 1;
    std::cout << "the keys of a terminal come whole on every script, and give back its bytes\n";
    return 0;
}
