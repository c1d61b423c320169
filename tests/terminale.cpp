// The keys of a terminal against scripted sources: what is typed, split into
// reads in every way and interrupted, gives the same keys, escape sequences
// among them, and the keys give back the bytes typed, whatever they are, in
// UTF-8 and by the locale's set alike; the word that Ctrl-W deletes, the
// rows that a line fills, and the question that a redraw shows again;
// libedit's lists of its bindings read back, and what each key may keep.
#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "mostra.h"
#include "tasti.h"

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
    std::vector<std::size_t> pause; // the bytes handed out when a read is a pause instead
    std::size_t pos = 0;

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (pausa < pause.size() && pause[pausa] == pos) {
            ++pausa;
            errno = EINTR;
            return -1;
        }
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

private:
    std::size_t prossimo = 0;
    std::size_t pausa = 0;
    unsigned chiamate = 0;
};

// A user's file that binds PageDown.
class utente final : public tasto::legami {
public:
    bool legata(std::string_view s) override { return s == "\x1b[6~"; }
};

// Every key up to the end, which must stay the end.
std::u32string tasti(copione& c, const std::string& caso,
    const tasto::codice& cod = tasto::codice {}, tasto::legami* altri = nullptr)
{
    tasto::lettore_tasti l(c, cod, altri);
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

std::string byte(const std::u32string& k, const tasto::codice& cod = tasto::codice {})
{
    std::string r;
    for (const char32_t c : k)
        cod.scrivi(r, c);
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
constexpr char32_t csi = tasto::csi;
constexpr char32_t ss3 = tasto::ss3;
constexpr char32_t ignoto = tasto::ignoto;
constexpr char32_t esc = 0x1B;

struct caso {
    const char* nome;
    std::string dati;
    std::u32string voluti;
};

// Typed, and the keys that the editor gets. A sequence bound to nothing is
// one key that rings the bell, and one that the user's file binds comes as
// sent.
const caso casi[] = {
    {"ASCII and an arrow", "a\x1b[Db\r", {U'a', csi, U'D', U'b', U'\r'}},
    {"PageUp, Insert, F5, Shift-Home, Ctrl-Delete", "\x1b[5~\x1b[2~\x1b[15~\x1b[1;2H\x1b[3;5~",
        {ignoto, ignoto, ignoto, ignoto, ignoto}},
    {"Ctrl-Left, Alt-Right, the keypad's Home", "a\x1b[1;5D\x1b[1;3C\x1bOH",
        {U'a', csi, U'1', U';', U'5', U'D', csi, U'1', U';', U'3', U'C', ss3, U'H'}},
    {"PageDown bound by the user", "\x1b[6~b", {esc, U'[', U'6', U'~', U'b'}},
    {"ESC before a letter, and at the end",
        "\x1b"
        "b\x1b",
        {esc, U'b', esc}},
    {"ESC [ cut short by the end", "x\x1b[1;", {U'x', esc, U'[', U'1', U';'}},
    {"a byte that ends no sequence", "\x1b[1\x01", {esc, U'[', U'1', 1}},
    {"a sequence too long", "\x1b[" + std::string(40, '1') + "A",
        std::u32string {esc, U'['} + std::u32string(40, U'1') + U"A"},
    {"a C1 CSI, and a C1 control that starts nothing", "\xc2\x9bH\xc2\x85",
        {csi, U'H', f + 0xc2, f + 0x85}},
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
    // Alt before a sequence, as rxvt sends it: the key with Alt, which the
    // table binds for Left and Right alone.
    {"Alt-Left and Alt-Right as ESC and the key", "ab\x1b\x1b[D\x1b\x1bOCc",
        {U'a', U'b', csi, U'1', U';', U'3', U'D', csi, U'1', U';', U'3', U'C', U'c'}},
    {"Alt with Up, Delete and Ctrl-Left", "\x1b\x1b[A\x1b\x1b[3~\x1b\x1b[1;5D",
        {ignoto, ignoto, ignoto}},
    {"ESC before ESC and a letter",
        "\x1b\x1b"
        "b",
        {esc, esc, U'b'}},
    {"the Linux console's F1 to F5", "ab\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[Ec",
        {U'a', U'b', ignoto, ignoto, ignoto, ignoto, ignoto, U'c'}},
    {"ESC [ [ and no letter", "\x1b[[1", {esc, U'[', U'[', U'1'}},
    {"a mouse report", "ab\x1b[M !!c", {U'a', U'b', U'c'}},
    {"a mouse report past column 95",
        "\x1b[M#\xff\x1b"
        "c",
        {U'c'}},
    {"a mouse report cut short by the end", "\x1b[M !", {esc, U'[', U'M', U' ', U'!'}},
    {"the keypad's Enter is no mouse report", "\x1bOMc", {ignoto, U'c'}},
    {"a colour's reply, ended by BEL",
        "ab\x1b]11;rgb:0000/0000/0000\x07"
        "c",
        {U'a', U'b', U'c'}},
    {"a colour's reply, ended by ESC \\", "\x1b]11;rgb:ffff/ffff/ffff\x1b\\c", {U'c'}},
    {"a DCS reply", "ab\x1bP1$r0m\x1b\\c", {U'a', U'b', U'c'}},
    {"APC, PM and SOS strings", "\x1b_a\x1b\\\x1b^b\x07\x1bXc\x1b\\d", {U'd'}},
    {"C1's ST and DCS in UTF-8",
        "\x1b]0;\xc3\xa8\xc2\x9c\xc2\x90x\x07"
        "d",
        {U'd'}},
    {"a string that an ESC ends", "\x1b]0;t\x1b[Dc", {csi, U'D', U'c'}},
    {"a control in a string makes it its bytes", "\x1b]0;t\rx",
        {esc, U']', U'0', U';', U't', U'\r', U'x'}},
    {"a string cut short by the end", "\x1b]0;t", {esc, U']', U'0', U';', U't'}},
    {"a string longer than its bound", "\x1b]" + std::string(tasto::stringa_massima, 'x') + "\x07",
        {U'x', U'x', 7}},
    {"ESC, intermediates and a final byte", "\x1b F\x1b(B\x1b#8\x1b$)Ac", {U'c'}},
    {"ESC and an intermediate at the end", "\x1b(", {esc, U'('}},
};

// Whether a split cuts after byte i: bit i - 1 of tagli.
bool taglia(std::size_t tagli, std::size_t i)
{
    return i - 1 < sizeof tagli * CHAR_BIT && ((tagli >> (i - 1)) & 1U) != 0;
}

// The sizes of reads that split n bytes after byte i wherever bit i - 1 of
// tagli is set.
std::vector<std::size_t> pezzi(std::size_t n, std::size_t tagli)
{
    std::vector<std::size_t> r;
    std::size_t ultimo = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        if (i == n || taglia(tagli, i)) {
            r.push_back(i - ultimo);
            ultimo = i;
        }
    }
    return r;
}

// Whether a split cuts a read right after an ESC, or after ESC and one
// byte other than [ and O, which a terminal never does with a sequence: an
// ESC alone in its read is a key of its own, and so is ESC with a letter,
// Alt and the letter.
bool dopo_esc(const std::string& dati, std::size_t tagli)
{
    for (std::size_t i = 1; i < dati.size(); ++i) {
        if (!taglia(tagli, i))
            continue;
        if (dati[i - 1] == '\x1b')
            return true;
        if (i >= 2 && dati[i - 2] == '\x1b' && dati[i - 1] != '[' && dati[i - 1] != 'O')
            return true;
    }
    return false;
}

// Every split of a short script of n bytes; of a long one, every single
// cut.
std::vector<std::size_t> tagli_di(std::size_t n)
{
    std::vector<std::size_t> r;
    if (n < 16) {
        for (std::size_t t = 0; t < (std::size_t {1} << n) / 2; ++t)
            r.push_back(t);
        return r;
    }
    r.push_back(0);
    for (std::size_t i = 0; i + 1 < n && i < sizeof(std::size_t) * CHAR_BIT; ++i)
        r.push_back(std::size_t {1} << i);
    return r;
}

// Every split of each script into reads, with and without interruptions;
// the keys give back the bytes, but for a sequence, which is a key.
void spezzature()
{
    utente u;
    for (const caso& c : casi) {
        const std::size_t n = c.dati.size();
        if (c.dati.find('\x1b') == std::string::npos && byte(c.voluti) != c.dati)
            sbaglia(c.nome, "the keys give \"" + mostra(byte(c.voluti)) + "\"");
        for (const std::size_t tagli : tagli_di(n)) {
            if (dopo_esc(c.dati, tagli))
                continue;
            for (const bool interrotta : {false, true}) {
                copione s;
                s.dati = c.dati;
                s.interrotta = interrotta;
                s.pezzi = pezzi(n, tagli);
                const std::string nome = std::string(c.nome) + ", split " + std::to_string(tagli)
                    + (interrotta ? ", interrupted" : "");
                const std::u32string avuti = tasti(s, nome, tasto::codice {}, &u);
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

// An ESC that a read ends, with more to come, is a key of its own, as a
// lone ESC typed in vi's insert mode; ESC [ waits for the rest. What has
// come before a pause is taken as it is: a sequence cut short is its bytes,
// but ESC [ and ESC O, which are Esc and a key bound to nothing, so that
// libedit does not take the key after into a sequence of its own; a string
// is taken whole with what has come. A pause is an empty read in the
// script, which the reader sees as an interrupted read, and after which it
// is told that its wait is over, as the editor does.
void esc_da_solo()
{
    struct prova {
        const char* nome;
        std::vector<std::string> letture;
        std::u32string voluti;
    };
    const prova prove[] = {
        {"ESC, then [D", {"\x1b", "[D"}, {esc, U'[', U'D'}},
        {"ESC [, then D", {"\x1b[", "D"}, {csi, U'D'}},
        {"ESC [1;, then 5D", {"\x1b[1;", "5D"}, {csi, U'1', U';', U'5', U'D'}},
        {"ESC [, a pause, then c", {"\x1b[", "", "c"}, {esc, ignoto, U'c'}},
        {"ESC O, a pause, then c", {"\x1bO", "", "c"}, {esc, ignoto, U'c'}},
        {"ESC, [, a pause, then c", {"\x1b", "[", "", "c"}, {esc, ignoto, U'c'}},
        {"ESC, then [c", {"\x1b", "[c"}, {esc, U'[', U'c'}},
        {"ESC, [, then c", {"\x1b", "[", "c"}, {esc, U'[', U'c'}},
        {"ESC, a pause, then [", {"\x1b", "", "["}, {esc, U'['}},
        {"ESC ESC [, a pause, then D", {"\x1b\x1b[", "", "D"}, {esc, esc, ignoto, U'D'}},
        {"ESC [1;, a pause, then 5D", {"\x1b[1;", "", "5D"}, {esc, U'[', U'1', U';', U'5', U'D'}},
        {"a mouse report cut short, a pause", {"\x1b[M!", "", "!c"},
            {esc, U'[', U'M', U'!', U'!', U'c'}},
        {"a string without its end, a pause, then c", {"\x1b]11;rgb:00", "", "c"}, {U'c'}},
        {"ESC ], then c", {"\x1b]", "c"}, {esc, U']', U'c'}},
        {"ESC P, then c", {"\x1bP", "c"}, {esc, U'P', U'c'}},
        {"ESC ., then d", {"\x1b.", "d"}, {esc, U'.', U'd'}},
        {"ESC (, then B", {"\x1b(", "B"}, {esc, U'(', U'B'}},
        {"ESC ( (, then B", {"\x1b((", "B"}, {}},
        {"C1's OSC, then a reply", {"\xc2\x9d", "0;t\ac"}, {U'c'}},
        {"a letter cut short, a pause", {"\xe2\x82", "", "\xac"}, {f + 0xe2, f + 0x82, f + 0xac}},
        {"no pause is waited for with nothing held", {"ab", "", "c"}, {U'a', U'b', U'c'}},
    };
    for (const prova& p : prove) {
        copione s;
        for (const std::string& l : p.letture) {
            if (l.empty())
                s.pause.push_back(s.dati.size());
            s.dati += l;
            if (!l.empty())
                s.pezzi.push_back(l.size());
        }
        tasto::lettore_tasti l(s);
        std::u32string avuti;
        for (;;) {
            char32_t k = 0;
            const int r = l.prendi(k);
            if (r == 1)
                avuti += k;
            else if (r == 0 || errno != EINTR)
                break;
            else if (l.aspetta())
                l.scaduto();
        }
        if (avuti != p.voluti)
            sbaglia(p.nome, "got" + codici(avuti));
    }
}

// The rest of what is held is waited for attesa_ms from the time that it
// was first held, however often the wait is broken, as by signals.
void attese()
{
    copione s;
    s.dati = "\x1b[";
    s.pause = {2};
    tasto::lettore_tasti l(s);
    char32_t k = 0;
    if (l.attesa() != -1)
        sbaglia("before any read", "a wait with nothing held");
    if (l.prendi(k) != -1 || errno != EINTR)
        sbaglia("ESC [, then a pause", "a key, or no pause");
    const int prima = l.attesa();
    if (prima <= 0 || prima > tasto::lettore_tasti::attesa_ms)
        sbaglia("ESC [ held", "a wait of " + std::to_string(prima) + " ms");
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(tasto::lettore_tasti::attesa_ms / 2));
        (void)l.attesa();
    }
    if (l.attesa() != 0)
        sbaglia("ESC [ held past the wait", "a wait of " + std::to_string(l.attesa()) + " ms");
    l.scaduto();
    if (!l.pronto() || l.attesa() != -1)
        sbaglia("ESC [ after the wait", "no key at hand");
}

// Whether a key is at hand without a read decides when the screen is
// written: a reader that said so wrongly would wait with the echo unshown.
void pronti()
{
    copione s;
    s.dati = "a\x1b[Db";
    tasto::lettore_tasti l(s);
    char32_t k = 0;
    if (l.pronto())
        sbaglia("before any read", "a key is said to be at hand");
    std::size_t presi = 0;
    while (l.prendi(k) == 1) {
        ++presi;
        const bool resta = presi < 4;
        if (l.pronto() != resta)
            sbaglia("after " + std::to_string(presi) + " keys",
                resta ? "no key is said to be at hand" : "a key is said to be at hand");
    }
}

// By the locale's set: in C.UTF-8 it reads every string of one or two
// bytes, and random ones, as the UTF-8 reader does, and gives them back.
void locale()
{
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
        std::cout << "no C.UTF-8 here: the keys by the locale's set go untried\n";
        return;
    }
    const tasto::codice suo(true);
    std::vector<std::string> prove;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b)
            prove.push_back({static_cast<char>(a), static_cast<char>(b)});
    prove.emplace_back("\xe2\x82\xac\xf0\x9f\x98\x80\xed\xa0\x80\xf4\x90\x80\x80\xc3");
    for (const std::string& p : prove) {
        copione a;
        a.dati = p;
        copione b;
        b.dati = p;
        const std::string nome = "the bytes \"" + mostra(p) + "\" by the locale";
        const std::u32string k = tasti(a, nome, suo);
        if (k != tasti(b, nome)) {
            sbaglia(nome, "got" + codici(k));
            break;
        }
        if (byte(k, suo) != p) {
            sbaglia(nome, "do not come back");
            break;
        }
    }
    (void)std::setlocale(LC_CTYPE, "C");
}

// Where the cursor ends on a screen of a few columns: a control character
// is two cells, a character that the locale cannot show seven or eight, a
// wide one moves to the next row when the row cannot hold it.
void righe()
{
    const auto segno = [](char32_t c) {
        if (c < 0x20)
            return tasto::segno {2, 1};
        if (c == U'W')
            return tasto::segno {1, 2};
        if (c >= 0xDC00 && c <= 0xDCFF)
            return tasto::segno {7, 1};
        return tasto::segno {1, 1};
    };
    struct prova {
        const char32_t* riga;
        std::size_t colonne;
        std::size_t r;
        std::size_t c;
    };
    const prova prove[] = {
        {U"", 10, 0, 0},
        {U"abc", 10, 0, 3},
        {U"0123456789", 10, 1, 0},
        {U"0123456789a", 10, 1, 1},
        {U"a\tb", 10, 0, 9},
        {U"01234567\tb", 10, 1, 1},
        {U"a\x01"
         U"b",
            10, 0, 4},
        {U"012345678W", 10, 1, 2},
        {U"01234567W", 10, 1, 0},
        {U"ab\xdcff", 5, 1, 4},
        {U"ab\ncd", 10, 1, 2},
    };
    for (const prova& p : prove) {
        const std::u32string_view s(p.riga);
        const tasto::punto q = tasto::disponi(s.data(), s.data() + s.size(), p.colonne, {}, segno);
        if (q.riga != p.r || q.colonna != p.c) {
            std::string nome = mostra(byte(std::u32string(s)));
            nome += " on " + std::to_string(p.colonne) + " columns";
            sbaglia(
                nome, "row " + std::to_string(q.riga) + ", column " + std::to_string(q.colonna));
        }
    }
}

// The question is the last whole line written, however the writes split
// it; a line too long for a question is none.
void domande()
{
    struct prova {
        const char* nome;
        std::vector<std::string> scritture;
        std::string voluta;
    };
    const std::string lunga(tasto::eco::massima + 1, 'x');
    const prova prove[] = {
        {"one line", {"inserisci la prima parola\n"}, "inserisci la prima parola"},
        {"a line in pieces", {"inserisci", " la parola", " da cercare", "\n"},
            "inserisci la parola da cercare"},
        {"lines in one write", {"a\nbb\nccc"}, "bb"},
        {"the line after the last", {"a\n", "b", "c\nd"}, "bc"},
        {"a line too long", {"a\n", lunga, "\n"}, ""},
        {"a line too long in one write", {lunga + "\n"}, ""},
        {"a short line after a long one", {lunga, "\nok\n"}, "ok"},
        {"nothing written", {}, ""},
    };
    for (const prova& p : prove) {
        tasto::eco e;
        for (const std::string& s : p.scritture)
            e.scritto(s.data(), s.size());
        if (e.riga() != p.voluta)
            sbaglia(p.nome, "the question is \"" + mostra(e.riga()) + "\"");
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

std::string stretta(std::wstring_view w)
{
    std::string r;
    for (const wchar_t c : w)
        r += c < 0x80 ? static_cast<char>(c) : '?';
    return r;
}

std::string stretta(std::u32string_view w)
{
    std::string r;
    for (const char32_t c : w)
        r += static_cast<char>(c < 0x100 ? c : '?');
    return mostra(r);
}

// libedit's list of its bindings, read back: the keys as it writes them, a
// quote among them, no padding after a long one, and a string bound.
void liste()
{
    struct prova {
        const wchar_t* riga;
        std::u32string tasti; // empty: no binding on the line
        const wchar_t* valore;
    };
    const prova prove[] = {
        {L"\"^[x\"           ->  ed-command", U"\x1bx", L"ed-command"},
        {L"\"^X\"\"          ->  ed-insert", U"\x18\"", L"ed-insert"},
        {L"\"^X^?\"         ->  ed-insert", U"\x18\x7f", L"ed-insert"},
        {L"\"^\u00db5~\"        ->  ed-command", U"\2335~", L"ed-command"},
        {L"\"^Xa\"          ->  \"ab\"^\\c\"", U"\030a", L"\"ab\"^\\c\""},
        {L"\"ab -> c\"      ->  \"x -> y\"", U"ab -> c", L"\"x -> y\""},
        {L"\"0123456789abcdef\"->  ed-insert", U"0123456789abcdef", L"ed-insert"},
        {L"\"^A\"           ->  is undefined", U"\x01", L"ed-unassigned"},
        {L"\"\u00e0^\u00c8\"       ->  ed-insert", U"\u00e0\x88", L"ed-insert"},
        {L"down           ->  ed-next-history", U"", L""},
        {L"\"^X", U"", L""},
    };
    for (const prova& p : prove) {
        tasto::voce v;
        const bool letta = tasto::voce_letta(p.riga, v);
        const std::string caso = "the line \"" + stretta(p.riga) + "\"";
        if (letta != !p.tasti.empty())
            sbaglia(caso, letta ? "read, want none" : "not read");
        else if (letta && (v.tasti != p.tasti || v.valore != p.valore))
            sbaglia(caso, "keys \"" + stretta(v.tasti) + "\" -> \"" + stretta(v.valore) + "\"");
    }
    const wchar_t* lista
        = L"Standard key bindings\n\"^A\"           ->  ed-move-to-beg\n"
          L"Multi-character bindings\n\"^[x\"           ->  ed-command\n"
          L"\"^X^X\"         ->  em-exchange-mark\nArrow key bindings\n"
          L"down           ->  ed-next-history\nup             ->  ed-prev-history\n";
    const auto s = tasto::sequenze_legate(lista);
    if (s.size() != 2 || s[0].tasti != U"\x1bx" || s[1].valore != L"em-exchange-mark")
        sbaglia("a whole list", std::to_string(s.size()) + " sequences");
    const auto frecce = tasto::frecce_legate(lista);
    if (frecce.size() != 2 || frecce[0].first != L"down" || frecce[1].second != L"ed-prev-history")
        sbaglia("a whole list", std::to_string(frecce.size()) + " arrows");
    struct una {
        const wchar_t* riga;
        const wchar_t* funzione;
    };
    const una singole[] = {
        {L"^F\t->\ted-unassigned\n", L"ed-unassigned"},
        {L"-\t->\ted-prev-history\n", L"ed-prev-history"},
        {L">\t->\tvi-insert\n", L"vi-insert"},
        {L"^[\t->\tis undefined\n", L"ed-unassigned"},
        {L"", L""},
    };
    for (const una& u : singole)
        if (tasto::funzione(u.riga) != u.funzione)
            sbaglia("the key's line \"" + stretta(u.riga) + "\"", stretta(tasto::funzione(u.riga)));
}

// What a key bound to a function does once the program has passed it.
void vagli()
{
    struct prova {
        const wchar_t* di;
        const wchar_t* fa;
    };
    const prova prove[] = {
        {L"ed-insert", L"ed-insert"},
        {L"em-yank", L"em-yank"},
        {L"vi-command-mode", L"vi-command-mode"},
        {L"contiene-fine", L"contiene-fine"},
        {L"ed-command", L"ed-unassigned"},
        {L"ed-newline", L"ed-unassigned"},
        {L"ed-end-of-file", L"ed-unassigned"},
        {L"ed-prev-history", L"ed-unassigned"},
        {L"ed-search-prev-history", L"ed-unassigned"},
        {L"em-inc-search-prev", L"ed-unassigned"},
        {L"vi-search-next", L"ed-unassigned"},
        {L"vi-histedit", L"ed-unassigned"},
        {L"vi-comment-out", L"ed-unassigned"},
        {L"vi-to-history-line", L"ed-unassigned"},
        {L"em-meta-next", L"ed-unassigned"},
        {L"ed-redisplay", L"ed-unassigned"},
        {L"ed-tty-sigint", L"ed-unassigned"},
        {L"ed-clear-screen", L"contiene-pulisci"},
        {L"ed-delete-next-char", L"contiene-canc"},
        {L"em-delete-or-list", L"contiene-fine"},
        {L"vi-list-or-eof", L"contiene-fine"},
        {L"ed-quoted-insert", L"contiene-letterale"},
        {L"nessuna", L"ed-unassigned"},
        {L"\"zz\\n\"", L"ed-unassigned"},
    };
    for (const prova& p : prove)
        if (tasto::vagliata(p.di) != p.fa)
            sbaglia(stretta(p.di),
                "does " + stretta(tasto::vagliata(p.di)) + ", want " + stretta(p.fa));
    // The program's own table keeps only what may stay, but for Enter and
    // the key that libedit's clearing takes.
    for (const tasto::chiave& k : tasto::chiavi)
        for (const wchar_t* g : {k.emacs, k.vi, k.comando}) {
            if (g == nullptr || tasto::vagliata(g) == g)
                continue;
            const std::string_view t = k.tasto;
            if ((t == "\n" || t == "\r") && std::wstring_view(g) == L"ed-newline")
                continue;
            if (t == tasto::pulisci_s && std::wstring_view(g) == L"ed-clear-screen")
                continue;
            sbaglia("the key " + mostra(t), "bound to " + stretta(g));
        }
    struct legare {
        std::u32string k;
        const wchar_t* w;
    };
    const legare legati[] = {
        {U"-", L"\\-"},
        {U"a-", L"a-"},
        {U"^\\x", L"\\^\\\\x"},
        {U"\x9b"
         U"3~",
            L"\x9b"
            L"3~"},
    };
    for (const legare& l : legati)
        if (tasto::da_legare(l.k) != l.w)
            sbaglia("the key " + stretta(l.k), "bound as " + stretta(tasto::da_legare(l.k)));
}

// The README's table of libedit's functions is this program's list.
void leggimi(const char* nome)
{
    std::ifstream in(nome, std::ios::binary);
    const std::string testo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (testo.find(tasto::tabella_permesse()) == std::string::npos)
        sbaglia(
            nome, "lacks the table of the functions a key may keep:\n" + tasto::tabella_permesse());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--leggimi") {
        leggimi(argv[2]);
        return errori == 0 ? 0 : 1;
    }
    liste();
    vagli();
    spezzature();
    esc_da_solo();
    attese();
    pronti();
    ritorno();
    locale();
    righe();
    domande();
    parole();
    if (errori != 0)
        return 1;
    std::cout << "the keys of a terminal come whole on every script, and give back its bytes\n";
    return 0;
}
