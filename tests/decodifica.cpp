// The decoder of what a terminal sends: each row's bytes, split into reads in
// every way, give the same keys; a wait that runs out gives back what was
// typed; what is held is bounded; and for random bytes in either set, every
// byte comes back in order in some key, the terminal's reports aside.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "decodifica.h"
#include "mostra.h"

namespace {

using tasto::battuta;
using tasto::insieme;
using tasto::nome;
namespace mod = tasto::modificatore;

// Failures so far, raised only by sbaglia and read once at the end of main, so one failing row
// does not hide those after it.
int errori = 0;

// Reports a failure and counts it but does not stop. A caller that could fail again and again over
// the same data, as righe and casuale could, has to break off or return by itself.
void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

constexpr auto u8 = insieme::utf8;
constexpr auto l1 = insieme::un_byte;
// The base for a byte that is no character in UTF-8: the rows expect a stray 0xff as f + 0xff,
// with the byte itself kept beside it.
constexpr char32_t f = tasto::fuga;
constexpr std::uint8_t alt = mod::alt;
constexpr std::uint8_t ctrl = mod::ctrl;
constexpr std::uint8_t maiu = mod::maiuscolo;

// A key that has a name and no character: c stays 0, and since uguali compares c too, the decoder
// must leave it 0 there. The modifiers come before the number here, the other way round from fn.
battuta k(nome n, std::string b, std::uint8_t m = 0, std::uint8_t numero = 0)
{
    return {n, m, numero, 0, std::move(b)};
}
battuta fn(std::uint8_t numero, std::string b, std::uint8_t m = 0)
{
    return k(nome::funzione, std::move(b), m, numero);
}
battuta c(char32_t c, std::string b, std::uint8_t m = 0)
{
    return {nome::carattere, m, 0, c, std::move(b)};
}
battuta c(char b)
{
    // The cast goes through unsigned char because a plain char may be signed, and a high byte
    // would widen to a huge char32_t. The key holds one byte, so a character of several bytes
    // needs the other overload, with its bytes spelt out.
    return c(static_cast<unsigned char>(b), std::string(1, b));
}
battuta a(char b)
{
    // The modifier and the leading ESC go together: the bytes of an Alt key include the ESC, or
    // byte() would lose it when the keys are joined back into input.
    return c(static_cast<unsigned char>(b), std::string("\x1b") + b, alt);
}
battuta ign(std::string b)
{
    return k(nome::ignoto, std::move(b));
}
const battuta esc = c('\x1b');
// Of a paste.
battuta inc(battuta b)
{
    // Only the name changes: a pasted key keeps its character and its bytes, which is how a row
    // tells a pasted ESC from a typed one.
    b.n = nome::incollato;
    return b;
}

bool uguali(const battuta& x, const battuta& y)
{
    // The bytes count as much as the key: Up from ESC [ A and Up from ESC O A are different here,
    // so a row also fixes which bytes each key has taken.
    return x.n == y.n && x.mod == y.mod && x.numero == y.numero && x.c == y.c && x.byte == y.byte;
}

bool uguali(const std::vector<battuta>& x, const std::vector<battuta>& y)
{
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!uguali(x[i], y[i]))
            return false;
    return true;
}

std::string scritte(const std::vector<battuta>& v)
{
    std::string r;
    for (const battuta& b : v)
        r += " {" + std::to_string(static_cast<int>(b.n)) + " m" + std::to_string(b.mod) + " f"
            + std::to_string(b.numero) + " U+" + std::to_string(static_cast<unsigned long>(b.c))
            + " \"" + mostra(b.byte) + "\"}";
    return r;
}

std::string byte(const std::vector<battuta>& v)
{
    // Joins the bytes of the keys in order. Set beside the input, it shows what the decoder
    // swallowed: a report leaves a gap, and a lost or moved byte makes the two differ.
    std::string r;
    for (const battuta& b : v)
        r += b.byte;
    return r;
}

// The bytes in reads as cut after byte i wherever bit i - 1 of tagli is
// set; the wait runs out at the end.
std::vector<battuta> battute(insieme s, std::string_view d, std::uint64_t tagli)
{
    tasto::decodifica dec(s);
    std::vector<battuta> r;
    std::size_t da = 0;
    for (std::size_t i = 1; i <= d.size(); ++i) {
        // For "abc", tagli 1 cuts after the a and gives "a" and "bc"; tagli 3 gives three reads.
        // The end of the data is a cut whatever the bits say. The test against 64 keeps the shift
        // within the width of tagli, so there is no cut to ask for after byte 65 or later.
        if (i == d.size() || (i - 1 < 64 && ((tagli >> (i - 1)) & 1U) != 0)) {
            dec.dai(d.substr(da, i - da), r);
            da = i;
        }
    }
    // Without this, an unfinished sequence at the end would stay in the decoder, and a row such as
    // "a sequence cut short" would get no keys for it.
    dec.scaduta(r);
    return r;
}

struct caso {
    const char* nome;
    insieme s;
    // A std::string and not a const char*, since a row may hold a NUL.
    std::string dati;
    std::vector<battuta> voluti;
};

// Takes the length from the literal itself, so "a\r\n\0"_b keeps its last NUL; made from a plain
// pointer, the string would end before it.
std::string operator""_b(const char* p, std::size_t n)
{
    return {p, n};
}

const std::vector<caso>& casi()
{
    // Some bytes are in octal because a hex escape takes every hex digit that follows: "\x9bA"
    // would be read as one escape too large for a char, while "\233A" is the byte 0x9b and an A.
    // An octal escape ends after three digits, so "\2350" is 0x9d and a 0. A row whose input holds
    // a report lists only the keys around it.
    static const std::vector<caso> v = {
        {"text, Enter, a line feed, NUL", u8, "a\r\n\0"_b,
            {c('a'), c('\r'), c('\n'), c(0, "\0"_b)}},
        {"arrows by CSI and SS3", u8, "\x1b[A\x1bOB\x1b[C\x1bOD",
            {k(nome::su, "\x1b[A"), k(nome::giu, "\x1bOB"), k(nome::destra, "\x1b[C"),
                k(nome::sinistra, "\x1bOD")}},
        {"xterm's modifiers", u8, "\x1b[1;5D\x1b[1;3C\x1b[1;2H\x1b[3;5~\x1b[1;5R\x1bO5A",
            {k(nome::sinistra, "\x1b[1;5D", ctrl), k(nome::destra, "\x1b[1;3C", alt),
                k(nome::inizio, "\x1b[1;2H", maiu), k(nome::canc, "\x1b[3;5~", ctrl),
                fn(3, "\x1b[1;5R", ctrl), k(nome::su, "\x1bO5A", ctrl)}},
        {"the keys of CSI n ~", u8, "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
            {k(nome::inizio, "\x1b[1~"), k(nome::inserisci, "\x1b[2~"), k(nome::canc, "\x1b[3~"),
                k(nome::fine, "\x1b[4~"), k(nome::pagina_su, "\x1b[5~"),
                k(nome::pagina_giu, "\x1b[6~"), k(nome::inizio, "\x1b[7~"),
                k(nome::fine, "\x1b[8~")}},
        {"function keys", u8, "\x1bOP\x1bOS\x1b[15~\x1b[24~\x1b[34~\x1b[1;2P",
            {fn(1, "\x1bOP"), fn(4, "\x1bOS"), fn(5, "\x1b[15~"), fn(12, "\x1b[24~"),
                fn(20, "\x1b[34~"), fn(1, "\x1b[1;2P", maiu)}},
        {"rxvt's Shift, Ctrl and both", u8, "\x1b[7$\x1b[8$\x1b[23$\x1b[2^\x1b[3@\x1b[a\x1bOd",
            {k(nome::inizio, "\x1b[7$", maiu), k(nome::fine, "\x1b[8$", maiu),
                fn(11, "\x1b[23$", maiu), k(nome::inserisci, "\x1b[2^", ctrl),
                k(nome::canc, "\x1b[3@", ctrl | maiu), k(nome::su, "\x1b[a", maiu),
                k(nome::sinistra, "\x1bOd", ctrl)}},
        {"rxvt's Shift-Home, then y", u8, "\x1b[7$y", {k(nome::inizio, "\x1b[7$", maiu), c('y')}},
        {"Alt before a key's sequence, as rxvt sends it", u8, "\x1b\x1b[D\x1b\x1b[1;5C\x1b\x1bOP",
            {k(nome::sinistra, "\x1b\x1b[D", alt), k(nome::destra, "\x1b\x1b[1;5C", alt | ctrl),
                fn(1, "\x1b\x1bOP", alt)}},
        {"the Linux console's F1 and F5", u8, "\x1b[[A\x1b[[E",
            {fn(1, "\x1b[[A"), fn(5, "\x1b[[E")}},
        {"sequences that name no key", u8, "\x1b[E\x1b[Z\x1b[99~\x1bOM\x1b[1;99A\x1b[[F\x1b[9;5u",
            {ign("\x1b[E"), ign("\x1b[Z"), ign("\x1b[99~"), ign("\x1bOM"), ign("\x1b[1;99A"),
                ign("\x1b[[F"), ign("\x1b[9;5u")}},
        {"device attributes", u8, "a\x1b[?64;1c\x1b[>41;330;0cb", {c('a'), c('b')}},
        {"cursor and mode reports", u8, "\x1b[12;40R\x1b[1;1R\x1b[?6;9R\x1b[?2004;2$y\x1b[2;1$yx",
            {c('x')}},
        {"mouse reports: X10, 1005, SGR, urxvt", u8,
            "\x1b[M !!\x1b[M \xc3\xa9\xc4\x80\x1b[M#\xff!\x1b[<0;12;5M\x1b[<0;12;5m\x1b[32;12;5Mz",
            {c('z')}},
        {"focus in and out", u8, "\x1b[I\x1b[Oz", {c('z')}},
        {"OSC, DCS and APC strings", u8,
            "\x1b]11;rgb:0/0/0\x07\x1b]0;\xc3\xa8\x1b\\\x1bP1$r0m\x1b\\\x1b_G\x1b\\"
            "\xc2\2350\xc2\x9c\xc2\x90x\x07z",
            {c('z')}},
        {"C1 controls in UTF-8", u8, "\xc2\233A\xc2\x8fP\xc2\x9b?1c",
            {k(nome::su, "\xc2\233A"), fn(1, "\xc2\x8fP")}},
        {"a C1 control that begins nothing, then text", u8, "\xc2\236ab\xc2\x9c",
            {c(0x9E, "\xc2\x9e"), c('a'), c('b'), c(0x9C, "\xc2\x9c")}},
        {"a C1 CSI that brings no key is text", u8, "\xc2\x9bhi\xc2\x9b M",
            {c(0x9B, "\xc2\x9b"), c('h'), c('i'), c(0x9B, "\xc2\x9b"), c(' '), c('M')}},
        {"Alt before a C1 CSI", u8, "\x1b\xc2\233A\x1b\x1b\xc2\233B",
            {k(nome::su, "\x1b\xc2\233A", alt), esc, k(nome::giu, "\x1b\xc2\233B", alt)}},
        {"U+009B alone", u8, "\xc2\x9b", {c(0x9B, "\xc2\x9b")}},
        {"Alt and a character", u8, "\x1bx\x1b\xc3\xa9\x1b\x7f\0331\x1b \x1b(\x1b^\x1bX",
            {a('x'), c(0xE9, "\x1b\xc3\xa9", alt), a('\x7f'), a('1'), a(' '), a('('), a('^'),
                a('X')}},
        {"ESC ESC, then a letter", u8, "\x1b\x1bx", {esc, a('x')}},
        {"ESC ESC ESC, then a key", u8, "\x1b\x1b\x1b[A", {esc, k(nome::su, "\x1b\x1b[A", alt)}},
        {"ESC before a report", u8, "\x1b\x1b[?1c\x1b\x1b]x\x07", {esc, esc}},
        {"a lone ESC, and two", u8, "\x1b", {esc}},
        {"two ESCs", u8, "\x1b\x1b", {esc, esc}},
        {"a paste between its markers is text", u8,
            "\x1b[200~a\x1b[Ab\xc2\233A\x1b]0\a\x1b\x1b[201~\x1b[A",
            {inc(c('a')), inc(esc), inc(c('[')), inc(c('A')), inc(c('b')), inc(c(0x9B, "\xc2\x9b")),
                inc(c('A')), inc(esc), inc(c(']')), inc(c('0')), inc(c('\a')), inc(esc),
                k(nome::su, "\x1b[A")}},
        {"bytes that are no UTF-8", u8, "\x80\xff\xc3(\xed\xa0\x80\xe2\x82",
            {c(f + 0x80, "\x80"), c(f + 0xff, "\xff"), c(f + 0xc3, "\xc3"), c('('),
                c(f + 0xed, "\xed"), c(f + 0xa0, "\xa0"), c(f + 0x80, "\x80"), c(f + 0xe2, "\xe2"),
                c(f + 0x82, "\x82")}},
        {"characters of two, three and four bytes", u8, "\xc3\xa0\xe2\x82\xac\xf0\x9f\x98\x80",
            {c(0xE0, "\xc3\xa0"), c(0x20AC, "\xe2\x82\xac"), c(0x1F600, "\xf0\x9f\x98\x80")}},
        {"a control inside a sequence", u8, "\x1b[1\x01\x1b[1\x1b[A\x1bO\x7f",
            {a('['), c('1'), c('\x01'), a('['), c('1'), k(nome::su, "\x1b[A"), a('O'), c('\x7f')}},
        {"a string that a control breaks is what was typed", u8, "\x1b]0;t\rx",
            {a(']'), c('0'), c(';'), c('t'), c('\r'), c('x')}},
        {"a string that an ESC breaks", u8, "\x1b]t\x1b[D\x1bPx\x1b\x1b",
            {a(']'), c('t'), k(nome::sinistra, "\x1b[D"), a('P'), c('x'), esc, esc}},
        {"a sequence cut short", u8, "\x1b[1;", {a('['), c('1'), c(';')}},
        {"a mouse report cut short", u8, "\x1b[M !", {a('['), c('M'), c(' '), c('!')}},
        {"a string cut short", u8, "\x1b]x", {a(']'), c('x')}},
        {"Latin-1: letters and C1 controls", l1, "\xe9\236ab\xc2",
            {c(0xE9, "\xe9"), c(0x9E, "\x9e"), c('a'), c('b'), c(0xC2, "\xc2")}},
        {"Latin-1: CSI, SS3, OSC, DCS in one byte", l1, "\233A\x8fP\2350;t\x9c\x90x\x07z",
            {k(nome::su, "\233A"), fn(1, "\x8fP"), c('z')}},
        {"Latin-1: Alt and a letter, CSI alone", l1, "\x1b\xe9\x9b",
            {c(0xE9, "\x1b\xe9", alt), c(0x9B, "\x9b")}},
    };
    return v;
}

// Every split of each row's bytes into reads; of a long one, every single
// cut and a read a byte.
void righe()
{
    for (const caso& r : casi()) {
        const std::size_t n = r.dati.size();
        std::vector<std::uint64_t> tagli;
        // n bytes have n - 1 places to cut, so 2 to the n - 1 splits: 3 bytes give t from 0 to 3,
        // and 13 give 4096, the most tried in full. A row must hold at least one byte, since n - 1
        // is a shift count.
        if (n <= 13) {
            for (std::uint64_t t = 0; t < (std::uint64_t {1} << (n - 1)); ++t)
                tagli.push_back(t);
        } else {
            // No bit set is one read of everything; all bits set, on the next line, is a read for
            // each byte as far as the 64 bits reach.
            tagli.push_back(0);
            tagli.push_back(~std::uint64_t {0});
            // One cut at each place in turn. It stops before the last byte, because a cut after
            // that one is the end of the data, which the row of 0 already has.
            for (std::size_t i = 0; i + 1 < n && i < 64; ++i)
                tagli.push_back(std::uint64_t {1} << i);
        }
        for (const std::uint64_t t : tagli) {
            const std::vector<battuta> avuti = battute(r.s, r.dati, t);
            if (!uguali(avuti, r.voluti)) {
                // The split is printed as the number t, which can be given to battute again as it
                // is. After the first bad split the row is left, as the others would mostly repeat
                // it.
                sbaglia(
                    std::string(r.nome) + ", split " + std::to_string(t), "got" + scritte(avuti));
                break;
            }
        }
    }
}

// A VT52's arrows are ESC and a letter, which elsewhere is Alt and it.
void vt52()
{
    // The arrows are expected with the bytes of Alt and a letter but no modifier. The tail holds
    // for both families: ESC x is still Alt-x on a VT52, and in ESC ESC A the first ESC stands
    // alone and the rest is Alt-A, not an arrow.
    const std::vector<battuta> frecce = {k(nome::su, a('A').byte), k(nome::giu, a('B').byte),
        k(nome::destra, a('C').byte), k(nome::sinistra, a('D').byte), c('x'), a('x'), esc, a('A')};
    const std::vector<battuta> alti = {a('A'), a('B'), a('C'), a('D'), c('x'), a('x'), esc, a('A')};
    for (const auto fa : {tasto::famiglia::vt52, tasto::famiglia::ecma}) {
        tasto::decodifica dec(u8, fa);
        std::vector<battuta> out;
        // Both lists flatten to the same bytes, so one input serves both families and only the
        // expected keys differ.
        dec.dai(byte(alti), out);
        dec.scaduta(out);
        const bool vt = fa == tasto::famiglia::vt52;
        if (!uguali(out, vt ? frecce : alti))
            sbaglia(vt ? "vt52's arrows" : "Alt-A to Alt-D", "got" + scritte(out));
    }
}

// Reads with the wait run out between them, where "" stands.
void scadute()
{
    struct prova {
        const char* nome;
        insieme s;
        std::vector<std::string> letture;
        std::vector<battuta> voluti;
    };
    // After a pause the decoder starts afresh: the "[A" that follows a given-back ESC is two
    // characters and no longer an arrow. A paste is the exception, as the last row shows: the
    // pause gives back its ESC, yet "[A" is still pasted, until the end marker comes.
    const prova prove[] = {
        {"ESC, a pause, then [A", u8, {"\x1b", "", "[A"}, {esc, c('['), c('A')}},
        {"ESC [, a pause, then cdef", u8, {"\x1b[", "", "cdef"},
            {a('['), c('c'), c('d'), c('e'), c('f')}},
        {"ESC ], a pause, then x", u8, {"\x1b]", "", "x"}, {a(']'), c('x')}},
        {"ESC [1;, a pause, then 5D", u8, {"\x1b[1;", "", "5D"},
            {a('['), c('1'), c(';'), c('5'), c('D')}},
        {"ESC ESC, a pause, then [D", u8, {"\x1b\x1b", "", "[D"}, {esc, esc, c('['), c('D')}},
        {"U+009B, a pause, then A", u8, {"\xc2\x9b", "", "A"}, {c(0x9B, "\xc2\x9b"), c('A')}},
        {"a reply without its end, a pause", u8, {"\x1b]11;rgb:0", "", "c"},
            {a(']'), c('1'), c('1'), c(';'), c('r'), c('g'), c('b'), c(':'), c('0'), c('c')}},
        {"a letter cut short, a pause", u8, {"\xe2\x82", "", "\xac"},
            {c(f + 0xe2, "\xe2"), c(f + 0x82, "\x82"), c(f + 0xac, "\xac")}},
        {"a pause with nothing held", u8, {"ab", "", "c"}, {c('a'), c('b'), c('c')}},
        {"a paste's ESC, a pause", u8, {"\x1b[200~\x1b", "", "[A\x1b[201~"},
            {inc(esc), inc(c('[')), inc(c('A'))}},
    };
    for (const prova& p : prove) {
        tasto::decodifica d(p.s);
        std::vector<battuta> avuti;
        for (const std::string& l : p.letture) {
            if (l.empty())
                d.scaduta(avuti);
            else
                d.dai(l, avuti);
        }
        // -1 means that nothing is held. Each row has to end that way, or its last bytes would be
        // missing from avuti without a word.
        if (d.attesa(0) != -1)
            sbaglia(p.nome, "bytes held at the end");
        if (!uguali(avuti, p.voluti))
            sbaglia(p.nome, "got" + scritte(avuti));
    }
}

// How long what is held waits: briefly for a lone ESC or a character cut
// short, at least 500 ms once an introducer is held, from the first time
// asked, however often; a new hold starts its own clock.
void attese()
{
    // One read and one question. An empty dati adds no bytes, so it asks again about what was
    // already held; the expected wait is what is left of it in milliseconds, 0 once it has run out
    // and -1 with nothing held.
    struct passo {
        const char* dati; // given, then asked at ora
        std::int64_t ora;
        int attesa;
    };
    struct prova {
        const char* nome;
        std::vector<passo> passi;
    };
    const int b = tasto::decodifica::breve;
    const int l = tasto::decodifica::lunga;
    // In "ESC, then [" the clock starts at 1000. The [ at 1050 swaps the short limit for the long
    // one but keeps the start, hence l - 50, and l - 400 at 1400. In "a key ends the hold" the A
    // at 400 completes an arrow, so the ESC [ after it has the whole of l again.
    const prova prove[] = {
        {"nothing held", {{"", 0, -1}, {"ab", 5, -1}}},
        {"a lone ESC", {{"\x1b", 1000, b}, {"", 1060, b - 60}, {"", 1000 + b, 0}}},
        {"ESC, then [", {{"\x1b", 1000, b}, {"[", 1050, l - 50}, {"1;", 1400, l - 400}}},
        {"a held CSI asked often",
            {{"\x1b[", 0, l}, {"", 200, l - 200}, {"", 400, l - 400}, {"", l, 0},
                {"", std::int64_t {2} * l, 0}}},
        {"a character cut short", {{"\xc3", 0, b}}},
        {"a string's character cut short", {{"\x1b]\xc3", 0, l}}},
        {"a key ends the hold, the next starts anew", {{"\x1b[", 0, l}, {"A\x1b[", 400, l}}},
        {"a key ends the hold", {{"\x1b", 0, b}, {"x", 50, -1}}},
        {"a string given back, then a CSI held anew", {{"\x1b]x", 0, l}, {"\x1b[", 400, l}}},
        {"a byte given back, then ESC held anew", {{"\xc3", 0, b}, {"\x1b", 90, b}}},
    };
    for (const prova& p : prove) {
        tasto::decodifica d(u8);
        std::vector<battuta> out;
        for (const passo& s : p.passi) {
            // The bytes go in before the question, since the wait is about what is held after the
            // read.
            d.dai(s.dati, out);
            const int w = d.attesa(s.ora);
            if (w != s.attesa)
                sbaglia(std::string(p.nome) + ", at " + std::to_string(s.ora) + " ms",
                    "a wait of " + std::to_string(w) + " ms, want " + std::to_string(s.attesa));
        }
        d.scaduta(out);
        if (d.attesa(0) != -1)
            sbaglia(p.nome, "bytes held after the wait ran out");
    }
}

// A string or sequence that never ends holds at most limite bytes, then is
// given back as typed; one that ends within them is a report.
void limiti()
{
    constexpr std::size_t n = tasto::decodifica::limite;
    // ESC ] and n - 2 letters are exactly n bytes held when the BEL arrives and ends the string,
    // so it is still a report. The next one holds a letter more and passes the limit before its
    // BEL.
    const std::string corto = "\x1b]" + std::string(n - 2, 'x') + "\a";
    const std::string lungo = "\x1b]" + std::string(n - 1, 'x') + "\a";
    std::vector<battuta> out;
    tasto::decodifica d(u8);
    d.dai(corto, out);
    if (!out.empty() || d.attesa(0) != -1)
        sbaglia("a string of " + std::to_string(n) + " bytes", "is no report");
    d.dai(lungo, out);
    // The n + 1 keys are ESC ] as one Alt key, n - 1 letters and the BEL. This reuses the decoder
    // and the empty out of the short string, so it also shows that the report left nothing behind.
    if (byte(out) != lungo || out.size() != n + 1 || !uguali(out[0], a(']')))
        sbaglia("a string of " + std::to_string(n + 1) + " bytes", "is not given back");
    // The introducers of a string and of a CSI, a C1 one that takes two bytes in UTF-8, and one
    // with an ESC in front, where the extra ESC must not stretch the limit.
    static const std::string intros[] = {"\x1b]", "\x1b[?", "\xc2\x9d", "\x1b\x1bP"};
    for (const std::string& intro : intros) {
        const std::string dati = intro + std::string(3 * n, '1');
        tasto::decodifica e(u8);
        std::vector<battuta> r;
        // Reads of 7 bytes, so the limit is not always met at the end of a read; three times n
        // digits go well past it.
        for (std::size_t i = 0; i < dati.size(); i += 7) {
            e.dai(std::string_view(dati).substr(i, 7), r);
            const std::size_t dati_finora = std::min(i + 7, dati.size());
            // What is held is what was fed less what has come back as keys, worked out from
            // outside and not asked of the decoder.
            if (dati_finora - byte(r).size() > n) {
                sbaglia("an endless " + mostra(intro), "holds more than " + std::to_string(n));
                break;
            }
        }
        e.scaduta(r);
        if (byte(r) != dati)
            sbaglia("an endless " + mostra(intro), "does not come back");
    }
}

// The state of the generator, with a fixed start so that each run draws the same numbers. It must
// not be 0: shifts and xors of 0 give 0 for ever.
std::uint32_t x = 37;
std::uint32_t caso_nuovo()
{
    // xorshift: the same bytes on every host.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Bytes that are often a sequence's: its introducers, parameters, finals,
// terminators, UTF-8's leads and C1's.
std::string casuali()
{
    // Whole introducers and paste markers stand beside their single bytes, as drawing them a byte
    // at a time would seldom build one. The NUL needs its length given, or the view would be
    // empty.
    static const std::string_view pezzi[]
        = {"\x1b", "[", "O", "]", "P", "_", "\x1b[", "\x1b]", "1", "2", ";", "?", "<", "$", "~",
            "^", "@", "M", "A", "R", "c", "y", "x", " ", "\a", "\\", "\r", "\x7f", "\x18", "\xc2",
            "\x9b", "\x9c", "\x9d", "\x9e", "\x8f", "\x90", "\xc3", "\xa9", "\xe2", "\x82", "\xff",
            "\x80", std::string_view {"\0", 1}, "\x1b[200~", "\x1b[201~", "\x1b[1;5D", "\x1b[M"};
    std::string s;
    // From 0 to 23 pieces, so the empty input is drawn too.
    const std::uint32_t n = caso_nuovo() % 24;
    for (std::uint32_t i = 0; i < n; ++i)
        s += pezzi[caso_nuovo() % std::size(pezzi)];
    return s;
}

// Whether dato is tratto with stretches taken out that a decoder of its own
// takes for reports. They may be several: a report's last character may be
// known only by the byte after it, a key's, and that by the next.
bool togliendo(insieme s, std::string_view tratto, std::string_view dato)
{
    // Filled from the end backwards, since si[i][j] needs only later rows. For tratto ESC [ ? 1 c
    // b and dato b, si[6][1] is the start, the b matches and sets si[5][0], and at i = 0 the
    // stretch up to e = 5 decodes to no keys, so si[0][0] is set and the answer is yes.
    const std::size_t n = tratto.size();
    const std::size_t m = dato.size();
    // si[i][j]: whether tratto from i gives dato from j.
    std::vector<std::vector<char>> si(n + 1, std::vector<char>(m + 1, 0));
    si[n][m] = 1;
    for (std::size_t i = n; i-- > 0;) {
        // A report begins with ESC or with a byte from 0x80 up, so from other bytes no stretch is
        // tried; this spares a decoder for each of them.
        const bool intro = tratto[i] == '\x1b' || static_cast<unsigned char>(tratto[i]) >= 0x80;
        for (std::size_t j = m + 1; j-- > 0;) {
            if (j < m && tratto[i] == dato[j] && si[i + 1][j + 1] != 0) {
                si[i][j] = 1;
                continue;
            }
            for (std::size_t e = i + 1; intro && e <= n && si[i][j] == 0; ++e) {
                // The cheap question comes first: if what follows the stretch cannot give the rest
                // of dato, there is no point in decoding it.
                if (si[e][j] == 0)
                    continue;
                tasto::decodifica sola(s);
                std::vector<battuta> resto;
                sola.dai(tratto.substr(i, e - i), resto);
                // Needed for the verdict: bytes still held give no keys either, and without the
                // wait running out an unfinished sequence would pass for a report.
                sola.scaduta(resto);
                si[i][j] = resto.empty() ? 1 : 0;
            }
        }
    }
    return si[0][0] != 0;
}

// Fed a byte at a time: each stretch between two moments when nothing is
// held comes back as keys, but for reports.
bool a_tratti(insieme s, const std::string& d, const std::string& nome)
{
    tasto::decodifica dec(s);
    std::vector<battuta> out;
    std::size_t inizio = 0; // where the stretch starts
    std::size_t dati = 0; // the keys given before it
    for (std::size_t i = 0; i < d.size(); ++i) {
        dec.dai(d.substr(i, 1), out);
        // While something is held the stretch goes on growing, because its bytes may yet become
        // one key or one report.
        if (dec.attesa(0) != -1)
            continue;
        const std::string tratto = d.substr(inizio, i + 1 - inizio);
        // Only the keys made since the last stretch are joined, from index dati on; the earlier
        // ones have already been matched with their own bytes.
        if (!togliendo(
                s, tratto, byte({out.begin() + static_cast<std::ptrdiff_t>(dati), out.end()}))) {
            sbaglia(nome, "the bytes \"" + mostra(tratto) + "\" give" + scritte(out));
            return false;
        }
        inizio = i + 1;
        dati = out.size();
    }
    return true;
}

// With the wait run out after every byte, every byte comes back.
bool a_pause(insieme s, const std::string& d, const std::string& nome)
{
    // With a pause after each byte no sequence can be completed, so there is no report to leave
    // out and the bytes can be compared straight, without togliendo.
    tasto::decodifica dec(s);
    std::vector<battuta> out;
    for (std::size_t i = 0; i < d.size(); ++i) {
        dec.dai(d.substr(i, 1), out);
        dec.scaduta(out);
    }
    if (byte(out) == d)
        return true;
    sbaglia(nome, "a byte at a time with pauses, give" + scritte(out));
    return false;
}

// For random bytes in either set: the keys are the same however the bytes
// are split, and every byte comes back, but for reports.
void casuale()
{
    for (const insieme s : {u8, l1}) {
        for (int prova = 0; prova < 30000; ++prova) {
            const std::string d = casuali();
            const std::string nome
                = "the bytes \"" + mostra(d) + "\"" + (s == u8 ? "" : " in a one-byte set");
            const std::vector<battuta> intere = battute(s, d, 0);
            // Two draws fill the 64 bits of tagli. The first is widened before the shift, as
            // shifting a 32-bit value by 32 is undefined.
            const std::uint64_t tagli = (std::uint64_t {caso_nuovo()} << 32) | caso_nuovo();
            // The keys of a single read are the measure for the other two splits. The first
            // difference ends the test, since thousands more inputs follow and would bury it.
            if (!uguali(battute(s, d, ~std::uint64_t {0}), intere)
                || !uguali(battute(s, d, tagli), intere)) {
                sbaglia(nome, "split, give other keys than" + scritte(intere));
                return;
            }
            if (!a_tratti(s, d, nome) || !a_pause(s, d, nome))
                return;
        }
    }
}

} // namespace

int main()
{
    // Each group runs even if one before it failed; the count is looked at only after the last,
    // and the exit status tells the result.
    righe();
    scadute();
    attese();
    limiti();
    casuale();
    vt52();
    if (errori != 0)
        return 1;
    std::cout << "the terminal's bytes make the same keys however split, and come back\n";
    return 0;
}
