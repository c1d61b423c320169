// What a terminal sends, made keys: ECMA-48's grammar as the state table of
// DEC's parser has it (P. Williams, "A parser for DEC's ANSI-compatible video
// terminals"), over characters rather than bytes, so that a C1 control reads
// the same in one byte (a one-byte set) and in two (UTF-8). Plain code.
//
// A terminal writes each key's sequence and each reply whole; a person types
// keys. So what the grammar cannot take as the terminal's is given back as
// the keys typed, in order: a sequence that a control breaks (where DEC's
// parser would act on the control), a string whose end does not come within
// the wait or within `limite` bytes, ESC [ and a pause (Alt-[). The
// terminal's own reports give nothing. Where the grammar leaves it open:
// - ESC and an intermediate (ESC SP, ESC () is Alt and that key at once: no
//   terminal sends such a control. Nor PM and SOS: ESC ^ is Alt-^, U+009E
//   (cp1252's z with caron) a character. OSC, DCS and APC are strings.
// - ESC ESC is Esc, then what the second begins: rxvt's Alt-Left; two Escs.
// - CSI 1;m R (m 2 to 16) is xterm's F3 with modifiers, any other CSI r;c R
//   a cursor report: ask with CSI ?6n, whose reply has its '?'.
// - rxvt's CSI n $ ends at its '$': a mode report ($y) has two numbers.
// - A sequence brought by a C1 control is a key's, or a report with a
//   private marker; else it is given back, likelier another set's text
//   (cp1252's single guillemet is U+009B).
// - Between CSI 200~ and CSI 201~ (a paste; the markers give nothing) every
//   character is one of nome::incollato, an ESC among them.
// - X10's mouse report is three characters: a coordinate past 95 is a UTF-8
//   character in mode 1005, a byte without; without 1005, a column past 161
//   then a row past 95 read as one character, and the byte after is taken.
// - In a one-byte set a byte is the character that Latin-1 reads in it.
// - A VT52 (told so) sends its arrows as ESC A to ESC D, not Alt-A to Alt-D.
#ifndef CONTIENE_DECODIFICA_H
#define CONTIENE_DECODIFICA_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tasto.h"
#include "utf8.h"

namespace tasto {

// The terminals whose keys are read: ECMA-48's, and the VT52.
enum class famiglia : std::uint8_t { ecma, vt52 };

namespace lessico {

    // The classes of characters that the grammar tells apart; C1's are
    // U+0080 to U+009F, by either set.
    enum class classe : std::uint8_t { ctl, bel, esc, inter, param, fin, del, c1, testo };

    inline classe di(char32_t c)
    {
        if (c >= 0x7F)
            return c == 0x7F ? classe::del : c < 0xA0 ? classe::c1 : classe::testo;
        if (c == 0x1B || c == 0x07)
            return c == 0x1B ? classe::esc : classe::bel;
        if (c < 0x30)
            return c < 0x20 ? classe::ctl : classe::inter;
        return c < 0x40 ? classe::param : classe::fin;
    }

    // The keys of CSI n ~ (and rxvt's n $, n ^, n @).
    inline bool tilde(unsigned n, battuta& k)
    {
        static constexpr nome nomi[] = {nome::inizio, nome::inserisci, nome::canc, nome::fine,
            nome::pagina_su, nome::pagina_giu, nome::inizio, nome::fine};
        static constexpr unsigned char funzioni[]
            = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
        if (n >= 1 && n <= 8) {
            k.n = nomi[n - 1];
            return true;
        }
        const auto* f = std::find(std::begin(funzioni), std::end(funzioni), n);
        if (f == std::end(funzioni))
            return false;
        k.n = nome::funzione;
        k.numero = static_cast<std::uint8_t>(f - std::begin(funzioni) + 1);
        return true;
    }

    // A character typed, and its bytes.
    inline battuta carattere(char32_t c, std::uint8_t mod, std::string_view b)
    {
        return {nome::carattere, mod, 0, c, std::string(b)};
    }

    // A sequence's numbers, three at most, an empty one 0.
    struct numeri {
        unsigned v[3] = {};
        unsigned quanti = 0;
    };

    // False for parameters that no key has (a ':', a fourth number).
    inline bool leggi(std::string_view p, numeri& n)
    {
        n.quanti = p.empty() ? 0 : 1;
        for (const char d : p) {
            if (d == ';' && n.quanti < 3)
                ++n.quanti;
            else if (d >= '0' && d <= '9')
                n.v[n.quanti - 1]
                    = std::min(n.v[n.quanti - 1] * 10 + static_cast<unsigned>(d - '0'), 999U);
            else
                return false;
        }
        return true;
    }

    // The key of final f and numbers n, and xterm's modifier parameter
    // for it (1 for none); 0 for no key.
    inline unsigned chiave(char intro, char f, const numeri& n, battuta& k)
    {
        static constexpr std::string_view lettere = "ABCDHFPQRS";
        static constexpr nome nomi[]
            = {nome::su, nome::giu, nome::destra, nome::sinistra, nome::inizio, nome::fine};
        const std::size_t l = lettere.find(f);
        if (l != std::string_view::npos) {
            const bool xterm = n.quanti == 2 && n.v[0] <= 1; // CSI 1;5A
            const bool vecchio = n.quanti == 1 && intro == 'O'; // SS3 5A
            if (n.quanti != 0 && !xterm && !vecchio)
                return 0;
            k.n = l < 6 ? nomi[l] : nome::funzione;
            k.numero = static_cast<std::uint8_t>(l < 6 ? 0 : l - 5);
            return std::max(n.quanti == 0 ? 1U : n.v[n.quanti - 1], 1U);
        }
        if (f >= 'a' && f <= 'd' && n.quanti == 0) {
            // rxvt: CSI a is Shift-Up, SS3 a Ctrl-Up.
            k.n = nomi[f - 'a'];
            return intro == 'O' ? 5 : 2;
        }
        // CSI n ~, and rxvt's Shift, Ctrl and both: n $, n ^, n @.
        const std::size_t r = std::string_view("~$^@").find(f);
        if (r == std::string_view::npos || intro != '[' || n.quanti == 0
            || n.quanti > (r == 0 ? 2U : 1U) || !tilde(n.v[0], k))
            return 0;
        static constexpr unsigned rxvt[] = {1, 2, 5, 6};
        return r == 0 && n.quanti == 2 ? std::max(n.v[1], 1U) : rxvt[r];
    }

    // The key that a sequence's bytes after its introducer ('[' CSI, 'O'
    // SS3) name, nome::ignoto for one of none; false for a report.
    inline bool nomina(char intro, std::string_view s, battuta& k)
    {
        k.n = nome::ignoto;
        const char f = s.back();
        if (intro == '[' && s.size() == 2 && s[0] == '[') {
            // The Linux console's F1-F5.
            if (f >= 'A' && f <= 'E') {
                k.n = nome::funzione;
                k.numero = static_cast<std::uint8_t>(f - 'A' + 1);
            }
            return true;
        }
        const std::string_view p = s.substr(0, s.size() - 1);
        if (p.find_first_not_of("0123456789:;<=>?") != std::string_view::npos
            || (!p.empty() && p[0] >= 0x3C))
            return false; // intermediates, or a private marker
        numeri n;
        if (!leggi(p, n))
            return true;
        // Mouse (X10's aside), focus, device attributes and status, the
        // cursor's place, the window's; but xterm's Ctrl-F3, CSI 1;5 R.
        const bool f3 = f == 'R' && n.quanti == 2 && n.v[0] == 1 && n.v[1] >= 2 && n.v[1] <= 16;
        if (intro == '[' && !f3
            && std::string_view(n.quanti == 0 ? "MmIO" : "MmIOcnRtx").find(f)
                != std::string_view::npos)
            return false;
        const unsigned m = chiave(intro, f, n, k);
        if (m == 0 || m > 16) {
            k = battuta {};
            k.n = nome::ignoto;
            return true;
        }
        k.mod = static_cast<std::uint8_t>(m - 1);
        return true;
    }

} // namespace lessico

class decodifica {
public:
    static constexpr int breve = 100; // ms: a lone ESC, a character cut short
    static constexpr int lunga = 500; // ms: once an introducer is held
    static constexpr std::size_t limite = 4096; // bytes held at most

    explicit decodifica(insieme s, famiglia f = famiglia::ecma)
        : set(s)
        , fam(f)
    {
    }

    // Bytes as read; each key complete among them, in order, is appended to
    // out. The result is the same however the bytes are split among calls.
    void dai(std::string_view bytes, std::vector<battuta>& out)
    {
        for (const char b : bytes) {
            const std::size_t dati = out.size();
            const modo prima = m;
            pezzo += b;
            sciogli(true, out);
            if (tenuti.size() > limite)
                rendi(out);
            if (prima == modo::incolla)
                incollati(dati, out);
            // A key given ends what was held: what is held now is new.
            if (out.size() != dati || (tenuti.empty() && pezzo.empty()))
                da = -1;
        }
    }

    // Milliseconds that what is held may still wait for its rest; -1 when
    // nothing is held. The clock starts at the first call after the bytes
    // are held, and runs until they are taken, however often it is asked:
    // the terminal asks at once after dai().
    int attesa(std::int64_t ora) const
    {
        if (tenuti.empty() && pezzo.empty())
            return -1;
        if (da < 0)
            da = ora;
        const std::int64_t w = st == stato::terra || st == stato::esc ? breve : lunga;
        return static_cast<int>(std::clamp<std::int64_t>(w - (ora - da), 0, w));
    }

    // The wait ran out, or the input ended: what is held is given back as
    // the keys that were typed (ESC ] then x is Alt-] then x).
    void scaduta(std::vector<battuta>& out)
    {
        const std::size_t dati = out.size();
        sciogli(false, out);
        if (!tenuti.empty())
            rendi(out);
        if (m == modo::incolla)
            incollati(dati, out);
        da = -1;
    }

private:
    enum class stato : std::uint8_t { terra, esc, csi, console, topo, stringa, stringa_esc };
    enum class azione : std::uint8_t {
        batti, // a carattere
        esc, // hold an ESC
        bis, // ESC after ESC
        alt, // ESC, then a key: Alt and the key
        apri, // an introducer, if the letter is one
        tieni, // hold
        medio, // CSI's intermediate
        coda, // CSI's final byte
        fine, // the end of a sequence or a string
        st, // a C1 control in a string: ST ends it
        sosta, // ESC in a string
        barra, // after ESC in a string: '\' ends it
        conta, // a mouse report's character
        rendi, // none of the terminal's: given back, and the character anew
    };
    enum class modo : std::uint8_t { tasti, incolla };

    using A = azione;
    // Williams' table, as the keys need it: a row a state, terra to
    // stringa_esc in stato's order, a column a class.
    // clang-format off
    static constexpr azione tavola[7][9] = {
        // ctl       bel       esc       inter     param     fin       del       c1        testo
        {A::batti, A::batti, A::esc,   A::batti, A::batti, A::batti, A::batti, A::apri,  A::batti},
        {A::alt,   A::alt,   A::bis,   A::alt,   A::alt,   A::apri,  A::alt,   A::apri,  A::alt},
        {A::rendi, A::rendi, A::rendi, A::medio, A::tieni, A::coda,  A::rendi, A::rendi, A::rendi},
        {A::rendi, A::rendi, A::rendi, A::rendi, A::rendi, A::fine,  A::rendi, A::rendi, A::rendi},
        {A::conta, A::conta, A::conta, A::conta, A::conta, A::conta, A::conta, A::conta, A::conta},
        {A::rendi, A::fine,  A::sosta, A::tieni, A::tieni, A::tieni, A::rendi, A::st,    A::tieni},
        {A::barra, A::barra, A::barra, A::barra, A::barra, A::barra, A::barra, A::barra, A::barra},
    };
    // clang-format on

    // The character that s begins with, by the set.
    utf::lettera unita(std::string_view s, bool altri) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        if (set == insieme::un_byte)
            return {p[0], 1};
        return utf::prendi(p, s.size(), altri, [](unsigned char b) { return fuga + b; });
    }

    // Takes the characters that pezzo holds; with altri, one cut short
    // waits for its rest.
    void sciogli(bool altri, std::vector<battuta>& out)
    {
        while (!pezzo.empty()) {
            const utf::lettera l = unita(pezzo, altri);
            if (l.lunga == 0)
                return;
            const std::string u = pezzo.substr(0, l.lunga);
            pezzo.erase(0, l.lunga);
            prendi(l.c, u, out);
        }
    }

    void prendi(char32_t c, std::string_view b, std::vector<battuta>& out)
    {
        while (passo(c, b, out)) { }
    }

    // True when the character must be taken again, from the state that the
    // step left.
    bool passo(char32_t c, std::string_view b, std::vector<battuta>& out)
    {
        switch (tavola[static_cast<int>(st)][static_cast<int>(lessico::di(c))]) {
        case A::batti:
            out.push_back(lessico::carattere(c, 0, b));
            return false;
        case A::esc:
            tenuti = b;
            dove = 0;
            st = stato::esc;
            return false;
        case A::bis:
            if (tenuti.size() == 2)
                esc_prima(out);
            tenuti += b;
            dove = tenuti.size() - 1;
            return false;
        case A::alt:
            tenuti += b;
            rendi(out);
            return false;
        case A::apri:
            apri(c, b, out);
            return false;
        case A::tieni:
            tenuti += b;
            return false;
        case A::medio:
            tenuti += b;
            // rxvt's Shift and a key: CSI, one number, '$'.
            if (c == '$' && intro == '[' && tenuti.size() > corpo + 1
                && std::all_of(tenuti.begin() + static_cast<std::ptrdiff_t>(corpo),
                    tenuti.end() - 1, [](char d) { return d >= '0' && d <= '9'; }))
                chiudi({}, out);
            return false;
        case A::coda:
            // The Linux console's F1-F5 (CSI [ A) and X10's mouse (CSI M and
            // three characters) go on past the final byte.
            if (intro == '[' && tenuti.size() == corpo && tenuti[dove] == '\x1b' && m == modo::tasti
                && (c == '[' || c == 'M')) {
                tenuti += b;
                st = c == '[' ? stato::console : stato::topo;
                conta = 0;
                return false;
            }
            chiudi(b, out);
            return false;
        case A::fine:
            chiudi(b, out);
            return false;
        case A::st:
            if (c == 0x9C) {
                chiudi(b, out);
                return false;
            }
            rendi(out);
            return true;
        case A::sosta:
            tenuti += b;
            st = stato::stringa_esc;
            return false;
        case A::barra:
            if (c == '\\') {
                chiudi(b, out);
                return false;
            }
            // An ESC that begins something else, after what was typed.
            tenuti.pop_back();
            rendi(out);
            tenuti += '\x1b'; // rendi() left it empty
            st = stato::esc;
            return true;
        case A::conta:
            tenuti += b;
            if (++conta == 3)
                chiudi({}, out);
            return false;
        case A::rendi:
            rendi(out);
            return true;
        }
        return false;
    }

    // What a step from inside a paste gave, from dati on, is pasted; the
    // step that ends one gives nothing.
    static void incollati(std::size_t dati, std::vector<battuta>& out)
    {
        for (std::size_t i = dati; i < out.size(); ++i)
            out[i].n = nome::incollato;
    }

    // Of two ESCs held, the first is Esc.
    void esc_prima(std::vector<battuta>& out)
    {
        out.push_back(lessico::carattere(0x1B, 0, "\x1b"));
        tenuti.erase(0, 1);
    }

    // CSI, SS3, OSC, DCS, APC: as ESC and a letter, or as a C1 control.
    void apri(char32_t c, std::string_view b, std::vector<battuta>& out)
    {
        const char l = static_cast<char>(c < 0x80 ? c : c - 0x40);
        const std::size_t i = std::string_view("[O]P_").find(l); // CSI, SS3; OSC, DCS, APC
        if (fam == famiglia::vt52 && tenuti == "\x1b" && c >= 'A' && c <= 'D' && m == modo::tasti) {
            static constexpr nome frecce[] = {nome::su, nome::giu, nome::destra, nome::sinistra};
            out.push_back({frecce[c - 'A'], 0, 0, 0, tenuti + static_cast<char>(c)});
            tenuti.clear();
            st = stato::terra;
            return;
        }
        // In a paste only CSI 201~ is anything, and it comes as ESC [.
        if (i == std::string_view::npos || (m == modo::incolla && c != '[')) {
            if (st == stato::terra) {
                out.push_back(lessico::carattere(c, 0, b));
            } else {
                tenuti += b;
                rendi(out);
            }
            return;
        }
        if (st == stato::esc && c >= 0x80) {
            // Alt's ESC, then a C1 control: the ESC before it is Esc.
            if (tenuti.size() == 2)
                esc_prima(out);
            dove = 1;
        }
        tenuti += b;
        corpo = tenuti.size();
        intro = l;
        st = i < 2 ? stato::csi : stato::stringa;
    }

    // A sequence or a string has ended with b: a key, or a report that
    // gives nothing.
    void chiudi(std::string_view b, std::vector<battuta>& out)
    {
        tenuti += b;
        const std::string_view s = std::string_view(tenuti).substr(corpo);
        battuta k;
        bool chiave = false;
        if (st == stato::csi || st == stato::console) {
            if (intro == '[' && (s == "200~" || s == "201~")) {
                m = s == "200~" ? modo::incolla : modo::tasti;
            } else if (m == modo::incolla) {
                rendi(out);
                return;
            } else {
                chiave = lessico::nomina(intro, s, k);
                const bool marcato = !s.empty() && s[0] >= 0x3C && s[0] <= 0x3F;
                if (tenuti[dove] != '\x1b' && !marcato && (!chiave || k.n == nome::ignoto)) {
                    rendi(out);
                    return;
                }
            }
        }
        if (chiave) {
            if (dove != 0)
                k.mod |= modificatore::alt;
            k.byte = tenuti;
            out.push_back(std::move(k));
        } else if (dove != 0) {
            esc_prima(out); // Alt's ESC before a report
        }
        tenuti.clear();
        st = stato::terra;
        dove = 0;
    }

    // What is held, given back as typed: ESC and a character is Alt and the
    // character (but in a paste), any other character itself.
    void rendi(std::vector<battuta>& out)
    {
        const std::string t = std::exchange(tenuti, {});
        st = stato::terra;
        dove = 0;
        const std::string_view v = t;
        for (std::size_t i = 0; i < v.size();) {
            const bool alt
                = v[i] == '\x1b' && i + 1 < v.size() && v[i + 1] != '\x1b' && m == modo::tasti;
            const std::size_t j = alt ? i + 1 : i;
            const utf::lettera l = unita(v.substr(j), false);
            out.push_back(
                lessico::carattere(l.c, alt ? modificatore::alt : 0, v.substr(i, j + l.lunga - i)));
            i = j + l.lunga;
        }
    }

    insieme set;
    famiglia fam;
    std::string pezzo; // a UTF-8 character cut short
    std::string tenuti; // the sequence or string begun, whose end has not come
    stato st = stato::terra;
    char intro = 0; // its introducer as ESC's letter: '[' for CSI
    std::size_t dove = 0; // where the introducer starts in tenuti: 1 after Alt's ESC
    std::size_t corpo = 0; // where the bytes after it start
    int conta = 0; // the characters of a mouse report taken
    modo m = modo::tasti;
    mutable std::int64_t da = -1; // when what is held was first asked about
};

} // namespace tasto

#endif
