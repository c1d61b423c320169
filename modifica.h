// The actions on the line: each change through metti and togli, so that
// undo sees it; the one kill buffer; where a move goes. The editor
// (editore.h) chooses the action and the count. Plain code.
#ifndef CONTIENE_MODIFICA_H
#define CONTIENE_MODIFICA_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <string>
#include <string_view>

#include "linea.h"
#include "movimenti.h"
#include "storia.h"
#include "tavola.h"
#include "utf8.h"

namespace tasto {

class modifica {
public:
    enum class verso : std::uint8_t { avanti, indietro };
    enum class scrittura : std::uint8_t { inserisce, sovrascrive };
    struct meta {
        std::size_t pos;
        genere g;
    };
    struct ricerca {
        azione a = azione::nessuna;
        std::string c;
    };

    explicit modifica(insieme s)
        : set(s)
        , l(s)
    {
    }

    insieme set;
    linea l;
    storia st;
    std::string taglio; // the kill buffer
    azione ultima = azione::nessuna; // the last action done
    ricerca cercato; // the last of f, F, t and T, for ; and ,
    unsigned cambi = 0; // changes made, so that vi's `.` knows a command made one
    scrittura scr = scrittura::inserisce;

    // a, dato times where it repeats (0: no count given); m is the keymap,
    // which the action may change; testo the key's bytes.
    bool fai(azione a, unsigned dato, mappa& m, mappa ins, std::string_view testo)
    {
        const azione prec = ultima;
        ultima = a;
        const bool acc = m == mappa::emacs && uccide(prec);
        const unsigned quante = std::max(dato, 1U);
        const unsigned volte = di(a).n == conta::ripete ? quante : 1;
        for (unsigned i = 0; i < volte; ++i)
            if (!una(a, i, quante, acc || i > 0, m, ins, testo))
                return i > 0;
        return true;
    }

    // In vi's command mode the cursor rests on a character.
    void tieni()
    {
        if (l.cursore() == l.lunga() && l.lunga() > 0)
            l.vai(l.prima(l.lunga()));
    }

    // Where a, done volte times, goes; nulla where it cannot.
    meta dove(azione a, std::string_view s, unsigned volte, mappa m, azione op) const
    {
        const bool ancora = a == azione::vi_ripeti || a == azione::vi_rovescia;
        if (ancora) {
            if (cercato.a == azione::nessuna)
                return {linea::nulla, genere::moto};
            s = cercato.c;
            a = a == azione::vi_ripeti ? cercato.a : opposta(cercato.a);
        }
        const movimenti mv(l);
        std::size_t p = l.cursore();
        if (a == azione::colonna) {
            p = 0;
            for (std::size_t k = 1; k < volte && l.dopo(p) < l.lunga(); ++k)
                p = l.dopo(p);
            return {p, genere::moto};
        }
        const parole grandi = a == azione::vi_W ? parole::grandi : parole::piccole;
        // cw on a word changes to its end, as ce, and not the blanks after.
        if (op == azione::cambia && (a == azione::vi_w || a == azione::vi_W) && p < l.lunga()
            && mv.di(p, grandi) != classe::bianco) {
            p = mv.ultima(p, grandi);
            for (unsigned k = 1; k < volte && p != linea::nulla; ++k)
                p = mv.e(p, grandi);
            return {p, genere::moto_incluso};
        }
        const unsigned n = di(a).n == conta::ripete ? volte : 1;
        for (unsigned k = 0; k < n; ++k) {
            std::size_t q = mv.passo(a, p, s, m, op, ancora || k > 0);
            // de on a line's last character takes it.
            if (q == linea::nulla && op != azione::nessuna
                && (a == azione::vi_e || a == azione::vi_E) && p < l.lunga())
                q = p;
            if (q == linea::nulla) {
                if (k == 0 || cerca(a))
                    return {q, di(a).g};
                break;
            }
            p = q;
        }
        return {p, di(a).g};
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
        const std::size_t da = l.cursore();
        togli(da, fino);
        for (unsigned k = 0; k < volte; ++k)
            metti(s);
        l.vai(l.prima(l.cursore()));
        return true;
    }

    // Into the kill buffer: after what it holds, before it, or in its place.
    void uccidi(std::size_t da, std::size_t fino, verso v, bool accumula)
    {
        std::string s = togli(da, fino);
        if (!accumula)
            taglio = std::move(s);
        else if (v == verso::avanti)
            taglio += s;
        else
            taglio.insert(0, s);
    }

    void nuova()
    {
        st.svuota();
        scr = scrittura::inserisce;
        ultima = azione::nessuna;
    }

private:
    static bool uccide(azione a)
    {
        using enum azione;
        return a == parola || a == canc_prima || a == canc_dopo || a == taglia_fine
            || a == taglia_riga || a == taglia_inizio;
    }
    static bool cerca(azione a)
    {
        using enum azione;
        return a == vi_f || a == vi_F || a == vi_t || a == vi_T;
    }
    static azione opposta(azione a)
    {
        using enum azione;
        return a == vi_f ? vi_F : a == vi_F ? vi_f : a == vi_t ? vi_T : vi_t;
    }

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
    bool togli_se(std::size_t da, std::size_t fino)
    {
        togli(da, fino);
        return true;
    }
    bool uccidi_se(std::size_t da, std::size_t fino, verso v, bool acc)
    {
        if (da == linea::nulla || fino == linea::nulla)
            return false;
        uccidi(da, fino, v, acc);
        return true;
    }

    void scrivi(std::string_view s)
    {
        if (scr == scrittura::sovrascrive && l.cursore() < l.lunga())
            togli(l.cursore(), l.dopo(l.cursore()));
        metti(s);
    }

    // The case of [da, fino) as a says; the cursor after it.
    void caso(std::size_t da, std::size_t fino, azione a)
    {
        std::string r;
        bool primo = true;
        for (std::size_t i = da; i < fino; i = l.dopo(i)) {
            const utf::lettera x = l.lettera(i);
            char32_t c = x.c;
            const bool su = a == azione::maiuscole || (a == azione::capitale && primo);
            if (classe_di(c) == classe::lettera)
                primo = false;
            if (set == insieme::utf8 ? c < 0xD800 : c < 0x80) {
                const auto w = static_cast<std::wint_t>(c);
                const auto u = static_cast<char32_t>(std::towupper(w));
                if (a == azione::inverti)
                    c = u != c ? u : static_cast<char32_t>(std::towlower(w));
                else
                    c = su ? u : static_cast<char32_t>(std::towlower(w));
            }
            if (c == x.c || (set == insieme::un_byte && c > 0xFF)) {
                r += l.pezzo(i, i + x.lunga);
            } else if (set == insieme::un_byte) {
                r += static_cast<char>(c);
            } else {
                char q[4];
                r.append(q, utf::metti(q, c));
            }
        }
        if (r != l.pezzo(da, fino)) {
            togli(da, fino);
            metti(r);
        }
        l.vai(da + r.size());
    }

    // The action once; false where it cannot be done (the bell).
    bool una(azione a, unsigned i, unsigned quante, bool acc, mappa& m, mappa ins,
        std::string_view testo)
    {
        using enum azione;
        const std::size_t c = l.cursore();
        const std::size_t n = l.lunga();
        const movimenti mv(l);
        // vi's x and X keep what they delete, for p.
        const bool vi = m == mappa::vi_comando;
        switch (a) {
        case fine:
        case canc:
            return c < n
                && (vi ? uccidi_se(c, l.dopo(c), verso::avanti, acc) : togli_se(c, l.dopo(c)));
        case indietro:
            return c > 0
                && (vi ? uccidi_se(l.prima(c), c, verso::indietro, acc) : togli_se(l.prima(c), c));
        case parola:
            return uccidi_se(mv.bianchi_prima(c), c, verso::indietro, acc);
        case canc_prima:
            return uccidi_se(mv.prima_parola(c), c, verso::indietro, acc);
        case canc_dopo:
            return uccidi_se(c, mv.dopo_parola(c), verso::avanti, acc);
        case taglia_fine:
            return uccidi_se(c, n, verso::avanti, acc);
        case taglia_riga:
            return uccidi_se(0, n, verso::avanti, acc);
        case taglia_inizio:
            return uccidi_se(0, c, verso::indietro, acc);
        case inserisci:
        case cifra:
            scrivi(testo);
            return true;
        case incolla:
            if (taglio.empty())
                return false;
            metti(taglio);
            return true;
        case incolla_dopo:
        case incolla_prima:
            if (taglio.empty())
                return false;
            if (c < n && (a == incolla_dopo || i > 0))
                l.vai(l.dopo(c));
            metti(taglio);
            l.vai(l.prima(l.cursore()));
            return true;
        case maiuscole:
        case minuscole:
        case capitale:
            if (mv.dopo_parola(c) == linea::nulla)
                return false;
            caso(c, mv.dopo_parola(c), a);
            return true;
        case inverti:
            if (c == n)
                return false;
            caso(c, l.dopo(c), a);
            return true;
        case scambia: {
            if (c == 0 || n < 2 || (c == n && l.prima(c) == 0))
                return false;
            const std::size_t b = c == n ? l.prima(c) : c;
            const std::size_t a0 = l.prima(b);
            const std::string due = l.pezzo(b, l.dopo(b)) + l.pezzo(a0, b);
            togli(a0, l.dopo(b));
            metti(due);
            return true;
        }
        case sovrascrivi:
            scr = scr == scrittura::inserisce ? scrittura::sovrascrive : scrittura::inserisce;
            return true;
        case sostituisci: {
            std::size_t fino = c;
            for (unsigned k = 0; k < quante && fino < n; ++k)
                fino = l.dopo(fino);
            uccidi(c, fino, verso::avanti, false);
            m = ins;
            return true;
        }
        case cambia_fine:
        case sostituisci_riga:
            uccidi(a == cambia_fine ? c : 0, n, verso::avanti, false);
            m = ins;
            return true;
        case rimpiazza_modo:
            scr = scrittura::sovrascrive;
            m = ins;
            return true;
        case annulla:
            return st.annulla(l);
        case annulla_riga:
            if (!st.annulla(l))
                return false;
            while (st.annulla(l)) { }
            return true;
        case comando:
            if (m == mappa::vi_comando)
                return false;
            m = mappa::vi_comando;
            scr = scrittura::inserisce;
            if (c > 0)
                l.vai(l.prima(c));
            return true;
        case vi_a:
            if (c < n)
                l.vai(l.dopo(c));
            m = ins;
            return true;
        case vi_A:
        case vi_I:
            l.vai(a == vi_A ? n : mv.primo_non_bianco());
            m = ins;
            return true;
        case vi_i:
            m = ins;
            return true;
        case copia_fine:
            taglio = l.pezzo(c, n);
            return true;
        default:
            return false;
        }
    }
};

} // namespace tasto

#endif
