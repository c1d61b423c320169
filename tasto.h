// A key as the terminal's decoder hands it to the line editor: which key,
// and the bytes that the terminal sent for it. Plain code.
#ifndef CONTIENE_TASTO_H
#define CONTIENE_TASTO_H

#include <cstdint>
#include <string>

namespace tasto {

// How the locale's set makes characters of bytes: UTF-8 (also in the C and
// POSIX locales), or one byte a character, as Latin-1 does.
enum class insieme : std::uint8_t { utf8, un_byte };

// A byte b that the set cannot read is held as U+DC00 + b, as Python's
// surrogateescape does: no character that a set reads is a surrogate.
inline constexpr char32_t fuga = 0xDC00;

// The keys that send a sequence; a character, a control (Ctrl-A is U+0001)
// or a byte that is none is a carattere.
enum class nome : std::uint8_t {
    carattere,
    su,
    giu,
    destra,
    sinistra,
    inizio,
    fine,
    inserisci,
    canc,
    pagina_su,
    pagina_giu,
    funzione, // F1 to F20: numero
    ignoto, // a key's sequence that names none of these: the bell
    incollato, // a character of a bracketed paste, held as a carattere: text
};

// The modifiers, as xterm's parameter counts them (the parameter less one).
namespace modificatore {
    inline constexpr std::uint8_t maiuscolo = 1;
    inline constexpr std::uint8_t alt = 2;
    inline constexpr std::uint8_t ctrl = 4;
} // namespace modificatore

struct battuta {
    nome n = nome::carattere;
    std::uint8_t mod = 0;
    std::uint8_t numero = 0;
    // For a carattere: the character, or fuga + b for a byte b that is none.
    char32_t c = 0;
    // The bytes as they came, the ESC of an Alt among them.
    std::string byte;
};

} // namespace tasto

#endif
