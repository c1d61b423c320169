// The actions on the line: each change through metti and togli, so that
// undo sees it; the one kill buffer; where a move goes. The editor
// (editore.h) chooses the action and the count. Plain code.
#ifndef CONTIENE_MODIFICA_H
#define CONTIENE_MODIFICA_H

#include <algorithm>
#include <cctype>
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

// The character c in capitals or in lower case, by the locale: a wide
// character's where the set is UTF-8, a byte's where it is one byte a
// character (c the byte).
inline char32_t caso_di(char32_t c, bool alto, insieme set)
{
    if (set == insieme::un_byte) {
        const int b = static_cast<int>(c);
        return static_cast<char32_t>(alto ? std::toupper(b) : std::tolower(b)) & 0xFF;
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const auto w = static_cast<std::wint_t>(c);
    return static_cast<char32_t>(alto ? std::towupper(w) : std::towlower(w));
}

// [da, fino) of l in the case that a gives: capitals, lower case, the word
// capitalised, or each character's case changed.
inline std::string in_caso(const linea& l, std::size_t da, std::size_t fino, azione a, insieme set)
{
    std::string r;
    bool primo = true;
    for (std::size_t i = da; i < fino; i = l.dopo(i)) {
        const utf::lettera x = l.lettera(i);
        const bool alto = a == azione::maiuscole || (a == azione::capitale && primo)
            || (a == azione::inverti && caso_di(x.c, true, set) != x.c);
        const char32_t c = caso_di(x.c, alto, set);
        primo = primo && movimenti(l).di(i) != classe::lettera;
        if (c == x.c) {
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

// What the keys typed over in a row took, so that Backspace just after
// them puts it back, a key at a time.
class sovrascritti {
public:
    struct passo {
        std::size_t messo; // the bytes the key put in
        std::string tolto; // and those it took the place of
    };

    void svuota() { passi.clear(); }

    // A key put messo bytes in at c in place of tolto.
    void aggiungi(std::size_t c, std::size_t messo, std::string tolto)
    {
        if (c != fine)
            passi.clear();
        passi.push_back({messo, std::move(tolto)});
        fine = c + messo;
    }

    // Backspace at c: the last key's, where c is just after it.
    std::optional<passo> indietro(std::size_t c)
    {
        if (passi.empty() || c != fine)
            return std::nullopt;
        passo p = std::move(passi.back());
        passi.pop_back();
        fine = c - p.messo;
        return p;
    }

private:
    std::vector<passo> passi;
    std::size_t fine = 0; // the cursor after the last
};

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

    // The most bytes that one command may put in, a count times a kill
    // buffer or an insert: past it the bell, and the line as it was.
    static constexpr std::size_t tetto = std::size_t {1} << 26;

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
        if (a != inserisci && a != cifra && a != indietro) {
            sotto.svuota();
            if (a != comando)
                spezza();
        }
        const std::size_t per = a == inserisci || a == cifra          ? testo.size()
            : a == incolla || a == incolla_dopo || a == incolla_prima ? taglio.size()
                                                                      : 0;
        if (di(a).n == conta::ripete && per > 0 && !ci_sta(per, quante))
            return false;
        unsigned i = 0;
        while (i < (di(a).n == conta::ripete ? quante : 1)
            && una(a, i, quante, segue || i > 0 ? raccolta::unita : raccolta::sola, m, ins, testo))
            ++i;
        raccogli();
        return i > 0;
    }

    // A move or another change in an insert: its text no longer repeats.
    void spezza() { inserito = linea::nulla; }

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
        inserito = linea::nulla;
        sotto.svuota();
    }

    // Whether volte times per bytes more fit under tetto.
    bool ci_sta(std::size_t per, unsigned volte) const
    {
        return per <= (tetto - std::min(tetto, l.lunga())) / std::max(volte, 1U);
    }

private:
    // The bytes of the character that s begins with, as the line reads it.
    static std::size_t lunga(std::string_view s)
    {
        const auto* u = reinterpret_cast<const unsigned char*>(s.data());
        return utf::prendi(u, s.size(), false, [](unsigned char) { return char32_t {0}; }).lunga;
    }

    // What a key typed puts in at the cursor; overwriting, in place of as
    // many characters, which Backspace then puts back.
    void scrivi(std::string_view s)
    {
        if (scr == scrittura::inserisce) {
            metti(s);
            return;
        }
        const std::size_t c = l.cursore();
        std::size_t fino = c;
        for (std::size_t i = 0; i < s.size() && fino < l.lunga(); fino = l.dopo(fino))
            i += set == insieme::un_byte ? 1 : lunga(s.substr(i));
        std::string via = togli(c, fino);
        metti(s);
        sotto.aggiungi(c, s.size(), std::move(via));
    }

    // Backspace just after what was typed over: what it overwrote again.
    bool ripristina()
    {
        const std::size_t c = l.cursore();
        const std::optional<sovrascritti::passo> p
            = scr == scrittura::sovrascrive ? sotto.indietro(c) : std::nullopt;
        if (!p)
            return false;
        togli(c - p->messo, c);
        metti(p->tolto);
        l.vai(c - p->messo);
        return true;
    }

    // Esc from an insert: an insert begun with a count puts its text in
    // again, count - 1 times (false where that does not fit); the cursor
    // steps back onto the last character.
    bool al_comando(mappa& m)
    {
        const std::size_t c = l.cursore();
        const bool ripete = inserito != linea::nulla && c >= inserito && volte_ins > 1;
        const bool sta = !ripete || ci_sta(c - inserito, volte_ins - 1);
        if (ripete && sta) {
            const std::string s = l.pezzo(inserito, c);
            for (unsigned k = 1; k < volte_ins; ++k)
                scrivi(s);
        }
        inserito = linea::nulla;
        sotto.svuota();
        m = mappa::vi_comando;
        scr = scrittura::inserisce;
        l.vai(l.cursore() > 0 ? l.prima(l.cursore()) : 0);
        return sta;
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
        const std::optional<movimenti::tratto> p = movimenti(l).portata(a, m);
        if (!p)
            return std::nullopt;
        if (a == indietro && ripristina())
            return true;
        if (p->da == linea::nulla || p->fino == linea::nulla)
            return false;
        if (m == mappa::vi_comando || (a != fine && a != canc && a != indietro))
            uccidi(p->da, p->fino, p->da < l.cursore() ? verso::indietro : verso::avanti, acc);
        else
            togli(p->da, p->fino);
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
            return m != mappa::vi_comando && al_comando(m);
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
        // i, a, A, I and R repeat their text at Esc.
        const bool ripete = a == vi_i || a == vi_a || a == vi_A || a == vi_I || a == rimpiazza_modo;
        inserito = ripete && ins == mappa::vi_inserisci ? l.cursore() : linea::nulla;
        volte_ins = quante;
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
            scrivi(testo);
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
            return scambia_(i);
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

    // vi's insert that repeats at Esc: where it began (nulla: none), and
    // how many times.
    std::size_t inserito = linea::nulla;
    unsigned volte_ins = 1;
    sovrascritti sotto;

    // Ctrl-T: the character before the cursor and the one under it, or the
    // two before at the line's end; under a count the character goes on
    // forward, as far as the end (the i-th time).
    bool scambia_(unsigned i)
    {
        const std::size_t c = l.cursore();
        const std::size_t b = c == l.lunga() && c > 0 && i == 0 ? l.prima(c) : c;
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
