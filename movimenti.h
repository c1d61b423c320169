// Where the editor's moves go on a line: words as emacs and vi take them,
// Ctrl-W's word, a character sought. Each gives a byte offset on a
// character boundary, or nulla where the move cannot go. Plain code.
#ifndef CONTIENE_MOVIMENTI_H
#define CONTIENE_MOVIMENTI_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "linea.h"
#include "tavola.h"

namespace tasto {

// A word's letters: ASCII's letters, digits and `_`, and every character
// past ASCII that the set reads (its letters, as far as the editor can tell
// without the locale); blanks are a space and a tab. vi's big words are
// what blanks part.
enum class classe : std::uint8_t { bianco, lettera, segno };
enum class parole : std::uint8_t { piccole, grandi };
// A search of t or T: the first, or one again from where the last stopped.
enum class volta : std::uint8_t { nuova, ancora };

class movimenti {
public:
    struct meta {
        std::size_t pos;
        genere g;
    };
    // A deletion's bytes.
    struct tratto {
        std::size_t da;
        std::size_t fino;
    };
    struct ricerca {
        azione a = azione::nessuna; // the last of f, F, t and T
        std::string c;
    };

    explicit movimenti(const linea& riga)
        : l(riga)
    {
    }

    classe di(std::size_t i, parole p = parole::piccole) const
    {
        const char32_t c = l.carattere(i);
        if (c == ' ' || c == '\t')
            return classe::bianco;
        const bool lettera = (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
            || c == '_' || (c >= 0xA0 && (c < fuga || c > fuga + 0xFF));
        return lettera || p == parole::grandi ? classe::lettera : classe::segno;
    }

    // Where a, done volte times, goes (nulla where it cannot), and whether
    // the range of an operator takes the character it stops on; ; and ,
    // seek cercato again.
    meta dove(azione a, std::string_view s, unsigned volte, mappa m, azione op,
        const ricerca& cercato) const
    {
        using enum azione;
        const bool ancora = a == vi_ripeti || a == vi_rovescia;
        if (ancora) {
            s = cercato.c;
            a = a == vi_ripeti ? cercato.a : opposta(cercato.a);
        }
        std::size_t p = l.cursore();
        if (a == colonna)
            return {colonna_(volte), genere::moto};
        // cw on a word changes to its end, as ce, and not the blanks after.
        if (op == cambia && (a == vi_w || a == vi_W) && p < l.lunga() && di(p) != classe::bianco) {
            p = passo(cambia, p, s, m, op, volta::nuova);
            a = a == vi_w ? vi_e : vi_E;
            --volte;
        }
        const bool cercando = a == vi_f || a == vi_F || a == vi_t || a == vi_T;
        for (unsigned k = 0; k < (tasto::di(a).n == conta::ripete ? volte : 1); ++k) {
            const std::size_t q
                = passo(a, p, s, m, op, ancora || k > 0 ? volta::ancora : volta::nuova);
            if (q == linea::nulla)
                return {k == 0 || cercando ? q : p, tasto::di(a).g};
            p = q;
        }
        return {p, tasto::di(a).g};
    }

    // Whether the character at i is of class c, or is not.
    auto e(classe c, parole g) const
    {
        return [this, c, g](std::size_t i) { return di(i, g) == c; };
    }
    auto non(classe c) const
    {
        return [this, c](std::size_t i) { return di(i) != c; };
    }

    // A move's step from p: s is the character that f, F, t and T seek;
    // v, whether t and T go on from a character sought before.
    std::size_t passo(
        azione a, std::size_t p, std::string_view s, mappa m, azione op, volta v) const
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
        case principio:
            return m == mappa::vi_comando ? avanza(0, e(classe::bianco, parole::grandi)) : 0;
        case termine:
            return n;
        case vi_f:
        case vi_t:
            return p == n ? linea::nulla : avanti(a, p, s, v);
        case vi_F:
        case vi_T:
            return p == 0 ? linea::nulla : dietro(a, p, s, v);
        case inizio:
        case zero:
            return 0;
        default:
            return parola_(a, p, op);
        }
    }

    // What the deletion a takes from the cursor, an end nulla where it can
    // take nothing; none where a is no deletion.
    std::optional<tratto> portata(azione a, mappa m) const
    {
        using enum azione;
        const std::size_t c = l.cursore();
        const std::size_t n = l.lunga();
        const auto fin = [&](azione x) { return passo(x, c, {}, m, nessuna, volta::nuova); };
        switch (a) {
        case fine:
        case canc:
            return tratto {c, c < n ? l.dopo(c) : linea::nulla};
        case indietro:
            return tratto {c > 0 ? l.prima(c) : linea::nulla, c};
        case parola:
        case canc_prima:
            return tratto {fin(a == parola ? parola : parola_prima), c};
        case canc_dopo:
            return tratto {c, fin(parola_dopo)};
        case taglia_riga:
            return tratto {0, n};
        case taglia_fine:
            return tratto {c, n};
        case taglia_inizio:
            return tratto {0, c};
        default:
            return std::nullopt;
        }
    }

private:
    static azione opposta(azione x)
    {
        using enum azione;
        return x == vi_f ? vi_F : x == vi_F ? vi_f : x == vi_t ? vi_T : x == vi_T ? vi_t : nessuna;
    }

    // |: the character of the count, or the last.
    std::size_t colonna_(unsigned volte) const
    {
        std::size_t p = 0;
        while (--volte > 0 && p < l.lunga() && l.dopo(p) < l.lunga())
            p = l.dopo(p);
        return p;
    }

    std::size_t parola_(azione a, std::size_t p, azione op) const
    {
        using enum azione;
        const std::size_t n = l.lunga();
        const parole g = a == vi_W || a == vi_B || a == vi_E ? parole::grandi : parole::piccole;
        const bool verso_inizio = a == parola_prima || a == parola || a == vi_b || a == vi_B;
        if (verso_inizio ? p == 0 : p == n)
            return linea::nulla;
        const auto bianco = e(classe::bianco, g);
        switch (a) {
        case parola_dopo:
            return avanza(avanza(p, non(classe::lettera)), e(classe::lettera, g));
        case parola_prima:
            return arretra(arretra(p, non(classe::lettera)), e(classe::lettera, g));
        case parola:
            return arretra(arretra(p, bianco), non(classe::bianco));
        case vi_w:
        case vi_W:
            return avanza(di(p, g) == classe::bianco ? p : avanza(p, e(di(p, g), g)), bianco);
        case vi_b:
        case vi_B:
            p = arretra(p, bianco);
            return p == 0 ? 0 : arretra(p, e(di(l.prima(p), g), g));
        case vi_e:
        case vi_E:
            // de takes the line's last character.
            if (l.dopo(p) == n)
                return op == nessuna ? linea::nulla : p;
            p = avanza(l.dopo(p), bianco);
            return l.prima(p == n ? n : avanza(p, e(di(p, g), g)));
        case cambia: // cw on a word: to its end, as ce
            return l.prima(avanza(p, e(di(p, g), g)));
        default:
            return linea::nulla;
        }
    }

    // f and t; F and T.
    std::size_t avanti(azione a, std::size_t p, std::string_view s, volta v) const
    {
        const std::size_t n = l.lunga();
        const bool prima_di = a == azione::vi_t;
        for (std::size_t i
             = l.dopo(prima_di && v == volta::ancora && l.dopo(p) < n ? l.dopo(p) : p);
             i < n; i = l.dopo(i))
            if (uguale(i, s))
                return prima_di ? l.prima(i) : i;
        return linea::nulla;
    }
    std::size_t dietro(azione a, std::size_t p, std::string_view s, volta v) const
    {
        const bool dopo_di = a == azione::vi_T;
        for (std::size_t i = dopo_di && v == volta::ancora ? l.prima(p) : p; i > 0;) {
            i = l.prima(i);
            if (uguale(i, s))
                return dopo_di ? l.dopo(i) : i;
        }
        return linea::nulla;
    }

    template <class F> std::size_t avanza(std::size_t i, F f) const
    {
        while (i < l.lunga() && f(i))
            i = l.dopo(i);
        return i;
    }
    template <class F> std::size_t arretra(std::size_t i, F f) const
    {
        while (i > 0 && f(l.prima(i)))
            i = l.prima(i);
        return i;
    }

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
