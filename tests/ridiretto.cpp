// A redirected input read by its first bytes, against scripted sources: a
// UTF-16 BOM of either order makes the rest UTF-16, held as UTF-8; a UTF-8
// BOM at the start is left out; anything else is its bytes, up to a 0x1A.
// Each input is read whole and split at every byte, one byte a read, and
// interrupted; the source is never read once its end is given, nor past
// the first byte that is no BOM's before that byte's line is handed out.
#include <cerrno>
#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mostra.h"
#include "ridiretto.h"
#include "riga.h"
#include "stringa.h"

namespace {

int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

// The raw bytes of a redirected input, in reads of the sizes given, then
// as asked; every other read fails with EINTR where interrotta.
class grezzo final : public fonte {
public:
    std::string dati;
    std::vector<std::size_t> pezzi;
    bool interrotta = false;
    std::size_t pos = 0;
    int letture = 0;
    int dopo_la_fine = 0;

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (finita)
            ++dopo_la_fine;
        if (interrotta && (letture++ % 2) == 0) {
            errno = EINTR;
            return -1;
        }
        std::size_t k = std::min(quanti, dati.size() - pos);
        if (prossimo < pezzi.size())
            k = std::min(k, pezzi[prossimo++]);
        dati.copy(dove, k, pos);
        pos += k;
        finita = k == 0;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    std::size_t prossimo = 0;
    bool finita = false;
};

std::string le(std::u16string_view u)
{
    std::string r;
    for (const char16_t c : u) {
        r += static_cast<char>(c & 0xFF);
        r += static_cast<char>(c >> 8);
    }
    return r;
}

std::string be(std::u16string_view u)
{
    std::string r;
    for (const char16_t c : u) {
        r += static_cast<char>(c >> 8);
        r += static_cast<char>(c & 0xFF);
    }
    return r;
}

struct caso {
    const char* nome;
    std::string dati;
    codifica c;
    std::vector<std::string> righe; // then the end
};

std::vector<caso> casi()
{
    const std::string le_bom = "\xFF\xFE";
    const std::string be_bom = "\xFE\xFF";
    const std::string u8_bom = "\xEF\xBB\xBF";
    return {
        {"UTF-16LE", le_bom + le(u"ciao mondo\r\nmondo\r\n"), codifica::utf16le,
            {"ciao mondo", "mondo"}},
        {"UTF-16BE", be_bom + be(u"ciao mondo\r\nmondo\r\n"), codifica::utf16be,
            {"ciao mondo", "mondo"}},
        {"UTF-16LE letters, an emoji, U+011A whose low byte is 0x1A, U+0D0A",
            le_bom + le(u"citt\u00e0 \U0001F600 \u011a\u0d0a\nx"), codifica::utf16le,
            {"citt\xc3\xa0 \xf0\x9f\x98\x80 \xc4\x9a\xe0\xb4\x8a", "x"}},
        {"UTF-16BE, a lone CR kept, CR CR LF keeps one", be_bom + be(u"a\rb\r\r\nc"),
            codifica::utf16be, {"a\rb\r", "c"}},
        {"UTF-16LE ended by U+001A",
            le_bom
                + le(u"ab\x1a"
                     u"cd\nx\n"),
            codifica::utf16le, {"ab"}},
        {"UTF-16LE with a byte left over", le_bom + le(u"ab") + "c", codifica::utf16le,
            {"ab\xef\xbf\xbd"}},
        {"UTF-16LE's BOM alone", le_bom, codifica::utf16le, {}},
        {"UTF-8 with a BOM", u8_bom + "ciao\r\nmondo\n", codifica::tale_quale, {"ciao", "mondo"}},
        {"UTF-8, a BOM past the start kept", u8_bom + "a" + u8_bom + "\n" + u8_bom + "b\n",
            codifica::tale_quale, {"a" + u8_bom, u8_bom + "b"}},
        {"bytes, cp1252", "citt\xe0\r\n\xe8\n", codifica::tale_quale, {"citt\xe0", "\xe8"}},
        {"bytes ended by 0x1A",
            "ab\x1a"
            "cd\nx\n",
            codifica::tale_quale, {"ab"}},
        {"bytes that begin as a BOM does",
            "\xEF\xBB"
            "a\n\xFF\n",
            codifica::tale_quale,
            {"\xEF\xBB"
             "a",
                "\xFF"}},
        {"bytes, a UTF-16 BOM past the start", "a\xFF\xFE\n", codifica::tale_quale, {"a\xFF\xFE"}},
        {"two bytes of a BOM, then the end", "\xEF\xBB", codifica::tale_quale, {"\xEF\xBB"}},
        {"one byte of a BOM, then the end", "\xFE", codifica::tale_quale, {"\xFE"}},
        {"nothing", "", codifica::tale_quale, {}},
    };
}

void controlla(const std::string& nome, const caso& k, grezzo& g)
{
    fonte_ridiretta f(g);
    lettore l(f);
    stringa riga;
    for (std::size_t i = 0; i <= k.righe.size() + 1; ++i) {
        try {
            l.leggi(riga);
        } catch (const errore_lettura& e) {
            sbaglia(nome, "read error " + std::to_string(e.causa));
            return;
        }
        const std::string_view voluta
            = i < k.righe.size() ? std::string_view(k.righe[i]) : std::string_view();
        if (std::string_view(riga) != voluta) {
            sbaglia(nome,
                "line " + std::to_string(i) + " is \"" + mostra(riga) + "\", not \""
                    + mostra(voluta) + "\"");
            return;
        }
    }
    if (f.letta() != k.c)
        sbaglia(nome, "read as another codifica");
    if (g.dopo_la_fine != 0)
        sbaglia(nome, "read again after the end of the input");
}

void ogni_spezzatura()
{
    for (const caso& k : casi()) {
        const std::size_t n = k.dati.size();
        std::vector<std::pair<std::string, std::vector<std::size_t>>> vie
            = {{"whole", {}}, {"a byte a read", std::vector<std::size_t>(n + 1, 1)}};
        for (std::size_t i = 1; i < n; ++i)
            vie.push_back({"split at " + std::to_string(i), {i}});
        for (const auto& [come, pezzi] : vie) {
            for (const bool interrotta : {false, true}) {
                grezzo g;
                g.dati = k.dati;
                g.pezzi = pezzi;
                g.interrotta = interrotta;
                controlla(
                    std::string(k.nome) + ", " + come + (interrotta ? ", interrupted" : ""), k, g);
            }
        }
    }
}

// A line typed into a pipe is answered before the next is written: the
// first byte that begins no BOM ends the looking, and a UTF-8 BOM's two
// bytes wait for the third.
void nessuna_attesa()
{
    struct prova {
        const char* nome;
        std::string prima; // the first line, in reads of a byte
    };
    const prova prove[] = {{"a line of bytes", "a\n"},
        {"a line after a UTF-8 BOM",
            "\xEF\xBB\xBF"
            "a\n"},
        {"a line that begins as a UTF-8 BOM",
            "\xEF\xBB"
            "a\n"}};
    for (const prova& p : prove) {
        grezzo g;
        g.dati = p.prima + "resto\n";
        g.pezzi = std::vector<std::size_t>(p.prima.size(), 1);
        fonte_ridiretta f(g);
        lettore l(f);
        try {
            stringa riga;
            l.leggi(riga);
        } catch (const errore_lettura&) {
            sbaglia(p.nome, "read error");
        }
        if (g.pos != p.prima.size())
            sbaglia(p.nome, "read " + std::to_string(g.pos) + " bytes for the first line");
    }
}

// A read that fails while the BOM is looked for fails the line, with its
// errno.
void guasto()
{
    class rotto final : public fonte {
    public:
        std::ptrdiff_t leggi(char* /*dove*/, std::size_t /*quanti*/) override
        {
            errno = EIO;
            return -1;
        }
    } r;
    fonte_ridiretta f(r);
    lettore l(f);
    try {
        stringa riga;
        l.leggi(riga);
        sbaglia("a failed first read", "no read error");
    } catch (const errore_lettura& e) {
        if (e.causa != EIO)
            sbaglia("a failed first read", "errno " + std::to_string(e.causa));
    }
}

} // namespace

int main()
{
    ogni_spezzatura();
    nessuna_attesa();
    guasto();
    if (errori != 0)
        return 1;
    std::cout << "a redirected input is read by its BOM on every script\n";
    return 0;
}
