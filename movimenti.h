// Where the editor's moves go on a line: words as emacs and vi take them,
// Ctrl-W's word, a character sought. Each gives a byte offset on a
// character boundary, or nulla where the move cannot go. Plain code.
#ifndef CONTIENE_MOVIMENTI_H
#define CONTIENE_MOVIMENTI_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "linea.h"
#include "tavola.h"

namespace tasto {

// A word's letters: ASCII's letters, digits and `_`, and every character
// past ASCII that the set reads (its letters, as far as the editor can tell
// without the locale); blanks are a space and a tab.
enum class classe : std::uint8_t { bianco, lettera, segno };

inline classe classe_di(char32_t c)
{
    if (c == ' ' || c == '\t')
        return classe::bianco;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'
        || (c >= 0xA0 && (c < fuga || c > fuga + 0xFF)))
        return classe::lettera;
    return classe::segno;
}

// vi's big words: what blanks part.
enum class parole : std::uint8_t { piccole, grandi };

class movimenti {
public:
    explicit movimenti(const linea& riga)
        : l(riga)
    {
    }

    classe di(std::size_t i, parole p) const
    {
        const classe c = classe_di(l.carattere(i));
        return p == parole::grandi && c == classe::segno ? classe::lettera : c;
    }

    // emacs: past the end of the next word, or back to the start of this one.
    std::size_t dopo_parola(std::size_t i) const
    {
        if (i == l.lunga())
            return linea::nulla;
        while (i < l.lunga() && di(i, parole::piccole) != classe::lettera)
            i = l.dopo(i);
        while (i < l.lunga() && di(i, parole::piccole) == classe::lettera)
            i = l.dopo(i);
        return i;
    }
    std::size_t prima_parola(std::size_t i) const
    {
        if (i == 0)
            return linea::nulla;
        while (i > 0 && di(l.prima(i), parole::piccole) != classe::lettera)
            i = l.prima(i);
        while (i > 0 && di(l.prima(i), parole::piccole) == classe::lettera)
            i = l.prima(i);
        return i;
    }

    // Ctrl-W: back over blanks, then over what is not.
    std::size_t bianchi_prima(std::size_t i) const
    {
        if (i == 0)
            return linea::nulla;
        while (i > 0 && di(l.prima(i), parole::grandi) == classe::bianco)
            i = l.prima(i);
        while (i > 0 && di(l.prima(i), parole::grandi) != classe::bianco)
            i = l.prima(i);
        return i;
    }

    // vi's w and W: past this word and the blanks after it.
    std::size_t w(std::size_t i, parole p) const
    {
        if (i == l.lunga())
            return linea::nulla;
        const classe c = di(i, p);
        while (c != classe::bianco && i < l.lunga() && di(i, p) == c)
            i = l.dopo(i);
        while (i < l.lunga() && di(i, p) == classe::bianco)
            i = l.dopo(i);
        return i;
    }

    // vi's b and B: to the start of this word, or of the one before.
    std::size_t b(std::size_t i, parole p) const
    {
        if (i == 0)
            return linea::nulla;
        i = l.prima(i);
        while (i > 0 && di(i, p) == classe::bianco)
            i = l.prima(i);
        while (i > 0 && di(l.prima(i), p) == di(i, p))
            i = l.prima(i);
        return i;
    }

    // vi's e and E: to the last character of this word, or of the next.
    std::size_t e(std::size_t i, parole p) const
    {
        if (i == l.lunga() || l.dopo(i) == l.lunga())
            return linea::nulla;
        i = l.dopo(i);
        while (l.dopo(i) < l.lunga() && di(i, p) == classe::bianco)
            i = l.dopo(i);
        while (l.dopo(i) < l.lunga() && di(l.dopo(i), p) == di(i, p))
            i = l.dopo(i);
        return i;
    }

    // The last character of the word that i is in.
    std::size_t ultima(std::size_t i, parole p) const
    {
        while (l.dopo(i) < l.lunga() && di(l.dopo(i), p) == di(i, p))
            i = l.dopo(i);
        return i;
    }

    std::size_t primo_non_bianco() const
    {
        std::size_t i = 0;
        while (i < l.lunga() && di(i, parole::grandi) == classe::bianco)
            i = l.dopo(i);
        return i;
    }

    // The next character after i that is s, or the last before it.
    std::size_t trova(std::size_t i, std::string_view s) const
    {
        for (i = i < l.lunga() ? l.dopo(i) : i; i < l.lunga(); i = l.dopo(i))
            if (uguale(i, s))
                return i;
        return linea::nulla;
    }
    std::size_t trova_prima(std::size_t i, std::string_view s) const
    {
        while (i > 0) {
            i = l.prima(i);
            if (uguale(i, s))
                return i;
        }
        return linea::nulla;
    }

    // A move's step from p; s the character that f, F, t and T seek; ancora
    // where t and T go on from a character sought before.
    std::size_t passo(
        azione a, std::size_t p, std::string_view s, mappa m, azione op, bool ancora) const
    {
        using enum azione;
        const std::size_t n = l.lunga();
        switch (a) {
        case destra:
            // vi's l stops on the last character, but as d's range.
            if (p == n || (m == mappa::vi_comando && op == nessuna && l.dopo(p) == n))
                return linea::nulla;
            return l.dopo(p);
        case sinistra:
            return p == 0 ? linea::nulla : l.prima(p);
        case inizio:
        case zero:
            return 0;
        case principio:
            return m == mappa::vi_comando ? primo_non_bianco() : 0;
        case termine:
            return n;
        case parola_prima:
            return prima_parola(p);
        case parola_dopo:
            return dopo_parola(p);
        case vi_w:
        case vi_W:
            return w(p, a == vi_W ? parole::grandi : parole::piccole);
        case vi_b:
        case vi_B:
            return b(p, a == vi_B ? parole::grandi : parole::piccole);
        case vi_e:
        case vi_E:
            return e(p, a == vi_E ? parole::grandi : parole::piccole);
        case vi_f:
            return trova(p, s);
        case vi_F:
            return trova_prima(p, s);
        case vi_t: {
            const std::size_t q = trova(ancora && p < n ? l.dopo(p) : p, s);
            return q == linea::nulla ? q : l.prima(q);
        }
        case vi_T: {
            const std::size_t q = trova_prima(ancora && p > 0 ? l.prima(p) : p, s);
            return q == linea::nulla ? q : l.dopo(q);
        }
        default:
            return linea::nulla;
        }
    }

private:
    bool uguale(std::size_t i, std::string_view s) const
    {
        if (l.dopo(i) - i != s.size())
            return false;
        for (std::size_t k = 0; k < s.size(); ++k)
            if (l[i + k] != static_cast<unsigned char>(s[k]))
                return false;
        return true;
    }

    const linea& l;
};

} // namespace tasto

#endif
