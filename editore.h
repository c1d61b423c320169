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
#include <vector>

#include "legami.h"
#include "linea.h"
#include "modifica.h"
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
        , m(t.inizio())
    {
    }

    esito premi(const battuta& b)
    {
        // vi: Esc and a key typed at once come as Alt and the key.
        if (m != mappa::emacs && (b.mod & modificatore::alt) != 0 && b.byte.starts_with('\x1b')
            && t.cerca(m, di(b)) == azione::nessuna) {
            battuta resto = b;
            resto.mod &= static_cast<std::uint8_t>(~modificatore::alt);
            resto.byte.erase(0, 1);
            const esito e = premi(battuta {nome::carattere, 0, 0, 0x1B, "\x1b"});
            const esito e2 = premi(resto);
            return e2 == esito::niente ? e : e2;
        }
        registra(b, t.cerca(m, di(b)));
        const esito e = passo(b);
        if (registrando && m == mappa::vi_comando && fermo())
            chiudi();
        if (e == esito::invio || e == esito::fine)
            registrando = false;
        return e;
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
        m = t.inizio();
        azzera();
        f.nuova();
        registrando = false;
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
        return t.inizio() == mappa::emacs ? mappa::emacs : mappa::vi_inserisci;
    }

    esito passo(const battuta& b)
    {
        const esito e = batti(b, t.cerca(m, di(b)));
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
        if (att == attesa::carattere) {
            if (a == azione::letterale || t.cerca(inserisce(), di(b)) == azione::letterale) {
                att = attesa::letterale;
                return esito::niente;
            }
            const azione x = per_car;
            att = attesa::niente;
            per_car = azione::nessuna;
            if (!esc && b.n == nome::carattere && b.mod == 0 && !b.byte.empty())
                return con_carattere(x, b.byte);
            azzera();
            return esc ? esito::niente : esito::campanello;
        }
        if (esc && (op != azione::nessuna || n != 0)) {
            azzera();
            return esito::niente;
        }
        if (a == azione::argomento || (n != 0 && (a == azione::zero || a == azione::cifra))) {
            n = std::min<unsigned>(n * 10 + static_cast<unsigned>(b.c - '0'), massimo);
            return esito::niente;
        }
        if (a == azione::universale) {
            n = std::min<unsigned>(std::max(n, 1U) * 4, massimo);
            return esito::niente;
        }
        return dopo_chiave(a, b.byte);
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
            return opera(0, f.l.lunga());
        if (a == vi_f || a == vi_F || a == vi_t || a == vi_T || a == rimpiazza) {
            att = attesa::carattere;
            per_car = a;
            return esito::niente;
        }
        if (moto)
            return muovi(a, {});
        if (a == cancella || a == cambia || a == copia) {
            op = a;
            n_op = n;
            n = 0;
            return esito::niente;
        }
        if (a == letterale) {
            att = attesa::letterale;
            return esito::niente;
        }
        if (a == ripeti)
            return ripeti_ultima();
        const unsigned dato = n;
        n = 0;
        switch (a) {
        case pulisci:
            return esito::pulisci;
        case campanello:
            return esito::campanello;
        case ignora:
            return esito::niente;
        case fine:
            if (f.l.lunga() == 0 && dato == 0)
                return esito::fine;
            break;
        case giro:
            return f.ultima == incolla || f.ultima == giro ? esito::niente : esito::campanello;
        default:
            break;
        }
        if (m != mappa::vi_inserisci
            && (m == mappa::vi_comando || a != inserisci || f.ultima != inserisci))
            gruppo();
        return f.fai(a, dato, m, inserisce(), testo) ? esito::niente : esito::campanello;
    }

    esito dopo_letterale(const battuta& b)
    {
        att = attesa::niente;
        const azione x = per_car;
        per_car = azione::nessuna;
        const std::optional<chiave> k = chiave_di(b.byte, f.set);
        if (b.byte.empty() || b.byte.find('\n') != std::string::npos
            || (x != azione::nessuna && (!k || k->mod != 0))) {
            azzera();
            return esito::campanello;
        }
        if (x != azione::nessuna)
            return con_carattere(x, b.byte);
        return dopo_chiave(azione::inserisci, b.byte);
    }

    esito con_carattere(azione x, std::string_view s)
    {
        if (x == azione::rimpiazza) {
            const unsigned dato = n;
            n = 0;
            gruppo();
            return f.rimpiazza(s, std::max(dato, 1U)) ? esito::niente : esito::campanello;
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
        const std::size_t c = f.l.cursore();
        const modifica::meta p = f.dove(a, s, volte, m, op);
        if (p.pos == linea::nulla) {
            op = azione::nessuna;
            return esito::campanello;
        }
        f.ultima = a;
        if (op == azione::nessuna) {
            f.l.vai(p.pos);
            return esito::niente;
        }
        std::size_t fino = std::max(c, p.pos);
        if (p.g == genere::moto_incluso && p.pos >= c && fino < f.l.lunga())
            fino = f.l.dopo(fino);
        return opera(std::min(c, p.pos), fino);
    }

    esito opera(std::size_t da, std::size_t fino)
    {
        const azione o = op;
        azzera();
        gruppo();
        if (o == azione::copia) {
            f.taglio = f.l.pezzo(da, fino);
            f.l.vai(da);
            return esito::niente;
        }
        f.uccidi(da, fino, modifica::verso::avanti, false);
        if (o == azione::cambia)
            m = inserisce();
        return esito::niente;
    }

    // vi's `.`: the keys of the last change again, the count given in
    // place of its own.
    void registra(const battuta& b, azione a)
    {
        if (riproduce)
            return;
        if (!registrando) {
            if (m != mappa::vi_comando || att != attesa::niente || op != azione::nessuna
                || di(a).g != genere::modifica)
                return;
            registrando = true;
            in_testo = false;
            reg.clear();
            n_reg = n;
            cambi = f.cambi;
        }
        // What is typed in the insert that the change began is kept as one
        // key of all its bytes, which puts them in at once.
        const bool semplice = m != mappa::vi_comando && a == azione::inserisci
            && b.n == nome::carattere && b.mod == 0 && !b.byte.empty();
        if (in_testo && semplice) {
            reg.back().byte += b.byte;
            return;
        }
        reg.push_back(b);
        in_testo = semplice;
    }

    void chiudi()
    {
        registrando = false;
        if (f.cambi != cambi) {
            ult = std::move(reg);
            n_ult = n_reg;
        }
    }

    // A group of undo's for each command, and one for what `.` does.
    void gruppo()
    {
        if (!riproduce)
            f.st.nuovo();
    }

    esito ripeti_ultima()
    {
        if (ult.empty() || riproduce) {
            n = 0;
            return esito::campanello;
        }
        f.st.nuovo();
        n = n != 0 ? n : n_ult;
        riproduce = true;
        for (const battuta& k : ult)
            passo(k);
        riproduce = false;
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

    std::vector<battuta> reg;
    std::vector<battuta> ult;
    unsigned n_reg = 0;
    unsigned n_ult = 0;
    unsigned cambi = 0;
    bool registrando = false;
    bool riproduce = false;
    bool in_testo = false;
};

} // namespace tasto

#endif
