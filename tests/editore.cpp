// The line editor against habits: rows of keys typed in emacs' keymap and
// in vi's, with the line, the cursor and what each key asked of the
// terminal; the user's editrc lines; the README's tables against the
// table; and random keys in every keymap, after which Enter still submits,
// the cursor stands on a character, undo walks back to the empty line and
// the redraw's first changed byte is never past a change.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editore.h"
#include "mostra.h"
#include "tabelle.h"

namespace {

using namespace tasto;

// Failures so far; main, and latino for its own run, turn them into the exit status.
int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

battuta segno(nome n, std::string byte, std::uint8_t mod = 0, std::uint8_t numero = 0)
{
    // The character is 0, as for any key that has a name and no text of its own.
    return {n, mod, numero, 0, std::move(byte)};
}

// A key by its name in a row: Esc, Enter, LF, BS, Tab, Del, Ins, Home,
// End, Left, Right, Up, Down, PgUp, F5; C-x a control, C-Left Ctrl with a
// key; M-x Alt, as ESC before it; P-x x pasted; lt the '<'.
battuta chiamato_senza_alt(std::string_view s)
{
    // What is needed to build the sequence of a named key as xterm sends it: the last byte, and
    // the number before it, empty for keys that are ESC [ and a letter.
    struct nominato {
        std::string_view chi;
        nome n;
        char fine; // the sequence's last byte
        const char* parametro;
    };
    static constexpr nominato nomi[] = {{"Up", nome::su, 'A', ""}, {"Down", nome::giu, 'B', ""},
        {"Right", nome::destra, 'C', ""}, {"Left", nome::sinistra, 'D', ""},
        {"Home", nome::inizio, 'H', ""}, {"End", nome::fine, 'F', ""},
        {"Del", nome::canc, '~', "3"}, {"Ins", nome::inserisci, '~', "2"},
        {"PgUp", nome::pagina_su, '~', "5"}, {"F5", nome::funzione, '~', "15"}};
    std::uint8_t mod = 0;
    // The length tells the two uses of C- apart: C-x is three characters and is left for the
    // control characters below, while C-Left is longer, so its prefix becomes a modifier and the
    // name is looked up without it.
    if (s.starts_with("C-") && s.size() > 3) {
        mod = modificatore::ctrl;
        s.remove_prefix(2);
    } else if (s.starts_with("S-")) {
        mod = modificatore::maiuscolo;
        s.remove_prefix(2);
    }
    for (const nominato& x : nomi)
        if (x.chi == s) {
            std::string p = x.parametro;
            // xterm sends the modifiers plus one as a second parameter, and the first cannot then
            // be left out. Del goes from 3~ to 3;m~, while Left, which has no number of its own,
            // gets a 1 and becomes 1;mD.
            if (mod != 0)
                p = (p.empty() ? "1" : p) + ";" + std::to_string(mod + 1);
            battuta b = segno(x.n, "\x1b[" + p + x.fine, mod, x.n == nome::funzione ? 5 : 0);
            return b;
        }
    const auto car = [](char32_t c) {
        return battuta {nome::carattere, 0, 0, c, std::string(1, static_cast<char>(c))};
    };
    // A control is the low five bits of its character: C-a is 1 and C-@ is 0. C-? is apart,
    // because the mask would turn it into 0x1F, which is already C-_.
    if (s.size() == 3 && s.starts_with("C-"))
        return car(s[2] == '?' ? 0x7F : static_cast<char32_t>(s[2] & 0x1F));
    static constexpr std::string_view brevi[] = {"Esc", "Enter", "LF", "BS", "Tab", "lt"};
    // Goes by index with brevi, so a name added there needs its character at the same place here.
    static constexpr char32_t loro[] = {0x1B, '\r', '\n', 0x7F, '\t', '<'};
    for (std::size_t i = 0; i < std::size(brevi); ++i)
        if (brevi[i] == s)
            return car(loro[i]);
    if (s.size() == 1)
        return car(static_cast<unsigned char>(s[0]));
    // A misspelt name in a row counts as a failure, and a ? is typed in its stead so that the run
    // goes on to the other rows.
    sbaglia(std::string(s), "no such key in the tests' notation");
    return car('?');
}

battuta chiamato(std::string_view s)
{
    // A pasted key is one byte, whatever it is: P- before an ESC gives a pasted ESC and not the
    // Esc key. This comes before the other names because nothing in them marks a paste.
    if (s.size() == 3 && s.starts_with("P-"))
        return {nome::incollato, 0, 0, static_cast<unsigned char>(s[2]), std::string(1, s[2])};
    const bool con_alt = s.starts_with("M-");
    battuta b = chiamato_senza_alt(con_alt ? s.substr(2) : s);
    if (con_alt) {
        // The modifier and the ESC in front are set together, as the terminal's decoder gives an
        // Alt key; Ctrl-V puts in the bytes, so they must be the real ones.
        b.mod |= modificatore::alt;
        b.byte.insert(0, "\x1b");
    }
    return b;
}

std::vector<battuta> battute(std::string_view s)
{
    std::vector<battuta> r;
    for (std::size_t i = 0; i < s.size();) {
        // A < opens a name only if some > follows it, else it is typed as it is. A row that needs
        // both characters as text writes the first as <lt>.
        if (s[i] == '<' && s.find('>', i + 1) != std::string_view::npos) {
            const std::size_t j = s.find('>', i + 1);
            // For <C-b> at i = 0 the > is at j = 4, and the three characters between them are the
            // name.
            r.push_back(chiamato(s.substr(i + 1, j - i - 1)));
            i = j + 1;
            continue;
        }
        // Text is cut into characters and not bytes, so è is one key with two bytes. A byte that
        // is no UTF-8 becomes a key of its own with the character fuga plus the byte.
        const auto* u = reinterpret_cast<const unsigned char*>(s.data() + i);
        const utf::lettera x
            = utf::prendi(u, s.size() - i, false, [](unsigned char b) { return fuga + b; });
        r.push_back({nome::carattere, 0, 0, x.c, std::string(s.substr(i, x.lunga))});
        i += x.lunga;
    }
    return r;
}

char lettera_di(esito e)
{
    // Indexed by the value of esito, so the order of the letters has to follow the order of that
    // enum. A value added in its middle would shift the letters of the rows without any error from
    // the compiler.
    static constexpr char lettere[] = "-cifpIsq";
    return lettere[static_cast<unsigned>(e)];
}

std::string riga(const editore& e)
{
    // The bar is only put between the two halves, so a row whose text held a | of its own would be
    // ambiguous.
    return std::string(e.davanti()) + "|" + std::string(e.dietro());
}

// Keys typed into an editor with tavola; what each asked, bar niente.
std::string batti(editore& e, std::string_view tasti)
{
    std::string esiti;
    // A key that asks nothing adds nothing, which is why the expected string of plain typing is
    // empty; "cc" means that two keys rang, not which two.
    for (const battuta& b : battute(tasti))
        if (const esito x = e.premi(b); x != esito::niente)
            esiti += lettera_di(x);
    return esiti;
}

struct abitudine {
    const char* nome;
    const char* editrc; // the user's file; "bind -v" for vi's keys
    const char* tasti;
    // A std::string, unlike the other fields, because the line of Ctrl-@ holds a NUL and needs its
    // length given.
    std::string riga; // the line, '|' at the cursor
    const char* esiti; // c bell, i submit, f end, p clear, I interrupt, s suspend, q quit
};

void abitudini(const std::vector<abitudine>& casi)
{
    for (const abitudine& c : casi) {
        // Each row has a table and an editor of its own, so neither a binding nor a killed text
        // passes from one row to the next. The editrc is read before the editor is made from the
        // table.
        legami t;
        leggi_editrc(c.editrc, t, insieme::utf8);
        editore e(t, insieme::utf8);
        const std::string esiti = batti(e, c.tasti);
        if (riga(e) != c.riga || esiti != c.esiti)
            sbaglia(c.nome,
                "after " + mostra(c.tasti) + ": " + mostra(riga(e)) + " [" + esiti + "], not "
                    + mostra(c.riga) + " [" + c.esiti + "]");
    }
}

void leggimi(const char* via)
{
    // Read as binary, so the text is compared byte for byte. A file that cannot be opened reads as
    // empty, and the tables are then reported as lacking.
    std::ifstream in(via, std::ios::binary);
    const std::string testo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string tabelle[]
        = {tabelle::tasti(mappa::emacs), tabelle::tasti(mappa::vi_inserisci),
            tabelle::tasti(mappa::vi_comando), tabelle::funzioni()};
    // Each table is looked for on its own, so the README may have any text between them and put
    // them in any order, but a single changed blank inside one is a failure.
    for (const std::string& t : tabelle)
        if (testo.find(t) == std::string::npos)
            sbaglia(via, "lacks the table made from the program's:\n" + t);
}

// emacs' keys, as the README lists them, with counts on each that repeats.
void emacs()
{
    // Counts and kills are the least plain. In "alt-2 ctrl-t" the line is a|bc: the first swap
    // gives ba|c and the second bca|, so the a is dragged along. In "kills apart do not" the Left
    // between the two Ctrl-W starts a new kill, so Ctrl-Y gives back "one" alone. A count that
    // runs past the end of the line does what it can and does not ring.
    abitudini({
        {"typed", "", "abc", "abc|", ""},
        {"left and right", "", "abc<Left><Left>X<Right>Y", "aXbY|c", ""},
        {"ctrl-b, ctrl-f", "", "abc<C-b><C-b><C-f>X", "abX|c", ""},
        {"home, end", "", "abc<Home>X<End>Y", "XabcY|", ""},
        {"ctrl-a, ctrl-e", "", "abc<C-a>X<C-e>Y", "XabcY|", ""},
        {"backspace", "", "abc<BS><C-h>", "a|", ""},
        {"backspace at the start", "", "<BS>", "|", "c"},
        {"delete", "", "abc<Home><Del>", "|bc", ""},
        {"delete at the end rings", "", "abc<Del>", "abc|", "c"},
        {"ctrl-d deletes", "", "abc<Home><C-d>", "|bc", ""},
        {"ctrl-d at the end of a line rings", "", "abc<C-d>", "abc|", "c"},
        {"ctrl-d ends an empty line", "", "<C-d>", "|", "f"},
        {"ctrl-d ends a line emptied", "", "a<BS><C-d>", "|", "f"},
        {"ctrl-w to a blank", "", "one two-three<C-w>", "one |", ""},
        {"ctrl-w over blanks", "", "one two \t <C-w>", "one |", ""},
        {"ctrl-w to a tab", "", "one\ttwo<C-w>", "one\t|", ""},
        {"ctrl-w at the start rings", "", "<C-w>", "|", "c"},
        {"ctrl-u", "", "abc def<Left><Left><C-u>", "|ef", ""},
        {"ctrl-k", "", "abc def<C-a><C-k>", "|", ""},
        {"ctrl-k then ctrl-y twice", "", "abc<C-a><C-k><C-y><C-y>", "abcabc|", ""},
        {"kills in a row gather", "", "one two<C-w><C-w><C-y>", "one two|", ""},
        {"kills apart do not", "", "one two<C-w><Left><C-w><C-e><C-y>", " one|", ""},
        {"alt-y after a yank", "", "ab<C-u><C-y><M-y>", "ab|", ""},
        {"alt-y elsewhere rings", "", "ab<M-y>", "ab|", "c"},
        {"ctrl-y with nothing killed rings", "", "<C-y>", "|", "c"},
        {"alt-d", "", "one two<C-a><M-d>", "| two", ""},
        {"alt with a capital", "", "one two<M-B>X<M-D>", "one X|", ""},
        {"alt-backspace", "", "one two<M-BS>", "one |", ""},
        {"ctrl-left", "", "one two<C-Left>X", "one X|two", ""},
        {"alt-left", "", "one two<M-Left><M-Left>X", "X|one two", ""},
        {"ctrl-right", "", "one two<Home><C-Right>X", "oneX| two", ""},
        {"alt-right, alt-f, alt-b", "", "one two<Home><M-Right><M-f><M-b>X", "one X|two", ""},
        {"ctrl-t", "", "abc<Left><C-t>", "acb|", ""},
        {"ctrl-t at the end", "", "abc<C-t>", "acb|", ""},
        {"ctrl-t at the start rings", "", "ab<Home><C-t>", "|ab", "c"},
        {"alt-2 ctrl-t drags the character on", "", "abc<Home><Right><M-2><C-t>", "bca|", ""},
        {"alt-5 ctrl-t stops at the end", "", "abcd<Home><Right><M-5><C-t>", "bcda|", ""},
        {"alt-3 ctrl-t at the end swaps once", "", "abc<M-3><C-t>", "acb|", ""},
        {"alt-u, alt-l, alt-c", "", "one two three<C-a><M-u><M-c><M-l>", "ONE Two three|", ""},
        {"tab goes in", "", "a<Tab>b", "a\tb|", ""},
        {"ctrl-@ goes in", "", "<C-@>", std::string("\0|", 2), ""},
        {"no history", "", "ab<Up><Down><C-p><C-n>", "ab|", "cccc"},
        {"keys bound to nothing ring", "", "a<PgUp><Ins><F5><S-Home><M-x><C-Del>", "a|", "cccccc"},
        {"other controls ring", "", "<C-g><C-o><C-]>", "|", "ccc"},
        {"ctrl-v puts a control in", "", "<C-v><C-c><C-v><C-z>", "\x03\x1a|", ""},
        {"ctrl-v puts a key's bytes in", "", "<C-v><Left>", "\x1b[D|", ""},
        {"ctrl-v puts enter in as cr", "", "a<C-v><Enter>b", "a\rb|", ""},
        {"ctrl-v, a line feed rings", "", "a<C-v><LF>b", "ab|", "c"},
        {"ctrl-l", "", "ab<C-l><M-C-l>", "ab|", "pp"},
        {"enter submits", "", "ab<Enter>", "ab|", "i"},
        {"a line feed submits", "", "ab<LF>", "ab|", "i"},
        {"ctrl-c, ctrl-z, ctrl-\\", "", "<C-c><C-z><C-\\>", "|", "Isq"},
        {"digits go in", "", "a123", "a123|", ""},
        {"letters past ascii are one", "", "è€😀<Left><Left>X<BS><BS>", "|€😀", ""},
        {"a byte that is none is one", "", "a\xff\xc3<BS>b",
            "a\xff"
            "b|",
            ""},
        // Counts.
        {"alt-3 x", "", "<M-3>x", "xxx|", ""},
        {"alt-1 2 x", "", "<M-1>2x", "xxxxxxxxxxxx|", ""},
        {"alt-3 ctrl-d", "", "abcdef<C-a><M-3><C-d>", "|def", ""},
        {"alt-3 ctrl-d on an empty line rings", "", "<M-3><C-d>", "|", "c"},
        {"alt-3 delete", "", "abcdef<C-a><M-3><Del>", "|def", ""},
        {"alt-3 delete past the end", "", "ab<C-a><M-3><Del>", "|", ""},
        {"alt-2 ctrl-w", "", "a b c<M-2><C-w>", "a |", ""},
        {"alt-2 ctrl-w then ctrl-y", "", "a b c<M-2><C-w><C-y>", "a b c|", ""},
        {"alt-3 ctrl-v x", "", "<M-3><C-v>x", "xxx|", ""},
        {"alt-3 backspace", "", "abcdef<M-3><BS>", "abc|", ""},
        {"alt-2 left", "", "abcdef<M-2><Left>X", "abcdX|ef", ""},
        {"alt-2 ctrl-f", "", "abcdef<Home><M-2><C-f>X", "abX|cdef", ""},
        {"alt-2 alt-b", "", "a b c<M-2><M-b>X", "a X|b c", ""},
        {"alt-2 alt-d", "", "a b c<Home><M-2><M-d>", "| c", ""},
        {"alt-2 ctrl-y", "", "ab<C-u><M-2><C-y>", "abab|", ""},
        {"alt-2 alt-u", "", "a b c<Home><M-2><M-u>", "A B| c", ""},
        {"alt-2 ctrl-_", "", "ab<C-w>c<M-2><C-_>", "ab|", ""},
        {"alt-3 enter submits", "", "ab<M-3><Enter>", "ab|", "i"},
        // Undo.
        {"ctrl-_ takes a run of typing back", "", "abc<C-_>", "|", ""},
        {"ctrl-_ a step at a time", "", "abc<C-w>d<C-_>", "|", ""},
        {"ctrl-_ twice", "", "abc<C-w>d<C-_><C-_>", "abc|", ""},
        {"ctrl-_ with nothing to undo rings", "", "<C-_>", "|", "c"},
        {"ctrl-_ after a paste in the middle", "", "ad<Left>bc<C-_>", "a|d", ""},
        {"ctrl-_ after deletes", "", "abcd<Home><Del><Del><C-_>", "|bcd", ""},
    });
}

// vi's modes for a user whose file says bind -v.
void vi()
{
    const char* v = "bind -v";
    // In command mode the bar stands before the character the cursor is on. In "2t" on axbxcx the
    // cursor goes to the b, just before the second x, and x deletes it: ax|xcx. In "3a" Esc puts X
    // in twice more and steps back onto the last one: oXX|Xne. Many rows end with an x or X for
    // this reason: it shows where the cursor was.
    abitudini({
        {"insert mode types", v, "abc", "abc|", ""},
        {"esc steps back onto the last character", v, "abc<Esc>", "ab|c", ""},
        {"esc in command mode rings", v, "abc<Esc><Esc>", "ab|c", "c"},
        {"h and l", v, "abc<Esc>hhlX", "|bc", ""},
        {"l stops on the last character", v, "abc<Esc>l", "ab|c", "c"},
        {"0, $ and ^", v, "  abc<Esc>0x$x^x", " |b", ""},
        {"w, b, e", v, "one two.three<Esc>0wx", "one |wo.three", ""},
        {"2w", v, "a b c d<Esc>02wx", "a b | d", ""},
        {"e", v, "one two<Esc>0ex", "on| two", ""},
        {"b", v, "one two<Esc>bx", "one |wo", ""},
        {"W, B, E", v, "a.b c.d e<Esc>0WxBxEx", ".| .d e", ""},
        {"f and ;", v, "axbxcx<Esc>0fx;x", "axb|cx", ""},
        {"F and ,", v, "axbxcx<Esc>Fx,x", "axbx|c", ""},
        {"t and T", v, "abcdef<Esc>0tdxTax", "a|def", ""},
        {"2f", v, "axbxcx<Esc>02fxx", "axb|cx", ""},
        {"2t", v, "axbxcx<Esc>02txx", "ax|xcx", ""},
        {"2T", v, "axbxcx<Esc>2Txx", "ax|xcx", ""},
        {"f that finds nothing rings", v, "abc<Esc>0fzx", "|bc", "c"},
        {"|", v, "abcdef<Esc>3|x", "ab|def", ""},
        {"x", v, "abc<Esc>0x", "|bc", ""},
        {"3x", v, "abcdef<Esc>03x", "|def", ""},
        {"3x then .", v, "abcdefgh<Esc>03x.", "|gh", ""},
        {"3x then 2.", v, "abcdefgh<Esc>03x2.", "|fgh", ""},
        {"3 delete", v, "abcdef<Esc>03<Del>", "|def", ""},
        {"X", v, "abc<Esc>X", "a|c", ""},
        {"dw", v, "one two<Esc>0dw", "|two", ""},
        {"d2w, 2dw", v, "a b c d e<Esc>0d2w2dw", "|e", ""},
        {"db", v, "one two<Esc>db", "one |o", ""},
        {"d$, D", v, "abc def<Esc>0wd$", "abc| ", ""},
        {"dd", v, "abc<Esc>dd", "|", ""},
        {"dd then p", v, "abc<Esc>ddp", "ab|c", ""},
        {"dfx", v, "abcxdef<Esc>0dfx", "|def", ""},
        {"dtx", v, "abcxdef<Esc>0dtx", "|xdef", ""},
        {"d then a key no move rings", v, "abc<Esc>dx", "ab|c", "c"},
        {"d then esc is no command", v, "abc<Esc>d<Esc>x", "a|b", ""},
        {"cw", v, "one two<Esc>0cwX<Esc>", "|X two", ""},
        {"cw at a word's end", v, "one two<Esc>0llcwX<Esc>", "on|X two", ""},
        {"cc", v, "one two<Esc>ccX<Esc>", "|X", ""},
        {"C", v, "abc def<Esc>0wCxy<Esc>", "abc x|y", ""},
        {"s, 2s", v, "abc<Esc>02sX<Esc>", "|Xc", ""},
        {"S", v, "abc<Esc>Sx", "x|", ""},
        {"yw then P", v, "one two<Esc>0ywP", "one| one two", ""},
        {"yy then p", v, "ab<Esc>0yyp", "aa|bb", ""},
        {"yy keeps the cursor", v, "ab<Esc>yy2P", "aaba|bb", ""},
        {"yb goes to the range's start", v, "ab cd<Esc>ybx", "ab |d", ""},
        {"Y then p", v, "ab<Esc>0Yp", "aa|bb", ""},
        {"x then p swaps", v, "abc<Esc>0xp", "b|ac", ""},
        {"3X then p", v, "abcd<Esc>3Xp", "dab|c", ""},
        {"3p", v, "ab<Esc>0x3p", "baa|a", ""},
        {"p with nothing kept rings", v, "ab<Esc>p", "a|b", "c"},
        {"r", v, "abc<Esc>0rx", "|xbc", ""},
        {"3r", v, "abcd<Esc>03rx", "xx|xd", ""},
        {"r past the end rings", v, "abc<Esc>04rx", "|abc", "c"},
        {"r then ctrl-v ctrl-a", v, "abc<Esc>0r<C-v><C-a>",
            "|\x01"
            "bc",
            ""},
        {"r then esc", v, "abc<Esc>0r<Esc>x", "|bc", ""},
        {"r then an arrow rings and is dropped", v, "abc<Esc>0r<Left>x", "|bc", "c"},
        {"r then ., twice", v, "abcd<Esc>0rxl.", "x|xcd", ""},
        {"R", v, "hello<Esc>0R12<Esc>", "1|2llo", ""},
        {"R past the end", v, "ab<Esc>0R123<Esc>", "12|3", ""},
        {"~", v, "abc<Esc>0~~", "AB|c", ""},
        {"3~", v, "abcd<Esc>03~", "ABC|d", ""},
        {"i", v, "abc<Esc>0ix<Esc>", "|xabc", ""},
        {"a", v, "abc<Esc>0ax<Esc>", "a|xbc", ""},
        {"A", v, "abc<Esc>0Ax<Esc>", "abc|x", ""},
        {"I at the first non-blank", v, "  ab<Esc>Ix", "  x|ab", ""},
        // A count on an insert puts its text in that many times at Esc.
        {"2i", v, "one<Esc>02ia<Esc>", "a|aone", ""},
        {"3a", v, "one<Esc>03aX<Esc>", "oXX|Xne", ""},
        {"2A", v, "ab<Esc>02Ac<Esc>", "abc|c", ""},
        {"2I", v, "ab<Esc>2IX<Esc>", "X|Xab", ""},
        {"2R overwrites again", v, "ab<Esc>02RX<Esc>", "X|X", ""},
        {"2i of two letters", v, "Z<Esc>2iab<Esc>", "aba|bZ", ""},
        {"a count on an insert, a key moved in it", v, "Z<Esc>3iab<Left><Esc>", "|abZ", ""},
        {"3. after an insert", v, "Z<Esc>iab<Esc>3.", "aababa|bbZ", ""},
        {"3. after a", v, "Z<Esc>aab<Esc>3.", "Zabababa|b", ""},
        {". after 2i", v, "Z<Esc>2ia<Esc>.", "aa|aaZ", ""},
        {". after R overwrites all it typed", v, "abcdef<Esc>0RXY<Esc>l.", "XYX|Yef", ""},
        {"R then backspace puts the letter back", v, "one two<Esc>0RXY<BS><Esc>", "|Xne two", ""},
        {"R, backspace past its start", v, "one<Esc>$RX<BS><BS><Esc>", "|oe", ""},
        {"u", v, "abc<Esc>u", "|", ""},
        {"u after x", v, "abc<Esc>0xu", "|abc", ""},
        {"u after 3x then .", v, "abcdefgh<Esc>03x.u", "|defgh", ""},
        {"U takes the line back to empty", v, "abc<Esc>0xxU", "|", ""},
        {"u with nothing rings", v, "<Esc>u", "|", "c"},
        {". repeats an insert", v, "ab<Esc>0ix<Esc>.", "|xxab", ""},
        {". repeats cw", v, "a b c<Esc>0cwX<Esc>w.", "X |X c", ""},
        {". repeats dd", v, "abc<Esc>dd.", "|", ""},
        {"a paste is text", v, "a<P-\x1b><P-d><P-d>b",
            "a\x1b"
            "ddb|",
            ""},
        {". repeats an insert's paste", v, "Z<Esc>i<P-a>b<P-c><Esc>.", "abab|ccZ", ""},
        {"a count repeats an insert's paste", v, "Z<Esc>2i<P-a><Esc>", "a|aZ", ""},
        {"j, k, + and - ring", v, "ab<Esc>jk+-", "a|b", "cccc"},
        {"keys the table lacks ring", v, "ab<Esc>Qz#", "a|b", "ccc"},
        {"arrows in insert mode", v, "abc<Left>X<Right>Y", "abXcY|", ""},
        {"home, end, delete in insert mode", v, "abc<Home><Del>X<End>Y", "XbcY|", ""},
        {"home, end, delete in command mode", v, "abc<Esc><Home><Del><End>x", "|b", ""},
        {"arrows in command mode", v, "abc<Esc><Left>x", "a|c", ""},
        {"esc and a key at once", v, "abc<M-0>x", "|bc", ""},
        // xterm's Esc then Left at once is rxvt's Alt-Left: in vi, Esc and Left.
        {"esc and left at once", v, "abc def<M-Left>x", "abc d|f", ""},
        {"esc and right at once", v, "abc def<Left><Left><M-Right>x", "abc d|f", ""},
        {"alt-left in command mode", v, "abc<Esc><M-Left>x", "a|c", "c"},
        {"esc ^ i typed at once", v, "  abc<M-^>iX", "  X|abc", ""},
        {"ctrl-w and ctrl-u in insert mode", v, "ab cd<C-w>x<C-u>y", "y|", ""},
        {"backspace in command mode moves", v, "abc<Esc><BS>x", "a|c", ""},
        {"ctrl-d ends an empty line", v, "<C-d>", "|", "f"},
        {"ctrl-d in command mode", v, "<Esc><C-d>", "|", "f"},
        {"ctrl-l in both modes", v, "a<C-l><Esc><C-l>", "|a", "pp"},
        // Enter, whatever is pending.
        {"enter in command mode", v, "abc<Esc><Enter>", "ab|c", "i"},
        {"enter after d", v, "abc<Esc>d<Enter>", "ab|c", "i"},
        {"enter after f", v, "abc<Esc>f<Enter>", "ab|c", "i"},
        {"enter after a count", v, "abc<Esc>3<Enter>", "ab|c", "i"},
        {"enter after r", v, "abc<Esc>r<Enter>", "ab|c", "i"},
        {"line feed after d2", v, "abc<Esc>d2<LF>", "ab|c", "i"},
        {"f then an arrow", v, "abc<Esc>0f<Left>x<Enter>", "|bc", "ci"},
        {"F then delete", v, "abc<Esc>F<Del>x<Enter>", "a|b", "ci"},
        {"t then end", v, "abc<Esc>0t<End>x<Enter>", "|bc", "ci"},
        {"T then home", v, "abc<Esc>T<Home>x<Enter>", "a|b", "ci"},
        {"df then an arrow", v, "abc<Esc>0df<Right>x<Enter>", "|bc", "ci"},
        {"ctrl-c in command mode", v, "abc<Esc>d<C-c>", "ab|c", "I"},
    });
}

// What a user's editrc changes, and what it cannot.
void file_utente()
{
    // A line that is not taken shows by the bell: Ctrl-G rings unless something was bound to it,
    // so a "c" in these rows means that the binding was passed over. Lines with a program's name
    // before a colon count only if the name is contiene. Enter and Ctrl-C keep their meaning
    // whatever the file binds to them.
    abitudini({
        {"bind a key", "bind ^X ed-move-to-beg", "abc<C-x>X", "X|abc", ""},
        {"libedit's name for the program's own", "bind ^G ed-delete-next-char", "ab<Home><C-g>",
            "|b", ""},
        {"a binding for this program", "contiene: bind ^G ed-move-to-end", "ab<Home><C-g>X", "abX|",
            ""},
        {"with no blank after the colon", "contiene:bind ^G ed-move-to-end", "ab<Home><C-g>X",
            "abX|", ""},
        {"another program's line", "python: bind ^G ed-move-to-end", "ab<Home><C-g>X", "X|ab", "c"},
        {"an alt key as \\e", "bind \\eq ed-move-to-beg", "ab<M-q>X", "X|ab", ""},
        {"an alt key as M-", "bind M-q ed-move-to-beg", "ab<M-q>X", "X|ab", ""},
        {"a quoted key", "bind \"^G\" ed-move-to-beg", "ab<C-g>X", "X|ab", ""},
        {"vi's command keymap, -a", "bind -v\nbind -a q vi-zero", "ab<Esc>qx", "|b", ""},
        {"bind -v, then -e", "bind -v\nbind -e", "ab<Esc>", "ab|", "c"},
        {"bind -v resets what came before", "bind ^G ed-move-to-beg\nbind -v", "ab<C-g>", "ab|",
            "c"},
        {"an unknown function, silently", "bind ^G ed-search-prev-history", "a<C-g>", "a|", "c"},
        {"bind -s, silently", "bind -s ^G abc", "a<C-g>", "a|", "c"},
        {"settc, edit off, history", "settc am 1\nedit off\nhistory size 10", "ab", "ab|", ""},
        {"a comment, blank lines", "# bind -v\n\n   \n", "ab<Esc>", "ab|", "c"},
        {"lines ended by CR LF", "bind ^G ed-move-to-beg\r\nbind -a q vi-zero\r\n", "ab<C-g>X",
            "X|ab", ""},
        {"no binding submits", "bind ^G ed-newline\nbind ^O contiene-interrompi", "a<C-g><C-o>",
            "a|", "cc"},
        {"enter cannot be bound", "bind ^M ed-move-to-beg\nbind ^J ed-insert", "a<Enter><LF>", "a|",
            "ii"},
        {"ctrl-c cannot be bound", "bind ^C ed-insert", "a<C-c>", "a|", "I"},
        {"emacs key to vi-command-mode, enter still submits", "bind ^X vi-command-mode",
            "abc<C-x>0x<Enter>", "|bc", "i"},
        {"emacs key to vi-command-mode, i inserts as emacs", "bind ^X vi-command-mode",
            "abc<C-x>iX<C-a>Y", "Y|abXc", ""},
        {"emacs key to vi-replace-char, enter still submits", "bind ^X vi-replace-char",
            "abc<Left><C-x>z<Enter>", "ab|z", "i"},
        {"vi-replace-char then enter", "bind ^X vi-replace-char", "abc<C-x><Enter>", "abc|", "i"},
        {"too many words", "bind ^G ed-move-to-beg extra", "ab<C-g>", "ab|", "c"},
        {"a key's sequence", "bind \"\\e[5~\" ed-move-to-beg", "ab<PgUp>X", "X|ab", ""},
        {"a key's sequence as ^[", "bind ^[[2~ ed-move-to-beg", "ab<Ins>X", "X|ab", ""},
        {"two keys, silently", "bind ^X^U vi-undo", "ab<C-x>", "ab|", "c"},
        {"an octal key", "bind \\007 ed-move-to-beg", "ab<C-g>X", "X|ab", ""},
        {"^? is backspace", "bind -v\nbind -a ^? vi-zero", "ab<Esc><BS>x", "|b", ""},
    });
}

// A count on every key that repeats does what as many presses of it do,
// from the middle of a line: three times, as Alt-3 in emacs' keymap and
// as 3 in vi's command mode. ed-digit aside, whose digit adds to the count.
// A key of the table as the terminal's decoder gives it.
battuta di_chiave(const chiave& k)
{
    // This entry stands for no single key, so an ordinary letter is typed for it.
    if (k.c == ogni)
        return battute("q")[0];
    // Named keys are found by turning each candidate into a table key with di and comparing, which
    // gives them their real sequences. It has to come first, since the fallback below makes only
    // one byte out of k.c.
    for (const battuta& x : battute("<Left><Right><Home><End><Del><Up><Down><C-"
                                    "Left><C-Right><M-Left><M-Right>"))
        if (di(x) == k)
            return x;
    const std::string byte(1, static_cast<char>(k.c));
    return {k.n, k.mod, 0, k.c, (k.mod & modificatore::alt) != 0 ? "\x1b" + byte : byte};
}

void conteggi()
{
    const legami t;
    // Goes through the bindings of a fresh table, so a new key whose action is marked as repeating
    // is tried here with no row to write.
    for (const auto& [k, a] : t.tutti()) {
        // vi's t and T again stop where they are: their counts are rows.
        if (di(a).n != conta::ripete || a == azione::cifra || a == azione::vi_t || a == azione::vi_T
            || k.first == mappa::vi_inserisci)
            continue;
        const bool in_vi = k.first == mappa::vi_comando;
        legami u;
        // The editor starts in insert mode for vi as well, because the line has to be typed first;
        // the Esc in inizio then leads to the command keymap under test.
        u.scegli(in_vi ? mappa::vi_inserisci : mappa::emacs);
        // Both ways leave the cursor at column 9, on the a after the tab: vi by nine l from the
        // start, emacs by nine Right. There are blanks, a tab, a comma and at least three words on
        // either side, so three repeats have room in both directions.
        const std::string inizio = std::string("ab ab ab\tab, ab ab ab")
            + (in_vi ? "<Esc>0lllllllll"
                     : "<Home><Right><Right><Right><Right><"
                       "Right><Right><Right><Right><Right>");
        // f, F and Ctrl-V take the key after them.
        const bool prende = a == azione::vi_f || a == azione::vi_F || a == azione::letterale;
        // A b stands several times on both sides of the cursor, so the third one can be found both
        // by f and by F.
        const std::string dopo = prende ? "b" : "";
        const battuta b = di_chiave(k.second);
        editore tre(u, insieme::utf8);
        editore contato(u, insieme::utf8);
        batti(tre, inizio);
        batti(contato, inizio + (in_vi ? "3" : "<M-3>"));
        // The single key is followed by its argument each time, as in fbfbfb, while the counted
        // one takes it once, as in 3fb.
        for (int i = 0; i < 3; ++i) {
            tre.premi(b);
            batti(tre, dopo);
        }
        contato.premi(b);
        batti(contato, dopo);
        // Only the line and the cursor are compared, not the bells: three presses may ring more
        // often than one key with a count.
        if (riga(tre) != riga(contato))
            sbaglia(std::string(in_vi ? "vi " : "emacs ") + tabelle::nome_di(k.second) + " counted",
                mostra(riga(contato)) + ", not " + mostra(riga(tre)));
    }
}

// In a set of one byte a character, as Latin-1: each byte is one, whatever
// UTF-8 would make of it, and so is each key the decoder gives.
void un_byte()
{
    struct caso {
        std::string_view tasti;
        std::string_view riga;
    };
    // In the first row the two bytes would be one è in UTF-8. Here Left passes over 0xa8 alone and
    // backspace deletes 0xc3 alone, which leaves the second byte.
    static constexpr caso casi[] = {
        {"\xc3\xa8<Left><BS>", "|\xa8"},
        {"a\xe8<C-a><M-u>", "A\xe8|"},
        {"\xe8\xe8 b<C-w><C-w>", "|"},
        {"\xe8x<Left><C-t>", "x\xe8|"},
    };
    for (const caso& c : casi) {
        editore e(legami(), insieme::un_byte);
        for (std::size_t i = 0; i < c.tasti.size();) {
            // The bytes of the notation go to batti in stretches, up to the next high byte, which
            // is pressed by hand below because batti would read it as UTF-8. Only the high bytes
            // listed here are caught, so a row with another one needs it added.
            const std::size_t j
                = std::min(c.tasti.find_first_of("\x80\xc3\xa8\xe8", i), c.tasti.size());
            batti(e, c.tasti.substr(i, j - i));
            if (j < c.tasti.size()) {
                const auto u = static_cast<unsigned char>(c.tasti[j]);
                // The character is the value of the byte itself, without fuga, since in this set
                // each byte is a character.
                e.premi({nome::carattere, 0, 0, u, std::string(1, c.tasti[j])});
            }
            i = j + 1;
        }
        if (riga(e) != c.riga)
            sbaglia("one byte a character: " + mostra(c.tasti),
                mostra(riga(e)) + ", not " + mostra(c.riga));
    }
}

// A count times a long text past what one command may put in (terabytes,
// asked of memory) rings the bell and leaves the line as it was; the text
// typed once stays where an insert's count cannot repeat it.
void tetti()
{
    struct caso {
        const char* nome;
        const char* editrc;
        const char* prima; // keys before the text
        std::size_t lunga; // the text, of q
        const char* dopo;
        std::size_t resta; // the line's length after
        const char* esiti;
    };
    static constexpr std::size_t mib = std::size_t {1} << 20;
    // The digits after Alt-9 join it, so the count is 999999, and with a mebibyte of text it asks
    // for almost 2 to the 40 bytes. The second row shows that the refusal does not lose the killed
    // text: a plain Ctrl-Y still puts it in. The last one is the other side of the limit: nine
    // times 128 KiB goes in with no bell.
    static constexpr caso casi[] = {
        {"alt-9 99999 ctrl-y of a mebibyte", "", "", mib, "<C-u><M-9>99999<C-y>", 0, "c"},
        {"then ctrl-y once", "", "", mib, "<C-u><M-9>99999<C-y><C-y>", mib, "c"},
        {"999999p of a mebibyte", "bind -v", "", mib, "<Esc>0D999999p", 0, "c"},
        {"999999. of an insert", "bind -v", "<Esc>i", mib / 8, "<Esc>999999.", mib / 8, "c"},
        {"999999i", "bind -v", "<Esc>999999i", mib / 8, "<Esc>", mib / 8, "c"},
        {"9i", "bind -v", "<Esc>9i", mib / 8, "<Esc>", 9 * mib / 8, ""},
    };
    for (const caso& c : casi) {
        legami t;
        leggi_editrc(c.editrc, t, insieme::utf8);
        editore e(t, insieme::utf8);
        std::string esiti = batti(e, c.prima);
        const battuta q {nome::carattere, 0, 0, 'q', "q"};
        // Typed a key at a time, as a user would, so that an insert's count and the dot have the
        // whole text to repeat. What these keys ask is not gathered: esiti has only what comes
        // before and after them.
        for (std::size_t i = 0; i < c.lunga; ++i)
            e.premi(q);
        esiti += batti(e, c.dopo);
        // Only the length is compared, since the text is all the same letter and too long to
        // print.
        const std::size_t n = e.davanti().size() + e.dietro().size();
        if (n != c.resta || esiti != c.esiti)
            sbaglia(c.nome,
                std::to_string(n) + " bytes [" + esiti + "], not " + std::to_string(c.resta) + " ["
                    + c.esiti + "]");
    }
}

// In a locale of one byte a character, Latin-1's as localedef builds it
// (LOCPATH names where), the case of a letter past ASCII changes as the
// locale says; 77 where there is no such locale.
int latino()
{
    // Changes the locale of the whole process, so this check has a run of its own; the other
    // checks stay in the C locale a program starts with. Without the locale it leaves before the
    // first row, with a status that is neither success nor failure.
    if (std::setlocale(LC_CTYPE, "it_IT.ISO-8859-1") == nullptr) {
        std::cout << "no Latin-1 locale: not tried\n";
        return 77;
    }
    struct caso {
        const char* editrc;
        std::string_view tasti;
        std::string_view riga;
    };
    // Literals are broken after an escape when a hex digit follows, or "\xe0b" would be read as
    // one escape. The last row has ß and ÿ, whose capitals are not in Latin-1, and the
    // multiplication sign, which is no letter: ~ leaves them as they are but still moves on, up to
    // the last character.
    static constexpr caso casi[] = {
        {"",
            "\xe0"
            "b<C-a><M-u>",
            "\xc0"
            "B|"},
        {"", "\xc0\xc9<C-a><M-l>", "\xe0\xe9|"},
        {"", "\xe0\xe9 x<C-a><M-c>", "\xc0\xe9| x"},
        {"bind -v",
            "\xe0"
            "bc<Esc>0~~",
            "\xc0"
            "B|c"},
        {"bind -v", "\xdf\xff\xd7<Esc>0~~~", "\xdf\xff|\xd7"},
    };
    for (const caso& c : casi) {
        legami t;
        leggi_editrc(c.editrc, t, insieme::un_byte);
        editore e(t, insieme::un_byte);
        // The notation is still read as UTF-8 here, so a high byte arrives either alone, with a
        // fuga character, or joined to its neighbours; the loop below takes the bytes apart again
        // and gives each its plain value.
        for (const battuta& b : battute(c.tasti)) {
            // Each byte a character, as the decoder gives them in the set.
            if (b.n != nome::carattere || b.mod != 0) {
                e.premi(b);
                continue;
            }
            for (const char x : b.byte)
                e.premi({nome::carattere, 0, 0, static_cast<unsigned char>(x), std::string(1, x)});
        }
        if (riga(e) != c.riga)
            sbaglia("Latin-1: " + mostra(c.tasti), mostra(riga(e)) + ", not " + mostra(c.riga));
    }
    return errori == 0 ? 0 : 1;
}

// The line's own: a character's bounds read back as forwards, for bytes of
// every kind, and the gap that moves.
void linee()
{
    // Whole characters of one to four bytes, a byte that is never UTF-8, a lead and a continuation
    // alone, sequences cut short, a surrogate and a value past U+10FFFF.
    const std::string pezzi[] = {"a", "\xc3\xa8", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff",
        "\xc3", "\x80", "\xe2\x82", "\xf0\x9f", "\xed\xa0\x80", "\xf4\x90\x80\x80"};
    for (unsigned giro = 1; giro <= 2000; ++giro) {
        // The round is the seed, and this generator gives the same numbers everywhere, so a round
        // that fails can be run again by itself.
        std::mt19937 g(giro);
        linea l(insieme::utf8);
        std::string atteso;
        for (int k = 0; k < 12; ++k) {
            const std::string& p = pezzi[g() % std::size(pezzi)];
            // Any byte offset will do, even inside a character: a piece may split an earlier one,
            // or its bytes may join those beside it into a new character. atteso is a plain string
            // with the same inserts, as the measure.
            const std::size_t dove = g() % (atteso.size() + 1);
            l.vai(dove);
            l.metti(p);
            atteso.insert(dove, p);
        }
        if (std::string(l.davanti()) + std::string(l.dietro()) != atteso)
            sbaglia("linea", "the gap lost bytes of " + mostra(atteso));
        // The bounds of the characters going forwards. For an a and an è they are 0, 1 and 3, so
        // going back from 3 must give 1, and from 1 give 0.
        std::vector<std::size_t> avanti {0};
        while (avanti.back() < atteso.size())
            avanti.push_back(l.dopo(avanti.back()));
        for (std::size_t i = avanti.size() - 1; i > 0; --i)
            if (l.prima(avanti[i]) != avanti[i - 1])
                sbaglia(
                    "linea", "back from " + std::to_string(avanti[i]) + " of " + mostra(atteso));
    }
}

// What is wrong after a key, or nothing: Enter submits from any state but
// right after Ctrl-V (where it goes in), Ctrl-C interrupts, no byte before
// the first changed one changed, the line is UTF-8 and the cursor on a
// character's start.
std::string dopo_un_tasto(editore& e, const battuta& b, std::string& disegnata, bool disegna)
{
    const battuta invio {nome::carattere, 0, 0, '\r', "\r"};
    // Enter is tried on a copy, as it would end the line; the real editor goes on with the key
    // under test. Ctrl-C has a copy of its own for the same reason.
    editore copia = e;
    const esito x = copia.premi(invio);
    if (e.letterale() ? x == esito::invio : x != esito::invio)
        return e.letterale() ? "enter after ctrl-v submitted" : "enter did not submit";
    editore altra = e;
    if (!e.letterale() && altra.premi(battute("<C-c>")[0]) != esito::interrompi)
        return "ctrl-c did not interrupt";
    // The end of input, as Ctrl-D asks on an empty line, has no new line to check, so the checks
    // below are passed over.
    if (e.premi(b) == esito::fine)
        return "";
    const std::string ora = std::string(e.davanti()) + std::string(e.dietro());
    const std::size_t c = e.cambiato();
    // With nulla the line must be the one last drawn. Otherwise the first c bytes must agree: if
    // "abc" becomes "aXbc", 0 and 1 are both good answers, but 2 is not, since "aX" and "ab"
    // differ. An answer that is too low only means more to redraw.
    if (c == linea::nulla ? ora != disegnata : ora.compare(0, c, disegnata, 0, c) != 0)
        return "a byte before the first changed one changed";
    // The caller draws at one key in three, so the first changed byte often has to hold for the
    // changes of several keys together, not only for the last one.
    if (disegna) {
        e.disegnato();
        disegnata = ora;
    }
    // The keys are all UTF-8: so is the line, and the cursor between two
    // of its characters.
    linea l(insieme::utf8);
    // The line is put into a second linea, so the walk over its characters does not depend on the
    // state of the editor being checked.
    l.metti(ora);
    bool cursore = false;
    // Steps from character to character and looks for the cursor's offset among their starts. The
    // end of the line is not one of them, as the loop stops before it, and so the return allows it
    // by itself.
    for (std::size_t i = 0; i < ora.size(); i = l.dopo(i)) {
        cursore = cursore || i == e.davanti().size();
        if (const char32_t u = l.carattere(i); u >= fuga && u <= fuga + 0xFF)
            return "a byte that is no UTF-8 in the line";
    }
    return cursore || e.davanti().size() == ora.size() ? "" : "the cursor inside a character";
}

// Undo, to the empty line through the lines seen before, in order; a change
// may have left the line as it was, so the same line again is no step back.
std::string indietro(editore& e, std::vector<std::string> righe, bool in_vi)
{
    // If the last key was Ctrl-V, the next one would go in as text. A line feed there rings and
    // puts nothing in, so it clears that state; only then can Esc lead to the command mode, where
    // u is undo.
    batti(e, e.letterale() ? "<LF>" : "");
    batti(e, in_vi ? "<Esc>" : "");
    // Esc puts in again what an insert with a count typed.
    righe.emplace_back(std::string(e.davanti()) + std::string(e.dietro()));
    // The walk starts from the newest line, added just above, and dove only ever goes down.
    std::size_t dove = righe.size() - 1;
    for (;;) {
        const std::string ora = std::string(e.davanti()) + std::string(e.dietro());
        // Undo may jump over lines, since a run of typing goes back in one step: from "abc" to ""
        // it passes "ab" and "a". If the line is the same as before, dove stays. Running out of
        // lines means that undo made one that was never there.
        while (righe[dove] != ora) {
            if (dove == 0)
                return "undo made a line never seen: " + mostra(ora);
            --dove;
        }
        // A bell is how undo says that there is nothing left, and it is the way out of the loop;
        // any other answer means one more step to check.
        if (batti(e, in_vi ? "u" : "<C-_>") == "c")
            break;
    }
    if (!e.davanti().empty() || !e.dietro().empty())
        return "undo did not come back to the empty line";
    return "";
}

// A user's bindings may move undo's keys: then it goes unchecked.
enum class annullo : std::uint8_t { provato, no };

std::string prova(const legami& t, const std::vector<battuta>& tasti, annullo u = annullo::provato)
{
    editore e(t, insieme::utf8);
    // Starts with the empty line, because that is where undo has to end.
    std::vector<std::string> righe {""};
    std::string disegnata;
    for (std::size_t k = 0; k < tasti.size(); ++k) {
        if (std::string male = dopo_un_tasto(e, tasti[k], disegnata, k % 3 == 0); !male.empty())
            return male;
        // Only a changed line is added, so the list is the history of the line and not of the
        // keys.
        if (std::string ora = std::string(e.davanti()) + std::string(e.dietro());
            ora != righe.back())
            righe.push_back(std::move(ora));
    }
    // The walk back needs the undo key of the keymap the table started in: u after an Esc for vi,
    // Ctrl-_ for emacs.
    return u == annullo::no ? "" : indietro(e, righe, t.partenza() != mappa::emacs);
}

std::string mostra_tasti(const std::vector<battuta>& tasti)
{
    std::string r;
    for (const battuta& b : tasti)
        r += mostra(b.byte) + " ";
    return r;
}

// The fewest of the keys that still fail, and how.
std::string riduci(const legami& t, std::vector<battuta>& caso, annullo a, std::string male)
{
    // One pass from the last key to the first: each is left out, and stays out if the rest still
    // fail. Each try runs on a new editor made by prova. Any failure counts, not only the first
    // one, so male is replaced along with the keys, and the caller prints caso as it was reduced.
    for (std::size_t i = caso.size(); i-- > 0;) {
        std::vector<battuta> meno = caso;
        meno.erase(meno.begin() + static_cast<std::ptrdiff_t>(i));
        if (std::string m2 = prova(t, meno, a); !m2.empty()) {
            caso = std::move(meno);
            male = std::move(m2);
        }
    }
    return male;
}

// 300 keys from tasti, and for an even seed a user's editrc of random words,
// bindings of Enter and of vi's modes among them.
void con_seme(const legami& t, unsigned seme, const std::vector<battuta>& tasti)
{
    // bind and the newline are there twice so that more of the random lines begin with a command
    // and end before they grow too long. Enter, the line feed and Ctrl-C are among the keys
    // because they must work even when the file tries to bind them.
    static constexpr const char* parole[] = {"bind", "bind", "-a", "-v", "-e", "^M", "^J", "^C",
        "^X", "^[", "\\e[A", "x", "a", "ed-newline", "vi-command-mode", "vi-replace-char",
        "vi-insert", "vi-redo", "ed-quoted-insert", "em-delete-or-list", "contiene:", "\n", "\n"};
    std::mt19937 g(seme);
    std::vector<battuta> caso;
    caso.reserve(300);
    for (int k = 0; k < 300; ++k) {
        battuta b = tasti[g() % tasti.size()];
        // vi takes Alt and a key as Esc and the key, and Esc may change
        // the line (an insert's count): the line between, for undo's walk.
        if (t.partenza() != mappa::emacs && (b.mod & modificatore::alt) != 0) {
            // So <M-d> becomes Esc and d as two keys. The modifier and the ESC that chiamato put
            // in front are taken off together, and in vi the case may grow past 300 keys.
            caso.push_back(battute("<Esc>")[0]);
            b.mod &= static_cast<std::uint8_t>(~modificatore::alt);
            b.byte.erase(0, 1);
        }
        caso.push_back(std::move(b));
    }
    // A copy, so the random bindings of this seed do not reach the next one, which starts again
    // from t.
    legami u = t;
    std::string editrc;
    // The parity is in the loop's condition, so an odd seed gets an empty file and has its undo
    // checked, while an even one gets forty words and goes without that check.
    for (int k = 0; seme % 2 == 0 && k < 40; ++k)
        editrc += std::string(parole[g() % std::size(parole)]) + " ";
    leggi_editrc(editrc, u, insieme::utf8);
    const annullo a = editrc.empty() ? annullo::provato : annullo::no;
    if (std::string male = prova(u, caso, a); !male.empty()) {
        // Reduced before it is printed, with the same table and the same choice about undo, or the
        // smaller case might fail for another reason than the full one. The seed in the message is
        // enough to make the keys and the file again.
        male = riduci(u, caso, a, std::move(male));
        sbaglia(std::string(t.partenza() == mappa::emacs ? "emacs" : "vi") + " seed "
                + std::to_string(seme),
            male + " after " + mostra_tasti(caso) + " with " + mostra(editrc));
    }
}

// Random keys in every keymap, seeded; a failure is shown as the fewest
// of its keys that still fail.
void a_caso()
{
    // The characters of vi's commands, which in emacs' keymap and in insert mode are plain text,
    // so one list serves both keymaps.
    std::vector<battuta> tasti = battute("hlwbeWBE0^$fFtT;,|dcyYDCxXrRsSpPuU.~iaIAjk+-123");
    // Characters of several bytes, an accent that is a character apart from its letter, keys that
    // move, kill, count and undo, some bound to nothing, and pasted controls. Each string may give
    // more than one key, hence the inner loop.
    for (const char* s : {"a", "b", " ", "\t", "è", "€", "😀", "e\xcc\x81", "<Left>", "<Right>",
             "<Home>", "<End>", "<Del>", "<BS>", "<Esc>", "<C-v>", "<C-w>", "<C-u>", "<C-k>",
             "<C-y>", "<C-_>", "<M-3>", "<M-2>", "<M-d>", "<M-BS>", "<M-y>", "<M-u>", "<M-c>",
             "<C-t>", "<C-d>", "<PgUp>", "<M-x>", "<C-Left>", "<M-Right>", "<Up>", "<C-l>",
             "<M-C-l>", "<C-a>", "<C-e>", "<F5>", "<LF>", "<P-x>", "<P-\x1b>", "<P-\x04>"})
        for (const battuta& b : battute(s))
            tasti.push_back(b);
    // Only two keymaps to start from: vi's command mode is reached from its insert mode by the Esc
    // keys in the list and by those con_seme puts in for Alt.
    for (const mappa m : {mappa::emacs, mappa::vi_inserisci}) {
        legami t;
        t.scegli(m);
        for (unsigned seme = 1; seme <= 300; ++seme)
            con_seme(t, seme, tasti);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // With a file named, only the README is checked and none of the keys.
    if (argc == 3 && std::string_view(argv[1]) == "--leggimi") {
        leggimi(argv[2]);
        return errori == 0 ? 0 : 1;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--latino")
        return latino();
    // Prints the same four tables that leggimi looks for, so its output can be put into the README
    // when a binding changes. The blank line between two tables is not part of either.
    if (argc == 2 && std::string_view(argv[1]) == "--tabelle") {
        std::cout << tabelle::tasti(mappa::emacs) << '\n'
                  << tabelle::tasti(mappa::vi_inserisci) << '\n'
                  << tabelle::tasti(mappa::vi_comando) << '\n'
                  << tabelle::funzioni();
        return 0;
    }
    // The rows of known keys come before the random ones, so when both fail the plain case is
    // printed first.
    emacs();
    vi();
    file_utente();
    conteggi();
    un_byte();
    tetti();
    linee();
    a_caso();
    // Looked at only here, after the last check, so one run shows the failures of them all.
    if (errori != 0)
        return 1;
    std::cout << "the editor's keys do what the table says, in every keymap\n";
    return 0;
}
