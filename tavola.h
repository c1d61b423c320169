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

// Holds, as constant data, the editor's actions and the keys that lead to them in three keymaps. A
// battuta from the decoder is reduced by di to a chiave, the same form in which the rows of
// predefiniti hold their keys, so the two can be compared directly. A row gives the keymaps it
// applies in, as bits, and an azione; the other di turns that azione into its voce, with its name,
// its kind, its treatment of a count and its text. The small builders car, ctrl, con_alt and con
// must yield exactly what di yields for the same key, or a row would match nothing. It is all
// constexpr, so no state is shared and no call has to come before another.
enum class mappa : std::uint8_t { emacs, vi_inserisci, vi_comando };
// Lists the keymaps for a loop over them, in the order of the enumerators. A new mappa must be
// added here by hand, and needs a bit of its own in namespace in as well.
inline constexpr mappa mappe[] = {mappa::emacs, mappa::vi_inserisci, mappa::vi_comando};

// nessuna: the key is bound to nothing.
// clang-format off
enum class azione : std::uint8_t {
    // An action added here needs a row in voci too, or di answers with nessuna's. Its name must
    // differ from every one in genere and conta, as dati brings all three in with using enum. Some
    // names are also those of keys: nome::fine is a key and is bound to termine, while
    // azione::fine is what Ctrl-D does.
    nessuna, invio, interrompi, sospendi, esci, fine, parola, canc, inizio, letterale, pulisci,
    giro, inserisci, cifra, argomento, universale, ignora, campanello, destra, sinistra, principio,
    termine, parola_prima, parola_dopo, vi_w, vi_b, vi_W, vi_B, vi_e, vi_E, zero, vi_f, vi_F, vi_t,
    vi_T, vi_ripeti, vi_rovescia, colonna, indietro, canc_prima, canc_dopo, taglia_fine,
    taglia_riga, taglia_inizio, incolla, cancella, cambia, copia, copia_fine, incolla_dopo,
    incolla_prima, maiuscole, minuscole, capitale, inverti, scambia, sovrascrivi, cambia_fine,
    sostituisci, sostituisci_riga, rimpiazza, rimpiazza_modo, annulla, annulla_riga, ripeti,
    comando, vi_i, vi_a, vi_A, vi_I,
};
// clang-format on

// What an action is to the count, to d, c and y, and to vi's `.`.
enum class genere : std::uint8_t {
    // Carried by invio, interrompi, sospendi and esci.
    fisso, // submits or takes the line away: no binding of a user's gives it or takes it
    // After an operator the character stopped on is left out: on "ab cd" with the cursor on a, dw
    // stops on c and deletes "ab ".
    moto, // a move; after d, c or y the bytes it goes over
    // On "abcd" with the cursor on a, dfc stops on c and deletes "abc"; as a plain moto it would
    // delete only "ab". The leftward vi_F and vi_T are plain moto.
    moto_incluso, // a move whose range takes the character it stops on
    modifica, // a change, which `.` repeats
    // Includes actions that leave the text alone, as copia does, and annulla and ripeti, which act
    // on earlier changes and so are not themselves what `.` repeats.
    altro,
};
// Being una does not mean that the count is ignored: colonna, sostituisci and rimpiazza are una,
// and by their texts each uses the count itself, as a column or as a number of characters.
enum class conta : std::uint8_t { una, ripete };

// The rows of voci fill this by position, so the order of the fields is part of the table's
// format.
struct voce {
    azione a;
    genere g;
    conta n;
    // The action's main name. It is empty for nessuna, so a search by name must not take an empty
    // string for a match.
    std::string_view nome;
    // The action's description in English. Like nome it points at a string literal, so it stays
    // valid for the whole run and nobody frees it.
    const char* fa;
};

namespace dati {
    using enum azione;
    using enum genere;
    using enum conta;

    // clang-format off
inline constexpr voce voci[] = {
    {nessuna, altro, una, "", ""},
    {invio, fisso, una, "ed-newline", "submits the line"},
    {interrompi, fisso, una, "contiene-interrompi", "ends the program, status 130 from a shell"},
    {sospendi, fisso, una, "contiene-sospendi",
        "suspends the program; `fg` draws the question and the line again"},
    {esci, fisso, una, "contiene-esci", "ends the program by SIGQUIT"},
    {fine, modifica, ripete, "contiene-fine",
        "at an empty line, ends the input; else deletes the character under the cursor"},
    {parola, modifica, ripete, "contiene-parola",
        "deletes the word before the cursor, back to a space or a tab"},
    {canc, modifica, ripete, "contiene-canc",
        "deletes the character under the cursor, and never ends the input"},
    {inizio, moto, una, "contiene-inizio", "goes to the line's start"},
    {letterale, altro, ripete, "contiene-letterale",
        "puts in the next key's bytes as they are, Ctrl-C among them; a line feed rings the bell"},
    {pulisci, altro, una, "contiene-pulisci",
        "clears the screen, and draws the question and the line again"},
    {giro, altro, una, "contiene-giro",
        "just after a yank, leaves the line as it is (one kill buffer); else rings the bell"},
    {inserisci, modifica, ripete, "ed-insert", "puts the key in"},
    {cifra, modifica, ripete, "ed-digit", "adds the digit to a count begun, else puts it in"},
    {argomento, altro, una, "ed-argument-digit", "adds the digit to the count of a repeat"},
    {universale, altro, una, "em-universal-argument", "multiplies the count of a repeat by four"},
    {ignora, altro, una, "ed-ignore", "nothing"},
    {campanello, altro, una, "ed-unassigned", "rings the bell"},
    {destra, moto, ripete, "ed-next-char", "moves a character right"},
    {sinistra, moto, ripete, "ed-prev-char", "moves a character left"},
    {principio, moto, una, "ed-move-to-beg",
        "goes to the line's start; in vi's command mode to its first non-blank"},
    {termine, moto, una, "ed-move-to-end", "goes to the line's end"},
    {parola_prima, moto, ripete, "ed-prev-word", "moves to the start of the word"},
    {parola_dopo, moto, ripete, "em-next-word", "moves past the end of the word"},
    {vi_w, moto, ripete, "vi-next-word", "moves to the next word"},
    {vi_b, moto, ripete, "vi-prev-word", "moves to the previous word"},
    {vi_W, moto, ripete, "vi-next-big-word", "moves to the next word after a blank"},
    {vi_B, moto, ripete, "vi-prev-big-word", "moves to the previous word after a blank"},
    {vi_e, moto_incluso, ripete, "vi-end-word", "moves to the end of the word"},
    {vi_E, moto_incluso, ripete, "vi-end-big-word", "moves to the end of the word before a blank"},
    {zero, moto, una, "vi-zero", "adds a 0 to a count begun, else goes to the line's start"},
    {vi_f, moto_incluso, ripete, "vi-next-char", "moves right to the character typed next"},
    {vi_F, moto, ripete, "vi-prev-char", "moves left to the character typed next"},
    {vi_t, moto_incluso, ripete, "vi-to-next-char",
        "moves right to just before the character typed next"},
    {vi_T, moto, ripete, "vi-to-prev-char", "moves left to just after the character typed next"},
    {vi_ripeti, moto, ripete, "vi-repeat-next-char", "repeats the last of those four"},
    {vi_rovescia, moto, ripete, "vi-repeat-prev-char", "repeats it the other way"},
    {colonna, moto, una, "vi-to-column", "goes to the column of the count"},
    {indietro, modifica, ripete, "ed-delete-prev-char", "deletes the character before the cursor"},
    {canc_prima, modifica, ripete, "ed-delete-prev-word",
        "deletes back to the start of the word, into the kill buffer"},
    {canc_dopo, modifica, ripete, "em-delete-next-word",
        "deletes past the end of the word, into the kill buffer"},
    {taglia_fine, modifica, una, "ed-kill-line",
        "deletes from the cursor to the end, into the kill buffer"},
    {taglia_riga, modifica, una, "em-kill-line", "deletes the whole line, into the kill buffer"},
    {taglia_inizio, modifica, una, "vi-kill-line-prev",
        "deletes all before the cursor, into the kill buffer"},
    {incolla, modifica, ripete, "em-yank", "puts in the kill buffer's text"},
    {cancella, modifica, una, "vi-delete-meta",
        "deletes as far as the next move goes, into the kill buffer (`dd`: the whole line)"},
    {cambia, modifica, una, "vi-change-meta",
        "deletes as far as the next move goes, and inserts (`cc`: the whole line)"},
    {copia, altro, una, "vi-yank",
        "copies as far as the next move goes into the kill buffer (`yy`: the whole line)"},
    {copia_fine, altro, una, "vi-yank-end", "copies all from the cursor to the end"},
    {incolla_dopo, modifica, ripete, "vi-paste-next",
        "puts in the kill buffer's text after the cursor"},
    {incolla_prima, modifica, ripete, "vi-paste-prev",
        "puts in the kill buffer's text before the cursor"},
    {maiuscole, modifica, ripete, "em-upper-case",
        "capitals from the cursor to the end of the word"},
    {minuscole, modifica, ripete, "em-lower-case",
        "lower case from the cursor to the end of the word"},
    {capitale, modifica, ripete, "em-capitol-case", "capitalises the word from the cursor"},
    {inverti, modifica, ripete, "vi-change-case",
        "changes the case of the character under the cursor, and moves past it"},
    {scambia, modifica, ripete, "ed-transpose-chars",
        "swaps the character before the cursor and the one under it"},
    {sovrascrivi, altro, una, "em-toggle-overwrite", "switches between inserting and overwriting"},
    {cambia_fine, modifica, una, "vi-change-to-eol",
        "deletes from the cursor to the end, and inserts"},
    {sostituisci, modifica, una, "vi-substitute-char",
        "deletes the character under the cursor (count: that many), and inserts"},
    {sostituisci_riga, modifica, una, "vi-substitute-line", "deletes the whole line, and inserts"},
    {rimpiazza, modifica, una, "vi-replace-char",
        "replaces the character under the cursor (count: that many) with the one typed next"},
    {rimpiazza_modo, modifica, una, "vi-replace-mode", "overwrites from the cursor on, until Esc"},
    {annulla, altro, ripete, "vi-undo", "undoes the last change"},
    {annulla_riga, altro, una, "vi-undo-line", "undoes every change to the line"},
    {ripeti, altro, una, "vi-redo", "repeats the last change, with the count given if any"},
    {comando, altro, una, "vi-command-mode", "goes to vi's command mode"},
    {vi_i, modifica, una, "vi-insert", "inserts before the cursor"},
    {vi_a, modifica, una, "vi-add", "inserts after the cursor"},
    {vi_A, modifica, una, "vi-add-at-eol", "inserts at the line's end"},
    {vi_I, modifica, una, "vi-insert-at-bol", "inserts at the line's first non-blank"},
};
    // clang-format on
} // namespace dati
using dati::voci;

// libedit's names for what the program does its own way.
struct alias {
    // None of these names is also in voci, so a name leads to one action whichever table is
    // searched first.
    std::string_view nome;
    azione a;
};
// Several names may share an action, as em-delete-or-list and vi-list-or-eof both give fine. The
// way back is not kept: di(azione::fine).nome is "contiene-fine", never an alias. The last row is
// a second name for termine under the program's own prefix.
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

// Returns a reference into the constant table, so it may be kept as long as the caller likes.
constexpr const voce& di(azione a)
{
    // Searches by the action's value rather than indexing by it, so the rows need not follow the
    // order of the enumerators.
    for (const voce& v : voci)
        if (v.a == a)
            return v;
    // An action without a row gets nessuna's, with its empty name and text. This relies on
    // nessuna's row staying first in voci.
    return voci[0];
}

// A key as the table holds it: a carattere's character (Alt aside, its
// other modifiers are in the character), or a key's name, modifiers and
// number.
struct chiave {
    // Says how c is to be read, so a character and a function key with equal numbers in c remain
    // different keys.
    nome n = nome::carattere;
    // For a carattere only the alt bit may be set here; a named key keeps all its modifiers.
    std::uint8_t mod = 0;
    // The character of a carattere, the number of a funzione, and 0 for any other key.
    char32_t c = 0;
    // Compares n, then mod, then c, in the order they are declared, and supplies == as well.
    // Moving a field would change how keys sort.
    auto operator<=>(const chiave&) const = default;
};

// Every character that is no control: what a keymap puts in.
inline constexpr char32_t ogni = 0x110000;

// Takes C0 and DEL only. The range 0x80-0x9F and the bytes held as fuga + b count as no control
// here.
constexpr bool controllo(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The bytes that the terminal sent are dropped, so two sequences for the same key give the same
// chiave. A pasted character is an incollato and not a carattere, so it takes the second return
// and loses its c: a pasted CR becomes {incollato, 0, 0} and cannot match the row that submits the
// line.
constexpr chiave di(const battuta& b)
{
    // Ctrl and Shift are masked off because the character already shows them. Ctrl-Alt-L, with mod
    // 6 and c 0x0C, becomes mod 2 and 0x0C, which equals con_alt(0x0C); with the ctrl bit left in,
    // it would not.
    if (b.n == nome::carattere)
        return {b.n, static_cast<std::uint8_t>(b.mod & modificatore::alt), b.c};
    // Shift-F5 gives {funzione, 1, 5}. For other keys numero is discarded, so that they equal what
    // con builds. The 0U keeps the value unsigned, since an int would be a narrowing conversion
    // inside the braces.
    return {b.n, b.mod, b.n == nome::funzione ? b.numero : 0U};
}

// Here mod should be 0 or alt: di never yields a carattere with another bit, so such a key would
// match no battuta.
constexpr chiave car(char32_t c, std::uint8_t mod = 0)
{
    return {nome::carattere, mod, c};
}
// Builds the control character itself and sets no modifier; a named key with Ctrl is written with
// con and modificatore::ctrl instead.
constexpr chiave ctrl(char c)
{
    // Keeping the low five bits turns 'C' (0x43) into 0x03, '\\' (0x5C) into 0x1C and '_' (0x5F)
    // into 0x1F. DEL cannot be made this way, as '?' would also give 0x1F, so the table writes it
    // as car(0x7F).
    return car(static_cast<char32_t>(c & 0x1F));
}
// The character is taken as given, so con_alt('b') is not Alt with a capital B, and a control
// under Alt is written by its code, as 0x08 for Ctrl-H.
constexpr chiave con_alt(char32_t c)
{
    return car(c, modificatore::alt);
}
// For named keys other than funzione: c is fixed at 0, while a function key needs its number
// there.
constexpr chiave con(nome n, std::uint8_t mod = 0)
{
    return {n, mod, 0};
}

// The program's keys: the keymaps each is in, as a set.
namespace in {
    // The bits follow the order of mappa: 1 shifted left by the keymap's value gives 1 for emacs,
    // 2 for vi_inserisci and 4 for vi_comando.
    inline constexpr std::uint8_t emacs = 1;
    // This is vi's insert keymap alone; its command keymap is comando.
    inline constexpr std::uint8_t vi = 2;
    inline constexpr std::uint8_t comando = 4;
    // 1 | 2 is 3, which has no bit in common with comando's 4, so a key that types text is kept
    // out of vi's command mode.
    inline constexpr std::uint8_t scrive = emacs | vi; // the keymaps that type
    // The three bits together, written as a number: a fourth keymap's bit would have to be added
    // here too.
    inline constexpr std::uint8_t tutte = 7;
} // namespace in

// A key may have several rows if their keymaps do not overlap: DEL is indietro under scrive and
// sinistra under comando, and Esc is comando under vi and campanello under comando. No keymap has
// the same key twice in predefiniti, so the order of the rows decides nothing; a new row should
// keep to that.
struct predefinito {
    chiave k;
    // A set of bits to be tested with &, not a mappa value: in::vi is 2, the same number as
    // mappa::vi_comando.
    std::uint8_t in;
    azione a;
};

namespace dati {
    using enum azione;
    namespace m = modificatore;

    // Up and Down, Ctrl-P and Ctrl-N, and vi's j, k, + and - ring the bell: no
    // history is kept.
    // clang-format off
inline constexpr predefinito predefiniti[] = {
    {car('\r'), in::tutte, invio}, {car('\n'), in::tutte, invio},
    {ctrl('C'), in::tutte, interrompi}, {ctrl('Z'), in::tutte, sospendi},
    {ctrl('\\'), in::tutte, esci}, {ctrl('L'), in::tutte, pulisci}, {ctrl('D'), in::tutte, fine},
    {con(nome::su), in::tutte, campanello}, {con(nome::giu), in::tutte, campanello},
    {ctrl('P'), in::tutte, campanello}, {ctrl('N'), in::tutte, campanello},
    {con(nome::sinistra), in::tutte, sinistra}, {con(nome::destra), in::tutte, destra},
    {con(nome::sinistra, m::ctrl), in::tutte, parola_prima},
    {con(nome::destra, m::ctrl), in::tutte, parola_dopo},
    {con(nome::inizio), in::tutte, inizio}, {con(nome::fine), in::tutte, termine},
    {con(nome::canc), in::tutte, canc},

    {car(0x7F), in::scrive, indietro}, {ctrl('H'), in::scrive, indietro},
    {ctrl('W'), in::scrive, parola}, {ctrl('U'), in::scrive, taglia_inizio},
    {ctrl('V'), in::scrive, letterale}, {car('\t'), in::scrive, inserisci},
    {car(0), in::scrive, inserisci}, {car(ogni), in::scrive, inserisci},

    {ctrl('B'), in::emacs, sinistra}, {ctrl('F'), in::emacs, destra},
    {con_alt('b'), in::emacs, parola_prima}, {con_alt('f'), in::emacs, parola_dopo},
    {con(nome::sinistra, m::alt), in::emacs, parola_prima},
    {con(nome::destra, m::alt), in::emacs, parola_dopo},
    {ctrl('A'), in::emacs, principio}, {ctrl('E'), in::emacs, termine},
    {ctrl('K'), in::emacs, taglia_fine}, {con_alt('d'), in::emacs, canc_dopo},
    {con_alt(0x7F), in::emacs, canc_prima}, {con_alt(0x08), in::emacs, canc_prima},
    {ctrl('Y'), in::emacs, incolla}, {con_alt('y'), in::emacs, giro},
    {ctrl('_'), in::emacs, annulla}, {ctrl('T'), in::emacs, scambia},
    {con_alt('u'), in::emacs, maiuscole}, {con_alt('l'), in::emacs, minuscole},
    {con_alt('c'), in::emacs, capitale}, {con_alt(0x0C), in::emacs, pulisci},
    {con_alt('0'), in::emacs, argomento}, {con_alt('1'), in::emacs, argomento},
    {con_alt('2'), in::emacs, argomento}, {con_alt('3'), in::emacs, argomento},
    {con_alt('4'), in::emacs, argomento}, {con_alt('5'), in::emacs, argomento},
    {con_alt('6'), in::emacs, argomento}, {con_alt('7'), in::emacs, argomento},
    {con_alt('8'), in::emacs, argomento}, {con_alt('9'), in::emacs, argomento},
    {car('0'), in::emacs, cifra}, {car('1'), in::emacs, cifra}, {car('2'), in::emacs, cifra},
    {car('3'), in::emacs, cifra}, {car('4'), in::emacs, cifra}, {car('5'), in::emacs, cifra},
    {car('6'), in::emacs, cifra}, {car('7'), in::emacs, cifra}, {car('8'), in::emacs, cifra},
    {car('9'), in::emacs, cifra},

    {car(0x1B), in::vi, comando},

    {car('h'), in::comando, sinistra}, {car(0x7F), in::comando, sinistra},
    {ctrl('H'), in::comando, sinistra}, {car('l'), in::comando, destra},
    {car(' '), in::comando, destra}, {car('w'), in::comando, vi_w}, {car('b'), in::comando, vi_b},
    {car('W'), in::comando, vi_W}, {car('B'), in::comando, vi_B}, {car('e'), in::comando, vi_e},
    {car('E'), in::comando, vi_E}, {car('0'), in::comando, zero},
    {car('^'), in::comando, principio}, {car('$'), in::comando, termine},
    {car('f'), in::comando, vi_f}, {car('F'), in::comando, vi_F}, {car('t'), in::comando, vi_t},
    {car('T'), in::comando, vi_T}, {car(';'), in::comando, vi_ripeti},
    {car(','), in::comando, vi_rovescia}, {car('|'), in::comando, colonna},
    {car('1'), in::comando, argomento}, {car('2'), in::comando, argomento},
    {car('3'), in::comando, argomento}, {car('4'), in::comando, argomento},
    {car('5'), in::comando, argomento}, {car('6'), in::comando, argomento},
    {car('7'), in::comando, argomento}, {car('8'), in::comando, argomento},
    {car('9'), in::comando, argomento}, {car('d'), in::comando, cancella},
    {car('c'), in::comando, cambia}, {car('y'), in::comando, copia},
    {car('Y'), in::comando, copia_fine}, {car('D'), in::comando, taglia_fine},
    {car('C'), in::comando, cambia_fine}, {car('x'), in::comando, canc},
    {car('X'), in::comando, indietro}, {car('r'), in::comando, rimpiazza},
    {car('R'), in::comando, rimpiazza_modo}, {car('s'), in::comando, sostituisci},
    {car('S'), in::comando, sostituisci_riga}, {car('p'), in::comando, incolla_dopo},
    {car('P'), in::comando, incolla_prima}, {car('u'), in::comando, annulla},
    {car('U'), in::comando, annulla_riga}, {car('.'), in::comando, ripeti},
    {car('~'), in::comando, inverti}, {car('i'), in::comando, vi_i}, {car('a'), in::comando, vi_a},
    {car('I'), in::comando, vi_I}, {car('A'), in::comando, vi_A},
    {car('j'), in::comando, campanello}, {car('k'), in::comando, campanello},
    {car('+'), in::comando, campanello}, {car('-'), in::comando, campanello},
    {car(0x1B), in::comando, campanello},
};
    // clang-format on
} // namespace dati
using dati::predefiniti;

} // namespace tasto

#endif
