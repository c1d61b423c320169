// The console's UTF-16 against scripted consoles: what is typed, split into
// reads in every way, arrives as UTF-8 under the console's rules; a console
// that refuses large reads, and one that drops what a line holds past the
// request; and UTF-8 written out reaches the screen in pieces that split no
// character, bytes that are no UTF-8 through the screen's code page.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console_finta.h"
#include "mostra.h"
#include "sentinella.h"
#include "utf16.h"

namespace {

constexpr std::size_t tutto = tasti::tutto;

int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

// All that the source gives, read quanti bytes at a time, up to its end;
// then two more reads, which must find the end too.
std::string tutta(tasti& t, std::size_t quanti, const std::string& caso)
{
    fonte_utf8 f(t);
    std::string r;
    std::vector<char> buf(quanti);
    for (;;) {
        const std::ptrdiff_t k = f.leggi(buf.data(), quanti);
        if (k < 0) {
            sbaglia(caso, "read error");
            return r;
        }
        if (k == 0)
            break;
        if (static_cast<std::size_t>(k) > quanti)
            sbaglia(caso, "a read overflows its buffer");
        r.append(buf.data(), static_cast<std::size_t>(k));
    }
    const std::size_t letti = t.pos;
    if (f.leggi(buf.data(), quanti) != 0 || f.leggi(buf.data(), quanti) != 0)
        sbaglia(caso, "input after its end");
    // cppcheck-suppress knownConditionTrueFalse ; f reads t
    if (t.pos != letti)
        sbaglia(caso, "the console read after the end of the input");
    return r;
}

struct caso {
    const char* nome;
    std::u16string dati;
    std::string voluti;
};

// Typed, and what the reader gets.
const caso casi[] = {
    {"lines", u"ab\r\ncd\r\n", "ab\ncd\n"},
    {"lone CR kept", u"x\r\ry\r\n\r", "x\r\ry\n\r"},
    {"LF alone", u"a\nb", "a\nb"},
    {"two, three and four bytes", u"\u00e8\u20ac\U0001F600\r\n",
        "\xc3\xa8\xe2\x82\xac\xf0\x9f\x98\x80\n"},
    {"Ctrl-Z at the start of a line", u"ab\r\n\x1a\r\ncd\r\n", "ab\n"},
    {"Ctrl-Z alone", u"\x1a\r\n", ""},
    {"Ctrl-Z inside a line",
        u"ab\x1a"
        u"cd\r\n",
        "ab"},
    {"Ctrl-Z after a CR", u"a\r\x1a", "a\r"},
    {"unpaired high surrogate",
        u"\xd800"
        u"a\xd800\r\n\xd800",
        "\xef\xbf\xbd"
        "a\xef\xbf\xbd\n\xef\xbf\xbd"},
    {"unpaired low surrogate", u"\xdc00\xd83d\xde00\xde00",
        "\xef\xbf\xbd\xf0\x9f\x98\x80\xef\xbf\xbd"},
    {"two high surrogates, then a low one", u"\xd83d\xd83d\xde00", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
    {"high surrogate before Ctrl-Z", u"\xd83d\x1a", "\xef\xbf\xbd"},
};

// Every split of each script into reads, and the smallest buffer.
void spezzature()
{
    for (const caso& c : casi) {
        const std::size_t n = c.dati.size();
        for (std::size_t tagli = 0; tagli < (std::size_t {1} << n) / 2; ++tagli) {
            tasti t;
            t.dati = c.dati;
            std::size_t ultimo = 0;
            for (std::size_t i = 1; i <= n; ++i) {
                if (i == n || ((tagli >> (i - 1)) & 1U) != 0) {
                    t.pezzi.push_back(i - ultimo);
                    ultimo = i;
                }
            }
            const std::string nome = std::string(c.nome) + ", split " + std::to_string(tagli);
            const std::string avuti = tutta(t, 64, nome);
            if (avuti != c.voluti) {
                sbaglia(nome, "got \"" + mostra(avuti) + "\"");
                break;
            }
        }
        tasti t;
        t.dati = c.dati;
        const std::string avuti = tutta(t, fonte_utf8::minimo, c.nome);
        if (avuti != c.voluti)
            sbaglia(std::string(c.nome) + ", one unit a read", "got \"" + mostra(avuti) + "\"");
    }
}

// Lines of three-byte letters, longer than a read, through the reader, from
// a console that refuses requests above soglia units: the reads halve and
// stay at the first size that passes; below the floor of 512 bytes the refusal
// is a read error.
void console_piccola()
{
    struct prova {
        std::size_t soglia;
        std::size_t richiesta; // units: a block of 64 KiB is 21844
        int rifiuti;
    };
    const std::u16string lunga(3000, u'\u20ac');
    std::string voluta;
    for (std::size_t i = 0; i < lunga.size(); ++i)
        voluta += "\xe2\x82\xac";
    for (const prova p :
        {prova {tutto, 1398100, 0}, prova {1398100, 1398100, 0}, prova {1398099, 699049, 1},
            prova {40000, 21844, 6}, prova {21844, 21844, 6}, prova {20000, 10921, 7},
            prova {10000, 5460, 8}, prova {1000, 681, 11}, prova {169, 169, 13}}) {
        tasti t;
        t.dati = lunga;
        t.dati += u"\r\n";
        t.dati += t.dati;
        t.soglia = p.soglia;
        fonte_utf8 f(t);
        lettore l(f);
        const std::string nome = "console taking at most " + std::to_string(p.soglia) + " units";
        try {
            stringa riga;
            for (int i = 0; i < 2; ++i) {
                l.leggi(riga);
                if (std::string_view(riga) != voluta)
                    sbaglia(nome,
                        "line " + std::to_string(i) + " of " + std::to_string(riga.size())
                            + " bytes");
            }
        } catch (const errore_lettura&) {
            sbaglia(nome, "read error");
        }
        if (t.passata != p.richiesta)
            sbaglia(nome, "reads of " + std::to_string(t.passata) + " units");
        if (t.senza_memoria != p.rifiuti)
            sbaglia(nome, std::to_string(t.senza_memoria) + " requests refused");
    }
    tasti t;
    t.dati = u"a\r\n";
    t.soglia = 168;
    // cppcheck-suppress unreadVariable ; read through f
    fonte_utf8 f(t);
    lettore l(f);
    try {
        stringa riga;
        l.leggi(riga);
        sbaglia("console refusing even the smallest read", "no read error");
    } catch (const errore_lettura&) {
    }
}

// A console that keeps no more of a line than the request holds, less CR LF:
// a line as long as a person might paste arrives whole, and on a console
// that refuses the large request it is cut where it is cut in a block.
void console_a_righe()
{
    struct prova {
        std::size_t soglia;
        std::size_t lunga; // units of the line that arrive
    };
    const std::size_t n = 300000;
    for (const prova p : {prova {tutto, n}, prova {21844, 21842}}) {
        tasti t;
        t.a_righe = true;
        for (std::size_t i = 0; i < n; ++i)
            t.dati += static_cast<char16_t>(u'a' + i % 26);
        t.dati += u"\r\nxyz\r\n";
        t.soglia = p.soglia;
        fonte_utf8 f(t);
        lettore l(f);
        const std::string nome = "a line of " + std::to_string(n) + " units, at a console taking "
            + (p.soglia == tutto ? std::string("any request")
                                 : "at most " + std::to_string(p.soglia));
        try {
            stringa riga;
            l.leggi(riga);
            std::string voluta;
            for (std::size_t i = 0; i < p.lunga; ++i)
                voluta += static_cast<char>('a' + i % 26);
            if (std::string_view(riga) != voluta)
                sbaglia(nome, "a line of " + std::to_string(riga.size()) + " bytes");
            l.leggi(riga);
            if (std::string_view(riga) != "xyz")
                sbaglia(nome, "the next line is \"" + mostra(riga) + "\"");
        } catch (const errore_lettura&) {
            sbaglia(nome, "read error");
        }
    }
}

// Keeps each piece written; reads each byte that is no UTF-8 as the letter
// U+0100 more, and keeps each run of them that it is given.
class video final : public uscita16 {
public:
    std::vector<std::u16string> pezzi;
    std::vector<std::string> pagine;
    bool rotto = false;

    bool scrivi(const char16_t* da, std::size_t quanti) override
    {
        if (rotto) {
            errno = ENOSPC;
            return false;
        }
        pezzi.emplace_back(da, quanti);
        return true;
    }

    void pagina(const unsigned char* da, std::size_t quanti, std::u16string& a) override
    {
        pagine.emplace_back(reinterpret_cast<const char*>(da), quanti);
        for (std::size_t i = 0; i < quanti; ++i)
            a += static_cast<char16_t>(0x100 + da[i]);
    }
};

struct scrittura {
    const char* nome;
    std::vector<std::string> pezzi; // written in turn, each flushed
    std::u16string voluto;
    std::vector<std::string> pagine; // the runs given to the code page
};

std::u16string ripeti(const std::u16string& s, std::size_t volte)
{
    std::u16string r;
    for (std::size_t i = 0; i < volte; ++i)
        r += s;
    return r;
}

std::string ripeti(const std::string& s, std::size_t volte)
{
    std::string r;
    for (std::size_t i = 0; i < volte; ++i)
        r += s;
    return r;
}

void scritture()
{
    const scrittura casi_scritti[] = {
        {"a line", {"ciao \xc3\xa8\n"}, u"ciao \u00e8\r\n", {}},
        {"a character cut by a flush", {"a\xf0\x9f", "\x98\x80", "\n"}, u"a\U0001F600\r\n", {}},
        {"bytes that are no character", {"\xff\xc3(\xe2\x82\n\xed\xa0\x80\xc0\xaf\n"},
            u"\u01ff\u01c3(\u01e2\u0182\r\n\u01ed\u01a0\u0180\u01c0\u01af\r\n",
            {"\xff\xc3", "\xe2\x82", "\xed\xa0\x80\xc0\xaf"}},
        {"a code page's letters among UTF-8", {"caff\xe8 citt\xc3\xa0 \xef\xbf\xbd\x85\n"},
            u"caff\u01e8 citt\u00e0 \ufffd\u0185\r\n", {"\xe8", "\x85"}},
        // The start of a character, cut by a flush, is held; completed it is
        // a character, and followed by no continuation, a run of its own.
        {"a run then a start cut by a flush", {"\x85\xe2\x82", "\xac\x85\xe2", "x\n"},
            u"\u0185\u20ac\u0185\u01e2x\r\n", {"\x85", "\x85", "\xe2"}},
        // A piece of 8192 units would end inside the first pair.
        {"a long line of pairs", {ripeti("x", 8191) + ripeti("\xf0\x9f\x98\x80", 20000) + "\n"},
            ripeti(u"x", 8191) + ripeti(u"\U0001F600", 20000) + u"\r\n", {}},
        {"a long line of ASCII", {ripeti("ab\n", 12000)}, ripeti(u"ab\r\n", 12000), {}},
    };
    for (const scrittura& s : casi_scritti) {
        video v;
        scrittore_utf16 w(v);
        std::ostream o(&w);
        for (const std::string& p : s.pezzi)
            o << p << std::flush;
        std::u16string avuto;
        for (const std::u16string& p : v.pezzi) {
            if (p.size() > scrittore_utf16::pezzo)
                sbaglia(s.nome, "a piece of " + std::to_string(p.size()) + " units");
            if (!p.empty() && (utf::alto(p.back()) || utf::basso(p.front())))
                sbaglia(s.nome, "a piece splits a character");
            avuto += p;
        }
        if (avuto != s.voluto)
            sbaglia(s.nome,
                "the screen got " + std::to_string(avuto.size()) + " units, want "
                    + std::to_string(s.voluto.size()));
        if (v.pagine != s.pagine)
            sbaglia(s.nome, std::to_string(v.pagine.size()) + " runs given to the code page");
        if (!o)
            sbaglia(s.nome, "the stream failed");
    }
}

// A failed write fails the stream, and the sentinel over it keeps the errno
// of that write, not of the calls after it.
void scritture_fallite()
{
    video v;
    v.rotto = true;
    scrittore_utf16 w(v);
    sentinella g;
    g.sopra(&w);
    std::ostream o(&g);
    if (o << "a" << std::endl)
        sbaglia("a screen that cannot be written", "the stream did not fail");
    errno = EINTR;
    o.clear();
    o << "b" << std::flush;
    if (g.causa() != ENOSPC)
        sbaglia("a screen that cannot be written", "errno " + std::to_string(g.causa()));

    video buono;
    scrittore_utf16 w2(buono);
    sentinella h;
    h.sopra(&w2);
    std::ostream o2(&h);
    errno = EIO;
    o2 << "a" << 'b' << std::endl;
    if (!o2 || h.causa() != 0)
        sbaglia("a screen written", "errno " + std::to_string(h.causa()));

    // A host that reads a blurred errno anew has its reading kept.
    video rotto;
    rotto.rotto = true;
    scrittore_utf16 w3(rotto);
    sentinella k;
    k.sopra(&w3);
    k.interpreta([](int e) { return e == ENOSPC ? EPIPE : e; });
    std::ostream o3(&k);
    o3 << "a" << std::endl;
    if (k.causa() != EPIPE)
        sbaglia("a screen that cannot be written, its errno read by the host",
            "errno " + std::to_string(k.causa()));
}

} // namespace

int main()
{
    spezzature();
    console_piccola();
    console_a_righe();
    scritture();
    scritture_fallite();
    if (errori != 0)
        return 1;
    std::cout << "the console's UTF-16 comes and goes whole on every script\n";
    return 0;
}
