// A Linux terminal, when standard input and output are both one: the
// program edits the line itself.
//
// In its canonical mode the terminal keeps no more than 4,095 bytes of a
// line and edits nothing but Backspace, the arrows' sequences going into
// the text. So the terminal is put in the editor's mode before the first
// question is written, and held so until the end, between the lines too:
// keys sent the moment a question shows must not meet the canonical mode,
// which would drop what a line holds past its room and turn an end-of-file
// key into a NUL. The lines typed before the program started wait in the
// terminal's own mode and are taken as it hands them over.
//
// The keys are read as they come, decoded (decodifica.h), each handed to
// the editor (editore.h, with the user's files read by legami_linux.h),
// whose answer says what the terminal does; the
// line is drawn once a read (schermo.h). The signals and the one way back
// to the terminal's own mode are in segnali.h.
#ifndef CONTIENE_TERMINALE_H
#define CONTIENE_TERMINALE_H

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "decodifica.h"
#include "editore.h"
#include "ingresso_linux.h"
#include "legami_linux.h"
#include "schermo.h"
#include "segnali.h"

namespace tasto {

class terminale final : public fonte {
public:
    // Lines end at LF alone: a CR that Ctrl-V put in belongs to the line.
    terminale()
        : fonte({a_capo::lf, porzione})
    {
    }
    terminale(const terminale&) = delete;
    terminale& operator=(const terminale&) = delete;
    terminale(terminale&&) = delete;
    terminale& operator=(terminale&&) = delete;
    ~terminale() override
    {
        rimetti();
        segnali.voluto = 0;
    }

    // Before the first question is written, the terminal is taken.
    void domanda(std::string_view q) override
    {
        if (stadio == fase::nuova)
            prepara();
        if (vista)
            vista->domanda(q);
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (stadio == fase::nuova)
            prepara();
        if (dato == riga.size()) {
            switch (stadio) {
            case fase::chiusa:
                if (errore == 0)
                    return 0;
                errno = errore;
                return -1;
            case fase::presa:
                if (!prossima())
                    return -1;
                break;
            case fase::finita:
                return 0;
            default:
                return standard.leggi(dove, quanti);
            }
        }
        const std::size_t k = std::min(quanti, riga.size() - dato);
        std::memcpy(dove, riga.data() + dato, k);
        dato += k;
        return static_cast<std::ptrdiff_t>(k);
    }

private:
    // nuova, then standard for good, or chiusa (the input ended among the
    // lines typed before), or presa and at the end finita.
    enum class fase : std::uint8_t { nuova, standard, chiusa, presa, finita };

    void prepara()
    {
        stadio = fase::standard;
        if (tcgetattr(0, &segnali.prima) != 0)
            return;
        const insieme s = locale();
        anticipa();
        if (stadio == fase::chiusa)
            return;
        termios t = segnali.prima;
        t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
        t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        crudo = t;
        segnali.crudo = t;
        sempre.emplace();
        segnali.voluto = 1;
        prendi();
        termios visto {};
        if (segnali.messo != 0 && (tcgetattr(0, &visto) != 0 || (visto.c_lflag & ICANON) != 0)) {
            rimetti();
            segnali.voluto = 0;
            sempre.reset();
            return;
        }
        ed.emplace(leggi_legami(s), s);
        const char* term = std::getenv("TERM");
        dec.emplace(s,
            term != nullptr && std::string_view(term).starts_with("vt52") ? famiglia::vt52
                                                                          : famiglia::ecma);
        vista.emplace(s, guida_di(term));
        vista->larghezza(larghezza());
        const tcflag_t o = segnali.prima.c_oflag;
        if ((o & OPOST) != 0 && (o & ONLCR) != 0)
            vista->nuova_riga("\n");
        stadio = fase::presa;
    }

    // The keys are read and drawn by the locale's set; the C locale knows
    // no letter past ASCII, so there they are UTF-8, drawn by C.UTF-8's.
    static insieme locale()
    {
        const char* l = std::setlocale(LC_CTYPE, "");
        const char* set = nl_langinfo(CODESET);
        if (l == nullptr || std::strcmp(set, "ANSI_X3.4-1968") == 0) {
            (void)std::setlocale(LC_CTYPE, "C.UTF-8");
            return insieme::utf8;
        }
        return std::strcmp(set, "UTF-8") == 0 || MB_CUR_MAX > 1 ? insieme::utf8 : insieme::un_byte;
    }

    // The lines typed before the program started, complete ones as the
    // terminal in its own mode hands them over; an end of input there ends
    // it, as without the editor.
    void anticipa()
    {
        char b[4096];
        for (;;) {
            pollfd p {0, POLLIN, 0};
            const int r = poll(&p, 1, 0);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                return;
            const ssize_t k = ::read(0, b, sizeof b);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0) {
                stadio = fase::chiusa;
                errore = k < 0 ? errno : 0;
                return;
            }
            riga.append(b, static_cast<std::size_t>(k));
        }
    }

    static std::size_t larghezza()
    {
        winsize w {};
        return ioctl(1, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 ? w.ws_col : 80;
    }

    testo ora() const { return {ed->davanti(), ed->dietro()}; }

    // Who makes Ctrl-C, Ctrl-Z, Ctrl-\ and Ctrl-S signals and a pause: the
    // editor while it waits for keys, so that one after a Ctrl-V in the
    // same read is still its bytes; the terminal while the line is searched.
    enum class controlli : std::uint8_t { editore, terminale };

    void affida(controlli c)
    {
        termios q = crudo;
        if (c == controlli::editore) {
            q.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
            q.c_lflag &= ~static_cast<tcflag_t>(ISIG);
        }
        segnali.crudo = q;
        if (segnali.messo != 0)
            (void)imposta(q);
    }

    // The next line and its LF into riga; false at the end of the input,
    // with riga empty, or on a failed read.
    bool prossima()
    {
        riga.clear();
        dato = 0;
        const trattenuti t;
        affida(controlli::editore);
        const bool r = battute_di(t);
        affida(controlli::terminale);
        return r;
    }

    bool battute_di(const trattenuti& t)
    {
        for (;;) {
            while (fatte < battute.size()) {
                switch (ed->premi(battute[fatte++])) {
                case esito::niente:
                    break;
                case esito::campanello:
                    vista->campanello();
                    break;
                case esito::invio:
                    consegna();
                    return true;
                case esito::fine:
                    stadio = fase::finita;
                    return true;
                case esito::pulisci:
                    pulire = true;
                    break;
                case esito::interrompi:
                    alza(SIGINT);
                    break;
                case esito::sospendi:
                    alza(SIGTSTP);
                    break;
                case esito::esci:
                    alza(SIGQUIT);
                    break;
                }
            }
            battute.clear();
            fatte = 0;
            if (finito)
                return chiusura();
            mostra();
            if (!attendi(t)) {
                if (errore != 0)
                    return chiusura();
                // The keys held, given back before the end.
                finito = true;
                dec->scaduta(battute);
            }
        }
    }

    // The input ended in a line: what it holds is the last line.
    bool chiusura()
    {
        if (errore != 0) {
            errno = errore;
            return false;
        }
        stadio = fase::finita;
        if (!ed->davanti().empty() || !ed->dietro().empty())
            consegna();
        return true;
    }

    // The line done, the keys of its read drawn: the cursor below it, and
    // its bytes with an LF in riga.
    void consegna()
    {
        mostra();
        vista->a_capo(ora());
        riga = ed->prendi();
        riga += '\n';
        scrivi();
    }

    // The line as it is now, on the screen.
    void mostra()
    {
        const testo t = ora();
        if (pulire)
            vista->pulisci(t, t.a.size());
        else
            vista->disegna(t, ed->cambiato(), t.a.size());
        pulire = false;
        ed->disegnato();
        scrivi();
    }

    // A key that the terminal would have made a signal: the line as it is
    // drawn, then the signal to the foreground's jobs, as the terminal sends
    // it, whose handler puts the terminal back.
    void alza(int s)
    {
        mostra();
        (void)kill(0, s);
    }

    static std::int64_t adesso()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // Until keys come, the redraws that signals ask for done meanwhile.
    // False at the end of the input, or on a failed read (errore).
    bool attendi(const trattenuti& t)
    {
        for (;;) {
            giunti();
            const int ms = dec->attesa(adesso());
            if (ms == 0) {
                dec->scaduta(battute);
                if (!battute.empty())
                    return true;
                continue;
            }
            pollfd p {0, POLLIN, 0};
            const timespec q {ms / 1000, (ms % 1000) * 1000000L};
            const int r = ppoll(&p, 1, ms > 0 ? &q : nullptr, t.aperto());
            if (r < 0 && errno != EINTR) {
                errore = errno;
                return false;
            }
            if (r > 0) {
                const int k = tasti();
                if (k != 0)
                    return k > 0;
            }
        }
    }

    // What has come, decoded: 1 where keys came of it, 0 where none did
    // (a sequence's start, a report, a read broken by a signal), -1 at the
    // end of the input or on a failed read (errore).
    int tasti()
    {
        char b[4096];
        const ssize_t k = ::read(0, b, sizeof b);
        if (k > 0) {
            dec->dai({b, static_cast<std::size_t>(k)}, battute);
            // The wait for what is held runs from now.
            (void)dec->attesa(adesso());
            return battute.empty() ? 0 : 1;
        }
        if (k < 0 && (errno == EINTR || errno == EAGAIN))
            return 0;
        errore = k < 0 ? errno : 0;
        return -1;
    }

    // The redraws that the handlers asked for: after a resize, or after fg.
    void giunti()
    {
        if (segnali.ridimensionata != 0) {
            segnali.ridimensionata = 0;
            segnali.ridisegna = 0;
            const testo t = ora();
            vista->nuova_larghezza(t, t.a.size(), larghezza());
        }
        if (segnali.ridisegna != 0) {
            segnali.ridisegna = 0;
            const testo t = ora();
            vista->larghezza(larghezza());
            vista->ripresa(t, t.a.size());
        }
        scrivi();
    }

    // A failed write to the screen loses no key: the program's own output
    // reports it.
    void scrivi()
    {
        std::string& s = vista->uscita();
        std::size_t i = 0;
        while (i < s.size()) {
            const ssize_t k = ::write(1, s.data() + i, s.size() - i);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0)
                break;
            i += static_cast<std::size_t>(k);
        }
        s.clear();
    }

    ingresso_standard standard;
    std::optional<gestori> sempre;
    std::optional<editore> ed;
    std::optional<decodifica> dec;
    std::optional<schermo> vista;
    std::vector<battuta> battute;
    std::size_t fatte = 0;
    termios crudo {};
    bool pulire = false;
    bool finito = false;
    std::string riga;
    std::size_t dato = 0;
    int errore = 0;
    fase stadio = fase::nuova;
};

} // namespace tasto

#endif
