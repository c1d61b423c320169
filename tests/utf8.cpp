// The UTF-8 codec that the console's screen and the terminal's keys share:
// each form that is a character, each that is none, and one cut short, with
// either answer for a byte that is no UTF-8; and every character written
// and read back.
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include "mostra.h"
#include "utf8.h"

namespace {

int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

// The two answers for a byte that is no UTF-8: the screen's, and the keys'.
char32_t sostituto(unsigned char /*b*/)
{
    return utf::sostituto;
}

char32_t fuga(unsigned char b)
{
    return 0xDC00 + b;
}

struct caso {
    const char* nome;
    std::string dati;
    // What each read gives in turn with the keys' answer, until the bytes
    // are taken; 0 for a byte that is no UTF-8.
    std::vector<utf::lettera> voluti;
};

const caso casi[] = {
    {"ASCII and NUL", std::string("a\0\x7f", 3), {{'a', 1}, {0, 1}, {0x7F, 1}}},
    {"two, three and four bytes", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd\xf0\x90\x80\x80",
        {{0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0xFFFD, 3}, {0x10000, 4}}},
    {"the largest", "\xf4\x8f\xbf\xbf", {{0x10FFFF, 4}}},
    {"bytes that begin nothing", "\x80\xbf\xc0\xc1\xf5\xff",
        {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
    {"a longer form", "\xe0\x9f\xbf\xf0\x8f\xbf\xbf",
        {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
    {"a surrogate", "\xed\xa0\x80\xed\x9f\xbf", {{0, 1}, {0, 1}, {0, 1}, {0xD7FF, 3}}},
    {"past U+10FFFF", "\xf4\x90\x80\x80", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}},
    {"a start broken by a letter", "\xe2\x82x\xc3(", {{0, 1}, {0, 1}, {'x', 1}, {0, 1}, {'(', 1}}},
};

// As U+ writes a character: four hex digits at least.
std::string esadecimale(char32_t c)
{
    static const char cifre[] = "0123456789ABCDEF";
    std::string r = "U+";
    int k = 20;
    while (k > 12 && (c >> k) == 0)
        k -= 4;
    for (; k >= 0; k -= 4)
        r += cifre[(c >> k) & 0xFU];
    return r;
}

std::string codici(const utf::lettera& l)
{
    return esadecimale(l.c) + " of " + std::to_string(l.lunga) + " bytes";
}

// A case read through with the keys' answer or the screen's.
void letta(const caso& c, bool chiave)
{
    const auto* p = reinterpret_cast<const unsigned char*>(c.dati.data());
    std::size_t i = 0;
    for (const utf::lettera& v : c.voluti) {
        const utf::lettera l = chiave ? utf::prendi(p + i, c.dati.size() - i, true, fuga)
                                      : utf::prendi(p + i, c.dati.size() - i, true, sostituto);
        utf::lettera atteso = v;
        if (v.c == 0 && p[i] != 0)
            atteso.c = chiave ? fuga(p[i]) : utf::sostituto;
        if (l.c != atteso.c || l.lunga != atteso.lunga) {
            sbaglia(std::string(c.nome) + " at byte " + std::to_string(i),
                codici(l) + ", want " + codici(atteso));
            return;
        }
        i += l.lunga;
    }
    if (i != c.dati.size())
        sbaglia(c.nome, "bytes left over");
}

// A case's first character cut short: with more to come it waits, without
// its first byte is alone.
void tagliata(const caso& c)
{
    const auto* p = reinterpret_cast<const unsigned char*>(c.dati.data());
    const utf::lettera intera = utf::prendi(p, c.dati.size(), true, fuga);
    for (std::size_t n = 1; n < intera.lunga; ++n) {
        const utf::lettera attesa = utf::prendi(p, n, true, fuga);
        const utf::lettera sola = utf::prendi(p, n, false, fuga);
        if (attesa.lunga != 0 || sola.lunga != 1 || sola.c != fuga(p[0]))
            sbaglia(std::string(c.nome) + " cut to " + std::to_string(n) + " bytes",
                codici(attesa) + " with more to come, " + codici(sola) + " without");
    }
}

void lettere()
{
    for (const caso& c : casi) {
        letta(c, false);
        letta(c, true);
        tagliata(c);
    }
}

// Every character but the surrogates, written and read back.
void ritorno()
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c == 0xD800)
            c = 0xE000;
        char b[4];
        const auto n = static_cast<std::size_t>(utf::metti(b, c) - b);
        const utf::lettera l
            = utf::prendi(reinterpret_cast<const unsigned char*>(b), n, false, sostituto);
        const std::size_t voluta = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (l.c != c || l.lunga != n || n != voluta) {
            sbaglia(esadecimale(c),
                "written as \"" + mostra(std::string(b, n)) + "\", read as " + codici(l));
            return;
        }
    }
}

} // namespace

int main()
{
    lettere();
    ritorno();
    if (errori != 0)
        return 1;
    std::cout << "UTF-8 is read and written as it should be, with either answer\n";
    return 0;
}
