// What each key does at a terminal, in each of libedit's keymaps, said in
// one place: the program's bindings, the libedit functions that a user's
// file may keep, and the reading of libedit's own list of its bindings.
// Plain code, run by the tests on every host.
//
// A key does one of three things: a function of the program's
// (contiene-...), a function of libedit's that edits the line in place, or
// rings the bell (ed-unassigned). Every other function of libedit's (its
// command line, the history and its search, whatever ends, submits or
// replaces the line) is turned into a bell or into the program's own
// function of the same purpose, wherever the user's file or libedit binds it.
#ifndef CONTIENE_MAPPA_H
#define CONTIENE_MAPPA_H

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tasto {

// Keys of the program's own, which no set reads from a byte: a typed C1
// control is held as its bytes. An escape sequence of the table below
// reaches the editor with C1's CSI or SS3 in place of its ESC and letter,
// so that a lone ESC stays a key of its own in vi's insert mode; one that
// nothing is bound to becomes ignoto, a bell; Ctrl-L pushes pulisci.
constexpr char32_t csi = 0x9B;
constexpr char32_t ss3 = 0x8F;
constexpr char32_t ignoto = 0x80;
constexpr char32_t pulisci = 0x81;
// What the key reader gives in place of a paste's keys inside the line:
// the program's insert takes them all at once.
constexpr char32_t incolla_k = 0x82;

constexpr const wchar_t* campanello = L"ed-unassigned";

// A key and what the program binds it to: in emacs' keymap, in vi's insert
// mode and in vi's command mode; nullptr leaves the key as libedit and the
// user's file have it, once vaglia has passed it.
struct chiave {
    const char* tasto; // its bytes as the terminal sends them; ESC [ and ESC O as CSI and SS3
    const wchar_t* emacs;
    const wchar_t* vi;
    const wchar_t* comando;
};

inline constexpr char ignoto_s[] = {static_cast<char>(ignoto), 0};
inline constexpr char pulisci_s[] = {static_cast<char>(pulisci), 0};
inline constexpr char incolla_s[] = {static_cast<char>(incolla_k), 0};

// Up and Down, Ctrl-P and Ctrl-N and vi's j, k, + and - ring the bell: no
// history is kept. Alt-Ctrl-L is Ctrl-L, in emacs' keymap: in vi's a key
// bound after ESC would make a lone ESC wait for the next. In vi's command
// mode ESC, '[' and 'O' ring the bell, rather than begin sequences that
// take the next key with them: the terminal's own come as CSI or SS3.
inline constexpr chiave chiavi[] = {
    {"\x04", L"contiene-fine", L"contiene-fine", nullptr},
    {"\x17", L"contiene-parola", L"contiene-parola", nullptr},
    {"\x15", L"vi-kill-line-prev", L"vi-kill-line-prev", nullptr},
    {"\t", L"ed-insert", L"ed-insert", nullptr},
    {"\x16", L"contiene-letterale", L"contiene-letterale", nullptr},
    {"\x0c", L"contiene-pulisci", L"contiene-pulisci", L"contiene-pulisci"},
    {"\n", L"ed-newline", L"ed-newline", L"ed-newline"},
    {"\r", L"ed-newline", L"ed-newline", L"ed-newline"},
    {"\x10", campanello, campanello, campanello},
    {"\x0e", campanello, campanello, campanello},
    {"\033\x0c", L"contiene-pulisci", nullptr, nullptr},
    {"j", nullptr, nullptr, campanello},
    {"k", nullptr, nullptr, campanello},
    {"+", nullptr, nullptr, campanello},
    {"-", nullptr, nullptr, campanello},
    {"\033", nullptr, nullptr, campanello},
    {"[", nullptr, nullptr, campanello},
    {"O", nullptr, nullptr, campanello},
    {ignoto_s, campanello, campanello, campanello},
    {pulisci_s, L"ed-clear-screen", L"ed-clear-screen", L"ed-clear-screen"},
    {incolla_s, L"contiene-incolla", campanello, campanello},
    // The escape sequences, as xterm and the VT220 send them, the keypad's
    // forms among them, and rxvt's Ctrl with an arrow.
    {"\033[A", campanello, campanello, campanello},
    {"\033OA", campanello, campanello, campanello},
    {"\033[B", campanello, campanello, campanello},
    {"\033OB", campanello, campanello, campanello},
    {"\033[C", L"ed-next-char", L"ed-next-char", L"ed-next-char"},
    {"\033OC", L"ed-next-char", L"ed-next-char", L"ed-next-char"},
    {"\033[D", L"ed-prev-char", L"ed-prev-char", L"ed-prev-char"},
    {"\033OD", L"ed-prev-char", L"ed-prev-char", L"ed-prev-char"},
    {"\033[1;5C", L"em-next-word", L"em-next-word", L"em-next-word"},
    {"\033[1;3C", L"em-next-word", L"em-next-word", L"em-next-word"},
    {"\033Oc", L"em-next-word", L"em-next-word", L"em-next-word"},
    {"\033[1;5D", L"ed-prev-word", L"ed-prev-word", L"ed-prev-word"},
    {"\033[1;3D", L"ed-prev-word", L"ed-prev-word", L"ed-prev-word"},
    {"\033Od", L"ed-prev-word", L"ed-prev-word", L"ed-prev-word"},
    {"\033[H", L"contiene-inizio", L"contiene-inizio", L"contiene-inizio"},
    {"\033OH", L"contiene-inizio", L"contiene-inizio", L"contiene-inizio"},
    {"\033[1~", L"contiene-inizio", L"contiene-inizio", L"contiene-inizio"},
    {"\033[7~", L"contiene-inizio", L"contiene-inizio", L"contiene-inizio"},
    {"\033[F", L"contiene-fondo", L"contiene-fondo", L"contiene-fondo"},
    {"\033OF", L"contiene-fondo", L"contiene-fondo", L"contiene-fondo"},
    {"\033[4~", L"contiene-fondo", L"contiene-fondo", L"contiene-fondo"},
    {"\033[8~", L"contiene-fondo", L"contiene-fondo", L"contiene-fondo"},
    {"\033[3~", L"contiene-canc", L"contiene-canc", L"contiene-canc"},
};

// Whether s is the bytes of an escape sequence of the table.
inline bool nostra(std::string_view s)
{
    return s.size() > 2 && s[0] == '\033' && (s[1] == '[' || s[1] == 'O')
        && std::any_of(
            std::begin(chiavi), std::end(chiavi), [s](const chiave& k) { return s == k.tasto; });
}

// The sequence as the editor is given it: CSI or SS3 for its ESC and
// letter.
inline std::u32string come_c1(std::string_view s)
{
    std::u32string r(1, s[1] == '[' ? csi : ss3);
    for (std::size_t i = 2; i < s.size(); ++i)
        r += static_cast<unsigned char>(s[i]);
    return r;
}

// A key of the table as the editor receives it, written as bind takes it:
// '^' and '\' escaped, and a '-' at the start, which bind would take for
// an option; every other character as it is.
inline std::wstring da_legare(std::u32string_view k)
{
    std::wstring w;
    if (!k.empty() && k.front() == U'-')
        w += L'\\';
    for (const char32_t c : k) {
        if (c == U'\\' || c == U'^')
            w += L'\\';
        w += static_cast<wchar_t>(c);
    }
    return w;
}

inline std::u32string ricevuto(std::string_view tasto)
{
    if (nostra(tasto))
        return come_c1(tasto);
    std::u32string r;
    for (const char c : tasto)
        r += static_cast<unsigned char>(c);
    return r;
}

// The functions of libedit's that a key may keep, whoever bound it: they
// move, put in, delete, kill and yank, change case or transpose within the
// line, switch vi's two modes, or do nothing. What each does, as the README
// shows it.
struct permessa {
    const wchar_t* nome;
    const char* fa;
};

inline constexpr permessa permesse[] = {
    {L"ed-insert", "puts the key in"},
    {L"ed-digit", "puts the digit in, or adds it to the count of a repeat"},
    {L"ed-argument-digit", "adds the digit to the count of a repeat"},
    {L"em-universal-argument", "multiplies the count of a repeat by four"},
    {L"ed-ignore", "nothing"},
    {L"ed-unassigned", "rings the bell"},
    {L"ed-sequence-lead-in", "begins a sequence of keys"},
    {L"ed-next-char", "moves a character right"},
    {L"ed-prev-char", "moves a character left"},
    {L"ed-move-to-beg", "goes to the line's start (vi: its first non-blank)"},
    {L"ed-move-to-end", "goes to the line's end"},
    {L"ed-prev-word", "moves to the start of the word"},
    {L"em-next-word", "moves past the end of the word"},
    {L"vi-next-word", "moves to the next word"},
    {L"vi-prev-word", "moves to the previous word"},
    {L"vi-next-big-word", "moves to the next word after a blank"},
    {L"vi-prev-big-word", "moves to the previous word after a blank"},
    {L"vi-end-word", "moves to the end of the word"},
    {L"vi-end-big-word", "moves to the end of the word before a blank"},
    {L"vi-zero", "goes to the line's start"},
    {L"vi-next-char", "moves right to the key typed next"},
    {L"vi-prev-char", "moves left to the key typed next"},
    {L"vi-to-next-char", "moves right to just before the key typed next"},
    {L"vi-to-prev-char", "moves left to just after the key typed next"},
    {L"vi-repeat-next-char", "repeats the last of those four"},
    {L"vi-repeat-prev-char", "repeats it the other way"},
    {L"vi-match", "goes to the matching bracket"},
    {L"vi-to-column", "goes to the column of the count"},
    {L"ed-delete-prev-char", "deletes the character before the cursor"},
    {L"em-delete-prev-char", "deletes the character before the cursor"},
    {L"vi-delete-prev-char", "deletes the character before the cursor"},
    {L"ed-delete-prev-word", "deletes the word before the cursor"},
    {L"em-delete-next-word", "deletes to the end of the word"},
    {L"ed-kill-line", "deletes from the cursor to the end"},
    {L"em-kill-line", "deletes the whole line"},
    {L"vi-kill-line-prev", "deletes all before the cursor"},
    {L"em-kill-region", "deletes between the mark and the cursor"},
    {L"vi-delete-meta", "deletes as far as the next move goes"},
    {L"em-yank", "puts in what was deleted last"},
    {L"em-copy-region", "keeps what lies between the mark and the cursor"},
    {L"em-copy-prev-word", "puts in a copy of the word before the cursor"},
    {L"em-set-mark", "sets the mark"},
    {L"em-exchange-mark", "swaps the mark and the cursor"},
    {L"vi-yank", "keeps what the next move goes over"},
    {L"vi-yank-end", "keeps all from the cursor to the end"},
    {L"vi-paste-next", "puts in what was kept, after the cursor"},
    {L"vi-paste-prev", "puts in what was kept, before the cursor"},
    {L"em-upper-case", "capitals from the cursor to the end of the word"},
    {L"em-lower-case", "lower case from the cursor to the end of the word"},
    {L"em-capitol-case", "capitalises the word from the cursor"},
    {L"vi-change-case", "changes the case of the character under the cursor"},
    {L"ed-transpose-chars", "swaps the character before the cursor and the one under it"},
    {L"em-gosmacs-transpose", "swaps the two characters before the cursor"},
    {L"em-toggle-overwrite", "switches between inserting and overwriting"},
    {L"vi-change-meta", "replaces as far as the next move goes"},
    {L"vi-change-to-eol", "replaces from the cursor to the end"},
    {L"vi-substitute-char", "replaces the character under the cursor"},
    {L"vi-substitute-line", "replaces the whole line"},
    {L"vi-replace-char", "overwrites the character under the cursor"},
    {L"vi-replace-mode", "overwrites from the cursor on"},
    {L"vi-undo", "undoes the last change"},
    {L"vi-undo-line", "undoes every change to the line"},
    {L"vi-redo", "repeats the last change"},
    {L"vi-command-mode", "goes to vi's command mode"},
    {L"vi-insert", "inserts before the cursor"},
    {L"vi-add", "inserts after the cursor"},
    {L"vi-add-at-eol", "inserts at the line's end"},
    {L"vi-insert-at-bol", "inserts at the line's first non-blank"},
};

// The functions of libedit's that the program does in a way of its own:
// clearing the screen draws the question again; Delete and Ctrl-D never end
// the input on a line with text, or in vi's modes at all; Ctrl-V takes
// every key as it is but a line feed.
struct sostituta {
    const wchar_t* di;
    const wchar_t* con;
};

inline constexpr sostituta sostitute[] = {
    {L"ed-clear-screen", L"contiene-pulisci"},
    {L"ed-delete-next-char", L"contiene-canc"},
    {L"em-delete-or-list", L"contiene-fine"},
    {L"vi-list-or-eof", L"contiene-fine"},
    {L"ed-quoted-insert", L"contiene-letterale"},
};

// The program's own functions, in the order in which terminale.h gives
// libedit their code.
inline constexpr permessa proprie[] = {
    {L"contiene-fine",
        "ends the input on an empty line, else deletes the character under the cursor"},
    {L"contiene-parola", "deletes the word before the cursor, back to a blank"},
    {L"contiene-canc", "deletes the character under the cursor, and never ends the input"},
    {L"contiene-inizio", "goes to the line's start"},
    {L"contiene-fondo", "goes to the line's end"},
    {L"contiene-letterale", "puts in the next key as it is, but a line feed"},
    {L"contiene-pulisci", "clears the screen, and draws the question and the line again"},
    {L"contiene-incolla", "puts in the plain keys of a paste inside the line, in one redraw"},
};

// Whether a key bound to f in emacs' keymap goes into a paste's block,
// which the program puts in at once where libedit would redraw the rest of
// the line after each key: one that libedit puts in as typed; a digit,
// which begins no count once a key has gone in, only after another.
enum class inserto { no, primo, seguito };

inline inserto come_inserto(char32_t k, std::wstring_view f)
{
    if (k != U'\t' && (k < 0x20 || k == 0x7F || (k >= 0x80 && k <= 0x9F) || k > 0xFF))
        return inserto::no;
    if (f == L"ed-insert")
        return inserto::primo;
    return f == L"ed-digit" ? inserto::seguito : inserto::no;
}

// The modes in which libedit's insert overwrites, which the program's
// cannot tell: where a key of the keymap leads to one, the keys stay
// libedit's.
inline bool sovrascrive(std::wstring_view f)
{
    return f == L"em-toggle-overwrite" || f == L"vi-replace-mode" || f == L"vi-replace-char";
}

// What a key bound to f is to do instead: f itself where it may stay, the
// program's function of its purpose, else the bell; a string, which
// libedit would push as keys typed, a line feed among them, is the bell.
inline std::wstring_view vagliata(std::wstring_view f)
{
    const auto e = [f](const permessa& p) { return f == p.nome; };
    if (std::any_of(std::begin(proprie), std::end(proprie), e)
        || std::any_of(std::begin(permesse), std::end(permesse), e))
        return f;
    for (const sostituta& s : sostitute)
        if (f == s.di)
            return s.con;
    return campanello;
}

// The README's table of the functions a key may keep: the program's, then
// libedit's, then those of libedit's that the program does its own way.
inline std::string tabella_permesse()
{
    const auto nome = [](const wchar_t* w) { return std::string(w, w + std::wcslen(w)); };
    std::string t = "| function | does |\n|---|---|\n";
    for (const permessa& p : proprie)
        t += "| `" + nome(p.nome) + "` | " + p.fa + " |\n";
    for (const permessa& p : permesse)
        t += "| `" + nome(p.nome) + "` | " + p.fa + " |\n";
    for (const sostituta& s : sostitute)
        t += "| `" + nome(s.di) + "` | as `" + nome(s.con) + "` |\n";
    return t;
}

// libedit's lists of its bindings, read. A single key's binding, as
// "bind KEY" writes it, ends "->\tFUNCTION"; libedit writes "is undefined"
// for a key bound to nothing.
inline std::wstring_view dopo_freccia(std::wstring_view riga, std::size_t f)
{
    riga.remove_prefix(f + 2);
    while (!riga.empty() && (riga.front() == L' ' || riga.front() == L'\t'))
        riga.remove_prefix(1);
    while (!riga.empty() && (riga.back() == L'\n' || riga.back() == L' '))
        riga.remove_suffix(1);
    if (riga == L"is undefined")
        return campanello;
    return riga;
}

inline std::wstring_view funzione(std::wstring_view riga)
{
    const std::size_t f = riga.rfind(L"->");
    return f == std::wstring_view::npos ? std::wstring_view {} : dopo_freccia(riga, f);
}

// A sequence's binding as "bind" lists it: the keys in quotes, padded, "->"
// and a function, or a string in quotes, which valore keeps in its quotes. libedit writes a control
// key as ^ and its letter, C1's as ^ and the letter 64 past it, DEL as ^?, and any other character
// as it is, '^' and '\' and '"' among them: so the quotes' end is the first that "->" follows, and
// a '^' typed as one reads back as a control key, which the caller finds when it binds the key.
struct voce {
    std::u32string tasti;
    std::wstring valore;
};

inline bool voce_letta(std::wstring_view riga, voce& v)
{
    if (riga.size() < 2 || riga.front() != L'"')
        return false;
    std::size_t q = 1;
    std::size_t f = 0;
    for (;; ++q) {
        q = riga.find(L'"', q);
        if (q == std::wstring_view::npos)
            return false;
        f = q + 1;
        while (f < riga.size() && riga[f] == L' ')
            ++f;
        if (riga.substr(f, 2) == L"->")
            break;
    }
    v.tasti.clear();
    const std::wstring_view k = riga.substr(1, q - 1);
    for (std::size_t i = 0; i < k.size(); ++i) {
        const auto c = static_cast<char32_t>(k[i]);
        const char32_t d = i + 1 < k.size() ? static_cast<char32_t>(k[i + 1]) : 0;
        if (c == U'^' && d == U'?') {
            v.tasti += char32_t {0x7F};
            ++i;
        } else if (c == U'^' && ((d >= 0x40 && d <= 0x5F) || (d >= 0xC0 && d <= 0xDF))) {
            v.tasti += static_cast<char32_t>(d - 0x40);
            ++i;
        } else {
            v.tasti += c;
        }
    }
    v.valore = dopo_freccia(riga, f);
    return !v.tasti.empty();
}

// The lines of a whole "bind" list under its heading da, up to the next
// heading: each of them ends "bindings", which no binding's line does.
inline std::vector<std::wstring_view> sotto(std::wstring_view lista, std::wstring_view da)
{
    std::vector<std::wstring_view> r;
    std::size_t i = lista.find(da);
    if (i == std::wstring_view::npos)
        return r;
    i += da.size() + 1;
    while (i < lista.size()) {
        std::size_t f = lista.find(L'\n', i);
        if (f == std::wstring_view::npos)
            f = lista.size();
        const std::wstring_view riga = lista.substr(i, f - i);
        const std::wstring_view fine = L"bindings";
        if (riga.size() >= fine.size() && riga.substr(riga.size() - fine.size()) == fine)
            break;
        r.push_back(riga);
        i = f + 1;
    }
    return r;
}

inline std::vector<voce> sequenze_legate(std::wstring_view lista)
{
    std::vector<voce> r;
    for (const std::wstring_view riga : sotto(lista, L"Multi-character bindings")) {
        voce v;
        if (voce_letta(riga, v))
            r.push_back(std::move(v));
    }
    return r;
}

// The arrows' bindings: a name such as "down", "->" and a function.
inline std::vector<std::pair<std::wstring, std::wstring>> frecce_legate(std::wstring_view lista)
{
    std::vector<std::pair<std::wstring, std::wstring>> r;
    for (const std::wstring_view riga : sotto(lista, L"Arrow key bindings")) {
        const std::size_t s = riga.find_first_of(L" \t");
        if (s != 0 && s != std::wstring_view::npos && riga.find(L"->") != std::wstring_view::npos)
            r.emplace_back(std::wstring(riga.substr(0, s)), std::wstring(funzione(riga)));
    }
    return r;
}

} // namespace tasto

#endif
