// What each key does, in one table: the editor's actions, named as libedit
// names its functions where it has one (so that a user's `bind` line reads
// as it does for other programs) or contiene-... where the program has its
// own, and the program's keys in emacs' keymap and in vi's two. The README's
// tables are made from these. Plain code.
#ifndef CONTIENE_TAVOLA_H
#define CONTIENE_TAVOLA_H

#include <compare>
#include <cstdint>
#include <string_view>

#include "tasto.h"

namespace tasto {

enum class mappa : std::uint8_t { emacs, vi_inserisci, vi_comando };
inline constexpr mappa mappe[] = {mappa::emacs, mappa::vi_inserisci, mappa::vi_comando};

enum class azione : std::uint8_t {
    nessuna, // the key is bound to nothing
    invio,
    interrompi,
    sospendi,
    esci,
    fine,
    parola,
    canc,
    inizio,
    letterale,
    pulisci,
    giro,
    inserisci,
    cifra,
    argomento,
    universale,
    ignora,
    campanello,
    destra,
    sinistra,
    principio,
    termine,
    parola_prima,
    parola_dopo,
    vi_w,
    vi_b,
    vi_W,
    vi_B,
    vi_e,
    vi_E,
    zero,
    vi_f,
    vi_F,
    vi_t,
    vi_T,
    vi_ripeti,
    vi_rovescia,
    colonna,
    indietro,
    canc_prima,
    canc_dopo,
    taglia_fine,
    taglia_riga,
    taglia_inizio,
    incolla,
    cancella,
    cambia,
    copia,
    copia_fine,
    incolla_dopo,
    incolla_prima,
    maiuscole,
    minuscole,
    capitale,
    inverti,
    scambia,
    sovrascrivi,
    cambia_fine,
    sostituisci,
    sostituisci_riga,
    rimpiazza,
    rimpiazza_modo,
    annulla,
    annulla_riga,
    ripeti,
    comando,
    vi_i,
    vi_a,
    vi_A,
    vi_I,
};

// What an action is to the count, to d, c and y, and to vi's `.`.
enum class genere : std::uint8_t {
    fisso, // submits or takes the line away: no binding of a user's gives it or takes it
    moto, // a move; after d, c or y the bytes it goes over
    moto_incluso, // a move whose range takes the character it stops on
    modifica, // a change, which `.` repeats
    altro,
};
enum class conta : std::uint8_t { una, ripete };

struct voce {
    azione a;
    std::string_view nome;
    genere g;
    conta n;
    const char* fa;
};

namespace dati {
    using enum azione;
    using enum genere;
    using enum conta;

    // clang-format off
inline constexpr voce voci[] = {
    {nessuna, "", altro, una, ""},
    {invio, "ed-newline", fisso, una, "submits the line"},
    {interrompi, "contiene-interrompi", fisso, una, "ends the program, status 130 from a shell"},
    {sospendi, "contiene-sospendi", fisso, una,
        "suspends the program; `fg` draws the question and the line again"},
    {esci, "contiene-esci", fisso, una, "ends the program by SIGQUIT"},
    {fine, "contiene-fine", modifica, ripete,
        "at an empty line, ends the input; else deletes the character under the cursor"},
    {parola, "contiene-parola", modifica, ripete,
        "deletes the word before the cursor, back to a space or a tab"},
    {canc, "contiene-canc", modifica, ripete,
        "deletes the character under the cursor, and never ends the input"},
    {inizio, "contiene-inizio", moto, una, "goes to the line's start"},
    {letterale, "contiene-letterale", altro, ripete,
        "puts in the next key's bytes as they are, Ctrl-C among them; a line feed rings the bell"},
    {pulisci, "contiene-pulisci", altro, una,
        "clears the screen, and draws the question and the line again"},
    {giro, "contiene-giro", altro, una,
        "just after a yank, leaves the line as it is (one kill buffer); else rings the bell"},
    {inserisci, "ed-insert", modifica, ripete, "puts the key in"},
    {cifra, "ed-digit", modifica, ripete, "adds the digit to a count begun, else puts it in"},
    {argomento, "ed-argument-digit", altro, una, "adds the digit to the count of a repeat"},
    {universale, "em-universal-argument", altro, una, "multiplies the count of a repeat by four"},
    {ignora, "ed-ignore", altro, una, "nothing"},
    {campanello, "ed-unassigned", altro, una, "rings the bell"},
    {destra, "ed-next-char", moto, ripete, "moves a character right"},
    {sinistra, "ed-prev-char", moto, ripete, "moves a character left"},
    {principio, "ed-move-to-beg", moto, una,
        "goes to the line's start; in vi's command mode to its first non-blank"},
    {termine, "ed-move-to-end", moto, una, "goes to the line's end"},
    {parola_prima, "ed-prev-word", moto, ripete, "moves to the start of the word"},
    {parola_dopo, "em-next-word", moto, ripete, "moves past the end of the word"},
    {vi_w, "vi-next-word", moto, ripete, "moves to the next word"},
    {vi_b, "vi-prev-word", moto, ripete, "moves to the previous word"},
    {vi_W, "vi-next-big-word", moto, ripete, "moves to the next word after a blank"},
    {vi_B, "vi-prev-big-word", moto, ripete, "moves to the previous word after a blank"},
    {vi_e, "vi-end-word", moto_incluso, ripete, "moves to the end of the word"},
    {vi_E, "vi-end-big-word", moto_incluso, ripete, "moves to the end of the word before a blank"},
    {zero, "vi-zero", moto, una, "adds a 0 to a count begun, else goes to the line's start"},
    {vi_f, "vi-next-char", moto_incluso, ripete, "moves right to the character typed next"},
    {vi_F, "vi-prev-char", moto, ripete, "moves left to the character typed next"},
    {vi_t, "vi-to-next-char", moto_incluso, ripete,
        "moves right to just before the character typed next"},
    {vi_T, "vi-to-prev-char", moto, ripete, "moves left to just after the character typed next"},
    {vi_ripeti, "vi-repeat-next-char", moto, ripete, "repeats the last of those four"},
    {vi_rovescia, "vi-repeat-prev-char", moto, ripete, "repeats it the other way"},
    {colonna, "vi-to-column", moto, una, "goes to the column of the count"},
    {indietro, "ed-delete-prev-char", modifica, ripete, "deletes the character before the cursor"},
    {canc_prima, "ed-delete-prev-word", modifica, ripete,
        "deletes back to the start of the word, into the kill buffer"},
    {canc_dopo, "em-delete-next-word", modifica, ripete,
        "deletes past the end of the word, into the kill buffer"},
    {taglia_fine, "ed-kill-line", modifica, una,
        "deletes from the cursor to the end, into the kill buffer"},
    {taglia_riga, "em-kill-line", modifica, una, "deletes the whole line, into the kill buffer"},
    {taglia_inizio, "vi-kill-line-prev", modifica, una,
        "deletes all before the cursor, into the kill buffer"},
    {incolla, "em-yank", modifica, ripete, "puts in the kill buffer's text"},
    {cancella, "vi-delete-meta", modifica, una,
        "deletes as far as the next move goes, into the kill buffer (`dd`: the whole line)"},
    {cambia, "vi-change-meta", modifica, una,
        "deletes as far as the next move goes, and inserts (`cc`: the whole line)"},
    {copia, "vi-yank", altro, una,
        "copies as far as the next move goes into the kill buffer (`yy`: the whole line)"},
    {copia_fine, "vi-yank-end", altro, una, "copies all from the cursor to the end"},
    {incolla_dopo, "vi-paste-next", modifica, ripete,
        "puts in the kill buffer's text after the cursor"},
    {incolla_prima, "vi-paste-prev", modifica, ripete,
        "puts in the kill buffer's text before the cursor"},
    {maiuscole, "em-upper-case", modifica, ripete,
        "capitals from the cursor to the end of the word"},
    {minuscole, "em-lower-case", modifica, ripete,
        "lower case from the cursor to the end of the word"},
    {capitale, "em-capitol-case", modifica, ripete, "capitalises the word from the cursor"},
    {inverti, "vi-change-case", modifica, ripete,
        "changes the case of the character under the cursor, and moves past it"},
    {scambia, "ed-transpose-chars", modifica, una,
        "swaps the character before the cursor and the one under it"},
    {sovrascrivi, "em-toggle-overwrite", altro, una, "switches between inserting and overwriting"},
    {cambia_fine, "vi-change-to-eol", modifica, una,
        "deletes from the cursor to the end, and inserts"},
    {sostituisci, "vi-substitute-char", modifica, una,
        "deletes the character under the cursor (count: that many), and inserts"},
    {sostituisci_riga, "vi-substitute-line", modifica, una, "deletes the whole line, and inserts"},
    {rimpiazza, "vi-replace-char", modifica, una,
        "replaces the character under the cursor (count: that many) with the one typed next"},
    {rimpiazza_modo, "vi-replace-mode", modifica, una, "overwrites from the cursor on, until Esc"},
    {annulla, "vi-undo", altro, ripete, "undoes the last change"},
    {annulla_riga, "vi-undo-line", altro, una, "undoes every change to the line"},
    {ripeti, "vi-redo", altro, una, "repeats the last change, with the count given if any"},
    {comando, "vi-command-mode", altro, una, "goes to vi's command mode"},
    {vi_i, "vi-insert", modifica, una, "inserts before the cursor"},
    {vi_a, "vi-add", modifica, una, "inserts after the cursor"},
    {vi_A, "vi-add-at-eol", modifica, una, "inserts at the line's end"},
    {vi_I, "vi-insert-at-bol", modifica, una, "inserts at the line's first non-blank"},
};
    // clang-format on
} // namespace dati
using dati::voci;

// libedit's names for what the program does its own way.
struct alias {
    std::string_view nome;
    azione a;
};
inline constexpr alias alias_di[] = {
    {"ed-clear-screen", azione::pulisci},
    {"ed-delete-next-char", azione::canc},
    {"em-delete-or-list", azione::fine},
    {"vi-list-or-eof", azione::fine},
    {"ed-quoted-insert", azione::letterale},
    {"em-delete-prev-char", azione::indietro},
    {"vi-delete-prev-char", azione::indietro},
    {"contiene-fondo", azione::termine},
};

constexpr const voce& di(azione a)
{
    for (const voce& v : voci)
        if (v.a == a)
            return v;
    return voci[0];
}

// A key as the table holds it: a carattere's character (Alt aside, its
// other modifiers are in the character), or a key's name, modifiers and
// number.
struct chiave {
    nome n = nome::carattere;
    std::uint8_t mod = 0;
    char32_t c = 0;
    auto operator<=>(const chiave&) const = default;
};

// Every character that is no control: what a keymap puts in.
inline constexpr char32_t ogni = 0x110000;

constexpr bool controllo(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

constexpr chiave di(const battuta& b)
{
    if (b.n == nome::carattere)
        return {b.n, static_cast<std::uint8_t>(b.mod & modificatore::alt), b.c};
    return {b.n, b.mod, b.n == nome::funzione ? b.numero : 0U};
}

constexpr chiave car(char32_t c, std::uint8_t mod = 0)
{
    return {nome::carattere, mod, c};
}
constexpr chiave ctrl(char c)
{
    return car(static_cast<char32_t>(c & 0x1F));
}
constexpr chiave alt(char32_t c)
{
    return car(c, modificatore::alt);
}
constexpr chiave con(nome n, std::uint8_t mod = 0)
{
    return {n, mod, 0};
}

// The program's keys: the keymaps each is in, as a set.
namespace in {
    inline constexpr std::uint8_t emacs = 1;
    inline constexpr std::uint8_t vi = 2;
    inline constexpr std::uint8_t comando = 4;
    inline constexpr std::uint8_t scrive = emacs | vi; // the keymaps that type
    inline constexpr std::uint8_t tutte = 7;
} // namespace in

struct predefinito {
    std::uint8_t in;
    chiave k;
    azione a;
};

namespace dati {
    using enum azione;
    namespace m = modificatore;

    // Up and Down, Ctrl-P and Ctrl-N, and vi's j, k, + and - ring the bell: no
    // history is kept.
    // clang-format off
inline constexpr predefinito predefiniti[] = {
    {in::tutte, car('\r'), invio}, {in::tutte, car('\n'), invio},
    {in::tutte, ctrl('C'), interrompi}, {in::tutte, ctrl('Z'), sospendi},
    {in::tutte, ctrl('\\'), esci}, {in::tutte, ctrl('L'), pulisci}, {in::tutte, ctrl('D'), fine},
    {in::tutte, con(nome::su), campanello}, {in::tutte, con(nome::giu), campanello},
    {in::tutte, ctrl('P'), campanello}, {in::tutte, ctrl('N'), campanello},
    {in::tutte, con(nome::sinistra), sinistra}, {in::tutte, con(nome::destra), destra},
    {in::tutte, con(nome::sinistra, m::ctrl), parola_prima},
    {in::tutte, con(nome::sinistra, m::alt), parola_prima},
    {in::tutte, con(nome::destra, m::ctrl), parola_dopo},
    {in::tutte, con(nome::destra, m::alt), parola_dopo},
    {in::tutte, con(nome::inizio), inizio}, {in::tutte, con(nome::fine), termine},
    {in::tutte, con(nome::canc), canc},

    {in::scrive, car(0x7F), indietro}, {in::scrive, ctrl('H'), indietro},
    {in::scrive, ctrl('W'), parola}, {in::scrive, ctrl('U'), taglia_inizio},
    {in::scrive, ctrl('V'), letterale}, {in::scrive, car('\t'), inserisci},
    {in::scrive, car(0), inserisci}, {in::scrive, car(ogni), inserisci},

    {in::emacs, ctrl('B'), sinistra}, {in::emacs, ctrl('F'), destra},
    {in::emacs, alt('b'), parola_prima}, {in::emacs, alt('f'), parola_dopo},
    {in::emacs, ctrl('A'), principio}, {in::emacs, ctrl('E'), termine},
    {in::emacs, ctrl('K'), taglia_fine}, {in::emacs, alt('d'), canc_dopo},
    {in::emacs, alt(0x7F), canc_prima}, {in::emacs, alt(0x08), canc_prima},
    {in::emacs, ctrl('Y'), incolla}, {in::emacs, alt('y'), giro},
    {in::emacs, ctrl('_'), annulla}, {in::emacs, ctrl('T'), scambia},
    {in::emacs, alt('u'), maiuscole}, {in::emacs, alt('l'), minuscole},
    {in::emacs, alt('c'), capitale}, {in::emacs, alt(0x0C), pulisci},
    {in::emacs, alt('0'), argomento}, {in::emacs, alt('1'), argomento},
    {in::emacs, alt('2'), argomento}, {in::emacs, alt('3'), argomento},
    {in::emacs, alt('4'), argomento}, {in::emacs, alt('5'), argomento},
    {in::emacs, alt('6'), argomento}, {in::emacs, alt('7'), argomento},
    {in::emacs, alt('8'), argomento}, {in::emacs, alt('9'), argomento},
    {in::emacs, car('0'), cifra}, {in::emacs, car('1'), cifra}, {in::emacs, car('2'), cifra},
    {in::emacs, car('3'), cifra}, {in::emacs, car('4'), cifra}, {in::emacs, car('5'), cifra},
    {in::emacs, car('6'), cifra}, {in::emacs, car('7'), cifra}, {in::emacs, car('8'), cifra},
    {in::emacs, car('9'), cifra},

    {in::vi, car(0x1B), comando},

    {in::comando, car('h'), sinistra}, {in::comando, car(0x7F), sinistra},
    {in::comando, ctrl('H'), sinistra}, {in::comando, car('l'), destra},
    {in::comando, car(' '), destra}, {in::comando, car('w'), vi_w}, {in::comando, car('b'), vi_b},
    {in::comando, car('W'), vi_W}, {in::comando, car('B'), vi_B}, {in::comando, car('e'), vi_e},
    {in::comando, car('E'), vi_E}, {in::comando, car('0'), zero},
    {in::comando, car('^'), principio}, {in::comando, car('$'), termine},
    {in::comando, car('f'), vi_f}, {in::comando, car('F'), vi_F}, {in::comando, car('t'), vi_t},
    {in::comando, car('T'), vi_T}, {in::comando, car(';'), vi_ripeti},
    {in::comando, car(','), vi_rovescia}, {in::comando, car('|'), colonna},
    {in::comando, car('1'), argomento}, {in::comando, car('2'), argomento},
    {in::comando, car('3'), argomento}, {in::comando, car('4'), argomento},
    {in::comando, car('5'), argomento}, {in::comando, car('6'), argomento},
    {in::comando, car('7'), argomento}, {in::comando, car('8'), argomento},
    {in::comando, car('9'), argomento}, {in::comando, car('d'), cancella},
    {in::comando, car('c'), cambia}, {in::comando, car('y'), copia},
    {in::comando, car('Y'), copia_fine}, {in::comando, car('D'), taglia_fine},
    {in::comando, car('C'), cambia_fine}, {in::comando, car('x'), canc},
    {in::comando, car('X'), indietro}, {in::comando, car('r'), rimpiazza},
    {in::comando, car('R'), rimpiazza_modo}, {in::comando, car('s'), sostituisci},
    {in::comando, car('S'), sostituisci_riga}, {in::comando, car('p'), incolla_dopo},
    {in::comando, car('P'), incolla_prima}, {in::comando, car('u'), annulla},
    {in::comando, car('U'), annulla_riga}, {in::comando, car('.'), ripeti},
    {in::comando, car('~'), inverti}, {in::comando, car('i'), vi_i}, {in::comando, car('a'), vi_a},
    {in::comando, car('I'), vi_I}, {in::comando, car('A'), vi_A},
    {in::comando, car('j'), campanello}, {in::comando, car('k'), campanello},
    {in::comando, car('+'), campanello}, {in::comando, car('-'), campanello},
    {in::comando, car(0x1B), campanello},
};
    // clang-format on
} // namespace dati
using dati::predefiniti;

} // namespace tasto

#endif
