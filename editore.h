// The line editor: a key, through the table, to an action on the line. A
// count (Alt-digits, vi's digits) repeats the action at one place; vi's
// operators take the range of the move after them; a key that the table
// lacks rings the bell and changes nothing. Enter submits whatever is
// pending. Plain code.
#ifndef CONTIENE_EDITORE_H
#define CONTIENE_EDITORE_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "legami.h"
#include "linea.h"
#include "modifica.h"
#include "registro.h"
#include "tasto.h"

namespace tasto {

enum class esito : std::uint8_t {
    niente, // the line may have changed: redraw (once per read, not per key)
    campanello, // ring the bell; the line is as it was
    invio, // the line is done: Enter (CR; LF too) in every mode and state
    fine, // the end of the input (Ctrl-D on an empty line)
    pulisci, // clear the screen, draw the question and the line again (Ctrl-L)
    interrompi, // Ctrl-C: the terminal raises SIGINT
    sospendi, // Ctrl-Z: the terminal stops the program, draws again at fg
    esci, // Ctrl-\: SIGQUIT
};

class editore {
public:
    editore(legami tavola, insieme s)
        : t(std::move(tavola))
        , f(s)
        , m(t.partenza())
    {
    }

    esito premi(const battuta& b)
    {
        // A paste is text, its ESCs and controls too; a line's end in it
        // is Enter. In vi's insert, `.` repeats it with what was typed.
        if (b.n == nome::incollato) {
            const battuta k {nome::carattere, 0, 0, b.c, b.byte};
            if (b.c == '\r' || b.c == '\n')
                return uno(k);
            if (m != mappa::vi_comando)
                registra(k, azione::inserisci);
            azzera();
            return dopo_chiave(azione::inserisci, b.byte);
        }
        // vi: Esc and a key typed at once come as Alt and the key (Esc
        // Left as rxvt's Alt-Left), which no keymap of vi binds but a
        // user's file.
        if (m == mappa::emacs || (b.mod & modificatore::alt) == 0 || !b.byte.starts_with('\x1b')
            || t.legata(m, di(b)) != azione::nessuna)
            return uno(b);
        battuta resto = b;
        resto.mod &= static_cast<std::uint8_t>(~modificatore::alt);
        resto.byte.erase(0, 1);
        const esito e = uno(battuta {nome::carattere, 0, 0, 0x1B, "\x1b"});
        const esito e2 = uno(resto);
        return e2 == esito::niente ? e : e2;
    }

    // After Ctrl-V, the next key goes in as its bytes.
    bool letterale() const { return att == attesa::letterale; }

    std::string_view davanti() const { return f.l.davanti(); }
    std::string_view dietro() const { return f.l.dietro(); }
    // The first byte changed since disegnato(), linea::nulla where none is
    // (the cursor may still have moved).
    std::size_t cambiato() const { return f.l.cambiato(); }
    void disegnato() { f.l.disegnato(); }
    mappa modo() const { return m; }

    std::string prendi()
    {
        m = t.partenza();
        azzera();
        f.nuova();
        reg.s = registro::stato::fermo;
        return f.l.prendi();
    }

private:
    enum class attesa : std::uint8_t { niente, letterale, carattere };

    bool fermo() const { return att == attesa::niente && op == azione::nessuna && n == 0; }
    void azzera()
    {
        att = attesa::niente;
        op = per_car = azione::nessuna;
        n = n_op = 0;
    }
    mappa inserisce() const
    {
        return t.partenza() == mappa::emacs ? mappa::emacs : mappa::vi_inserisci;
    }

    esito uno(const battuta& b)
    {
        registra(b, t.legata(m, di(b)));
        esito e = tratta(b);
        if (ripetere) {
            ripetere = false;
            e = ripeti_ultima();
        }
        if (reg.s == registro::stato::registra && (e == esito::invio || e == esito::fine))
            reg.s = registro::stato::fermo;
        if (reg.s == registro::stato::registra && m == mappa::vi_comando && fermo())
            reg.chiudi(f.cambi);
        return e;
    }

    esito tratta(const battuta& b)
    {
        const esito e = batti(b, t.legata(m, di(b)));
        if (m == mappa::vi_comando && fermo())
            f.tieni();
        return e;
    }

    esito batti(const battuta& b, azione a)
    {
        if (att == attesa::letterale)
            return dopo_letterale(b);
        if (b.n == nome::carattere && (b.c == '\r' || b.c == '\n')) {
            azzera();
            return esito::invio;
        }
        if (di(a).g == genere::fisso) {
            azzera();
            return a == azione::interrompi ? esito::interrompi
                : a == azione::sospendi    ? esito::sospendi
                                           : esito::esci;
        }
        const bool esc = b.n == nome::carattere && b.c == 0x1B && b.mod == 0;
        if (att == attesa::carattere)
            return dopo_attesa(b, a, esc);
        if (esc && (op != azione::nessuna || n != 0)) {
            azzera();
            return esito::niente;
        }
        if (a == azione::argomento || (n != 0 && (a == azione::zero || a == azione::cifra)))
            n = std::min<unsigned>(n * 10 + static_cast<unsigned>(b.c - '0'), massimo);
        else if (a == azione::universale)
            n = std::min<unsigned>(std::max(n, 1U) * 4, massimo);
        else
            return dopo_chiave(a, b.byte);
        return esito::niente;
    }

    // After f, F, t, T and r: a character, or Ctrl-V and one.
    esito dopo_attesa(const battuta& b, azione a, bool esc)
    {
        if (a == azione::letterale || t.legata(inserisce(), di(b)) == azione::letterale) {
            att = attesa::letterale;
            return esito::niente;
        }
        const azione x = per_car;
        att = attesa::niente;
        if (!esc && b.n == nome::carattere && b.mod == 0 && !b.byte.empty())
            return con_carattere(x, b.byte);
        azzera();
        return esc ? esito::niente : esito::campanello;
    }

    esito dopo_chiave(azione a, std::string_view testo)
    {
        using enum azione;
        const genere g = di(a).g;
        const bool moto = g == genere::moto || g == genere::moto_incluso;
        if (a == nessuna || (op != nessuna && a != op && !moto)) {
            azzera();
            return esito::campanello;
        }
        if (op != nessuna && a == op)
            return opera(0, f.l.lunga(), f.l.cursore());
        if (a == vi_f || a == vi_F || a == vi_t || a == vi_T || a == rimpiazza || a == letterale) {
            att = a == letterale ? attesa::letterale : attesa::carattere;
            per_car = a == letterale ? nessuna : a;
            return esito::niente;
        }
        if (moto)
            return muovi(a, {});
        if (a == cancella || a == cambia || a == copia) {
            op = a;
            n_op = std::exchange(n, 0);
            return esito::niente;
        }
        ripetere = a == ripeti;
        if (a == ripeti || a == pulisci || a == campanello || a == ignora || a == giro)
            return tale(a);
        const unsigned dato = std::exchange(n, 0);
        if (a == fine && f.l.lunga() == 0 && dato == 0)
            return esito::fine;
        if (m == mappa::vi_comando
            || (m == mappa::emacs && (a != inserisci || f.ultima != inserisci)))
            gruppo();
        return f.fai(a, dato, m, inserisce(), testo) ? esito::niente : esito::campanello;
    }

    // What asks only the terminal, or nothing.
    esito tale(azione a)
    {
        const azione prec = std::exchange(f.ultima, a);
        if (a == azione::giro)
            return prec == azione::incolla || prec == azione::giro ? esito::niente
                                                                   : esito::campanello;
        return a == azione::pulisci   ? esito::pulisci
            : a == azione::campanello ? esito::campanello
                                      : esito::niente;
    }

    esito dopo_letterale(const battuta& b)
    {
        att = attesa::niente;
        const azione x = std::exchange(per_car, azione::nessuna);
        const std::optional<chiave> k = chiave_di(b.byte, f.set);
        if (b.byte.empty() || b.byte.find('\n') != std::string::npos
            || (x != azione::nessuna && (!k || k->mod != 0))) {
            azzera();
            return esito::campanello;
        }
        return x != azione::nessuna ? con_carattere(x, b.byte)
                                    : dopo_chiave(azione::inserisci, b.byte);
    }

    esito con_carattere(azione x, std::string_view s)
    {
        per_car = azione::nessuna;
        if (x == azione::rimpiazza) {
            gruppo();
            return f.rimpiazza(s, std::max(std::exchange(n, 0), 1U)) ? esito::niente
                                                                     : esito::campanello;
        }
        f.cercato = {x, std::string(s)};
        return muovi(x, s);
    }

    // A move, or the range of one for the operator pending.
    esito muovi(azione a, std::string_view s)
    {
        const auto volte = static_cast<unsigned>(
            std::min<unsigned long long>(1ULL * std::max(n_op, 1U) * std::max(n, 1U), massimo));
        n = n_op = 0;
        f.spezza();
        const std::size_t c = f.l.cursore();
        const movimenti::meta p = movimenti(f.l).dove(a, s, volte, m, op, f.cercato);
        f.ultima = a;
        if (p.pos == linea::nulla || op == azione::nessuna) {
            op = azione::nessuna;
            if (p.pos == linea::nulla)
                return esito::campanello;
            f.l.vai(p.pos);
            return esito::niente;
        }
        std::size_t fino = std::max(c, p.pos);
        if (p.g == genere::moto_incluso && p.pos >= c && fino < f.l.lunga())
            fino = f.l.dopo(fino);
        return opera(std::min(c, p.pos), fino);
    }

    // d, c or y over [da, fino); y leaves the cursor at dove (yy where it
    // was, else at the range's start).
    esito opera(std::size_t da, std::size_t fino, std::size_t dove = linea::nulla)
    {
        const azione o = op;
        azzera();
        gruppo();
        if (o == azione::copia) {
            f.taglio = f.l.pezzo(da, fino);
            f.l.vai(dove == linea::nulla ? da : dove);
            return esito::niente;
        }
        f.uccidi(da, fino, modifica::verso::avanti, modifica::raccolta::sola);
        if (o == azione::cambia)
            m = inserisce();
        return esito::niente;
    }

    void registra(const battuta& b, azione a)
    {
        if (reg.s == registro::stato::fermo && m == mappa::vi_comando && att == attesa::niente
            && op == azione::nessuna && di(a).g == genere::modifica)
            reg.inizia(n, f.cambi);
        else if (reg.s != registro::stato::registra)
            return;
        const bool testo = m != mappa::vi_comando && a == azione::inserisci
            && b.n == nome::carattere && b.mod == 0 && !b.byte.empty();
        reg.aggiungi(b, testo ? registro::tipo::testo : registro::tipo::tasto);
    }

    // A group of undo's for each command, and one for what `.` does.
    void gruppo()
    {
        if (reg.s != registro::stato::riproduce)
            f.st.nuovo();
    }

    esito ripeti_ultima()
    {
        if (reg.ultimo().empty()) {
            n = 0;
            return esito::campanello;
        }
        n = n != 0 ? n : reg.conto();
        std::size_t per = 0;
        for (const battuta& k : reg.ultimo())
            per += k.byte.size();
        if (!f.ci_sta(per, n)) {
            n = 0;
            return esito::campanello;
        }
        f.st.nuovo();
        reg.s = registro::stato::riproduce;
        for (const battuta& k : reg.ultimo())
            tratta(k);
        reg.s = registro::stato::fermo;
        return esito::niente;
    }

    static constexpr unsigned massimo = 1000000;

    legami t;
    modifica f;
    mappa m;
    attesa att = attesa::niente;
    azione op = azione::nessuna;
    azione per_car = azione::nessuna;
    unsigned n = 0;
    unsigned n_op = 0;

    registro reg;
    bool ripetere = false;
};

} // namespace tasto

#endif
