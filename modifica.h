// The actions on the line: each change through metti and togli, so that
// undo sees it; the one kill buffer; where a move goes. The editor
// (editore.h) chooses the action and the count. Plain code.
#ifndef CONTIENE_MODIFICA_H
#define CONTIENE_MODIFICA_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "linea.h"
#include "movimenti.h"
#include "storia.h"
#include "tavola.h"
#include "utf8.h"

namespace tasto {

// [da, fino) of l in the case that a gives: capitals, lower case, the word
// capitalised, or each character's case changed; by the locale where the
// set is UTF-8, in ASCII where it is one byte a character.
inline std::string in_caso(const linea& l, std::size_t da, std::size_t fino, azione a, insieme set)
{
    std::string r;
    bool primo = true;
    for (std::size_t i = da; i < fino; i = l.dopo(i)) {
        const utf::lettera x = l.lettera(i);
        char32_t c = x.c;
        if (set == insieme::utf8 ? c < 0xD800 : c < 0x80) {
            const auto su = static_cast<char32_t>(std::towupper(static_cast<std::wint_t>(c)));
            const auto giu = static_cast<char32_t>(std::towlower(static_cast<std::wint_t>(c)));
            const bool alto = a == azione::maiuscole || (a == azione::capitale && primo)
                || (a == azione::inverti && su != c);
            c = alto ? su : giu;
        }
        primo = primo && movimenti(l).di(i) != classe::lettera;
        if (c == x.c || (set == insieme::un_byte && c > 0xFF)) {
            r += l.pezzo(i, i + x.lunga);
        } else if (set == insieme::un_byte) {
            r += static_cast<char>(c);
        } else {
            char q[4];
            r.append(q, utf::metti(q, c));
        }
    }
    return r;
}

class modifica {
public:
    enum class verso : std::uint8_t { avanti, indietro };
    enum class scrittura : std::uint8_t { inserisce, sovrascrive };
    // A kill in the buffer's place, or joined to what it holds (kills in a row).
    enum class raccolta : std::uint8_t { sola, unita };

    explicit modifica(insieme s)
        : set(s)
        , l(s)
    {
    }

    insieme set;
    linea l;
    storia st;
    std::string taglio; // the kill buffer
    std::vector<std::string> presi; // kills back from the cursor, the last at the end
    azione ultima = azione::nessuna; // the last action done
    movimenti::ricerca cercato; // for ; and ,
    unsigned cambi = 0; // changes made, so that vi's `.` knows a command made one
    scrittura scr = scrittura::inserisce;

    // a, dato times where it repeats (0: no count given); m is the keymap,
    // which the action may change; testo the key's bytes.
    bool fai(azione a, unsigned dato, mappa& m, mappa ins, std::string_view testo)
    {
        using enum azione;
        const azione prec = ultima;
        ultima = a;
        const bool segue = m == mappa::emacs
            && (prec == parola || prec == canc_prima || prec == canc_dopo || prec == taglia_fine
                || prec == taglia_riga || prec == taglia_inizio);
        const unsigned quante = std::max(dato, 1U);
        unsigned i = 0;
        while (i < (di(a).n == conta::ripete ? quante : 1)
            && una(a, i, quante, segue || i > 0 ? raccolta::unita : raccolta::sola, m, ins, testo))
            ++i;
        raccogli();
        return i > 0;
    }

    // In vi's command mode the cursor rests on a character.
    void tieni()
    {
        if (l.cursore() == l.lunga() && l.lunga() > 0)
            l.vai(l.prima(l.lunga()));
    }

    // r: volte characters from the cursor become s; the cursor on the last.
    bool rimpiazza(std::string_view s, unsigned volte)
    {
        std::size_t fino = l.cursore();
        for (unsigned k = 0; k < volte; ++k) {
            if (fino == l.lunga())
                return false;
            fino = l.dopo(fino);
        }
        togli(l.cursore(), fino);
        for (unsigned k = 0; k < volte; ++k)
            metti(s);
        l.vai(l.prima(l.cursore()));
        return true;
    }

    // Into the kill buffer: after what it holds, before it, or in its place.
    void uccidi(std::size_t da, std::size_t fino, verso v, raccolta r)
    {
        std::string s = togli(da, fino);
        if (r == raccolta::sola)
            taglio = std::move(s);
        else if (v == verso::avanti)
            taglio += s;
        else
            presi.push_back(std::move(s));
    }

    // What kills back from the cursor took, in front of the kill buffer's
    // text once a command is done: a count of them costs their length.
    void raccogli()
    {
        if (presi.empty())
            return;
        std::string r;
        for (auto i = presi.rbegin(); i != presi.rend(); ++i)
            r += *i;
        taglio = std::move(r) + taglio;
        presi.clear();
    }

    void nuova()
    {
        st.svuota();
        scr = scrittura::inserisce;
        ultima = azione::nessuna;
    }

private:
    void metti(std::string_view s)
    {
        if (s.empty())
            return;
        st.messo(l.cursore(), s, l.cursore());
        l.metti(s);
        ++cambi;
    }
    std::string togli(std::size_t da, std::size_t fino)
    {
        if (da == fino)
            return {};
        const std::size_t c = l.cursore();
        std::string s = l.togli(da, fino);
        st.tolto(da, s, c);
        ++cambi;
        return s;
    }

    // The case of [da, fino) as a says; the cursor after it.
    void caso(std::size_t da, std::size_t fino, azione a)
    {
        const std::string r = in_caso(l, da, fino, a, set);
        if (r != l.pezzo(da, fino)) {
            togli(da, fino);
            metti(r);
        }
        l.vai(da + r.size());
    }

    // The action once; false where it cannot be done (the bell).
    bool una(azione a, unsigned i, unsigned quante, raccolta acc, mappa& m, mappa ins,
        std::string_view testo)
    {
        if (const std::optional<bool> r = taglia(a, acc, m))
            return *r;
        if (const std::optional<bool> r = entra(a, quante, m, ins))
            return *r;
        return altra(a, i, testo);
    }

    std::size_t fin(azione a, mappa m) const
    {
        return movimenti(l).passo(a, l.cursore(), {}, m, azione::nessuna, volta::nuova);
    }

    // A deletion: what it takes, or nothing where a is none; vi's x and X
    // keep it too, for p.
    std::optional<bool> taglia(azione a, raccolta acc, mappa m)
    {
        using enum azione;
        const std::size_t c = l.cursore();
        const std::size_t n = l.lunga();
        const bool vi = m == mappa::vi_comando;
        std::size_t da = c;
        std::size_t fino = c;
        switch (a) {
        case fine:
        case canc:
            fino = c < n ? l.dopo(c) : linea::nulla;
            break;
        case indietro:
            da = c > 0 ? l.prima(c) : linea::nulla;
            break;
        case parola:
        case canc_prima:
            da = fin(a == parola ? parola : parola_prima, m);
            break;
        case canc_dopo:
            fino = fin(parola_dopo, m);
            break;
        case taglia_riga:
            da = 0;
            [[fallthrough]];
        case taglia_fine:
            fino = n;
            break;
        case taglia_inizio:
            da = 0;
            break;
        default:
            return std::nullopt;
        }
        if (da == linea::nulla || fino == linea::nulla)
            return false;
        if (vi || (a != fine && a != canc && a != indietro))
            uccidi(da, fino, da < c ? verso::indietro : verso::avanti, acc);
        else
            togli(da, fino);
        return true;
    }

    // What goes to the insert, or to vi's command mode.
    std::optional<bool> entra(azione a, unsigned quante, mappa& m, mappa ins)
    {
        using enum azione;
        const std::size_t c = l.cursore();
        const std::size_t n = l.lunga();
        std::size_t fino = c;
        switch (a) {
        case comando:
            if (m == mappa::vi_comando)
                return false;
            m = mappa::vi_comando;
            scr = scrittura::inserisce;
            l.vai(c > 0 ? l.prima(c) : 0);
            return true;
        case sostituisci:
            for (unsigned k = 0; k < quante && fino < n; ++k)
                fino = l.dopo(fino);
            uccidi(c, fino, verso::avanti, raccolta::sola);
            break;
        case cambia_fine:
        case sostituisci_riga:
            uccidi(a == cambia_fine ? c : 0, n, verso::avanti, raccolta::sola);
            break;
        case rimpiazza_modo:
            scr = scrittura::sovrascrive;
            break;
        case vi_a:
            l.vai(c < n ? l.dopo(c) : c);
            break;
        case vi_A:
        case vi_I:
            l.vai(a == vi_A ? n : fin(principio, m));
            break;
        case vi_i:
            break;
        default:
            return std::nullopt;
        }
        m = ins;
        return true;
    }

    bool altra(azione a, unsigned i, std::string_view testo)
    {
        using enum azione;
        const std::size_t c = l.cursore();
        const std::size_t n = l.lunga();
        switch (a) {
        case inserisci:
        case cifra:
            if (scr == scrittura::sovrascrive && c < n)
                togli(c, l.dopo(c));
            metti(testo);
            return true;
        case incolla:
        case incolla_dopo:
        case incolla_prima:
            return incolla_(a, i);
        case maiuscole:
        case minuscole:
        case capitale:
        case inverti:
            if (c == n)
                return false;
            caso(c, a == inverti ? l.dopo(c) : fin(parola_dopo, mappa::emacs), a);
            return true;
        case scambia:
            return scambia_();
        case sovrascrivi:
            scr = scr == scrittura::inserisce ? scrittura::sovrascrive : scrittura::inserisce;
            return true;
        case annulla:
            return st.annulla(l);
        case annulla_riga:
            if (!st.annulla(l))
                return false;
            while (st.annulla(l)) { }
            return true;
        case copia_fine:
            taglio = l.pezzo(c, n);
            return true;
        default:
            return false;
        }
    }

    // Ctrl-Y puts the kill buffer in at the cursor; vi's p after it, P
    // before, the cursor on its last character.
    bool incolla_(azione a, unsigned i)
    {
        if (taglio.empty())
            return false;
        if (l.cursore() < l.lunga()
            && (a == azione::incolla_dopo || (a == azione::incolla_prima && i > 0)))
            l.vai(l.dopo(l.cursore()));
        metti(taglio);
        if (a != azione::incolla)
            l.vai(l.prima(l.cursore()));
        return true;
    }

    // Ctrl-T: the character before the cursor and the one under it, or the
    // two before at the line's end.
    bool scambia_()
    {
        const std::size_t c = l.cursore();
        const std::size_t b = c == l.lunga() && c > 0 ? l.prima(c) : c;
        if (b == 0 || b == l.lunga())
            return false;
        const std::string due = l.pezzo(b, l.dopo(b)) + l.pezzo(l.prima(b), b);
        togli(l.prima(b), l.dopo(b));
        metti(due);
        return true;
    }
};

} // namespace tasto

#endif
