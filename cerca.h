// The first occurrence of a word in a text: the rule that chooses how, and
// the search by Two-Way (due_vie.h) with its prefilter (rari.h, corsie.h,
// prefiltro.h) in front, or by runs of one byte (corsa.h).
#ifndef CONTIENE_CERCA_H
#define CONTIENE_CERCA_H

#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "corsa.h"
#include "corsie.h"
#include "due_vie.h"
#include "prefiltro.h"
#include "rari.h"

namespace cerca_dettagli {

// What the search spends, in units of about a byte compared, told to the
// rules' observer (regole::spesa) with the window where it is spent.
enum class voce {
    passo, // a step of Two-Way at a window; quanto, the bytes it compared
    salto, // a window passed over by its last byte with those after it that cannot hold the word
    chiamata, // a call of the prefilter from a window; quanto, the windows it passed over
    campione, // a probe of a run; quanto, the bytes it read
    candidato, // a window compared in place; quanto, the bytes compared
};

// The units: a step of Two-Way costs passo_costa and a unit a byte it
// compares, its loop's end and the branch there, which the processor
// mispredicts about half the time; a shift by a window's last byte,
// salto_costa, a load and a test; a call of the prefilter, chiamata_costa
// (its set-up, its last turn of two vectors and its exit) and a unit each
// finestre_a_unita windows it passes over, which its loop tests a vector
// at a time; a probe of a run, campione_costa and a unit a byte it reads;
// a window that passes the prefilter's pair and is compared in place,
// candidato_costa, the branch on its answer, and a unit a byte compared.
constexpr size_t passo_costa = 4;
constexpr size_t salto_costa = 2;
constexpr size_t chiamata_costa = 8;
constexpr size_t finestre_a_unita = 8;
constexpr size_t campione_costa = 2;
constexpr size_t candidato_costa = 2;

// The longest word whose windows that pass the prefilter are compared in
// place, each in full with no branch on where it differs, so that a text
// full of them costs at most so many bytes a window (the memchr crate's
// value for the same way).
constexpr size_t corta = 32;

// The short shifts by a window's last byte in a row that Two-Way takes
// before it calls the prefilter, and the least shift that is long: a shift
// is a load and a test, some 4 cycles, in which the AVX2 scan passes over
// some 128 windows, so a shift of 256 or more passes over more than a call
// would for what it costs, and after it the shifts go on; eight short ones
// in a row, some 32 cycles, cost a call that the prefilter makes long
// little, and come seldom where the word lacks a byte in five of the text
// (opening 4 KiB, a word of 4 KiB over 13 of ordinary text's commonest
// bytes: Two-Way alone took 0.54 of the search's time with a call after
// any four shifts, 0.75 after eight short ones and with a call's stretch
// held to tratto_minimo).
constexpr size_t salti_prima = 8;
constexpr size_t salto_lungo = 256;

// The least stretch a call of the prefilter passes over before the shifts
// have their turn again: 16 Ki windows, some 512 cycles of the AVX2 scan, so
// that the call's own cost, some 20, adds under 4% where the prefilter
// passes over everything.
constexpr size_t tratto_minimo = std::size_t {1} << 14;

// The least length of a word of one byte that runs are probed for: a
// shorter one is probed nearly at every byte, where the prefilter's vectors
// pass over more a cycle.
constexpr size_t corsa_minima = 8;

// How a word of up to corta bytes is searched.
enum class corte {
    in_loco, // the prefilter's windows compared in place
    due_vie, // as any other word
};

// How a word of one byte is searched.
enum class corse {
    proprie, // by its runs
    due_vie, // as any other word
};

// What the search may be told to do otherwise: the program takes these.
// A caller's rules give the same names: the prefilter's keeping, a type
// with acceso and conta as resa_prefiltro's; how runs and short words are
// searched; and who is told what the search spends.
struct regole {
    using prefiltro = resa_prefiltro;
    static constexpr corse di_corse = corse::proprie;
    static constexpr corte di_corte = corte::in_loco;
    void spesa(voce /*v*/, size_t /*dove*/, size_t /*quanto*/) const { }
};

// Where Two-Way goes on from a window it knows nothing of.
enum class poi {
    passo, // a step at j
    ancora, // the shifts again from j
    fine, // no window is left
};

// What Two-Way's way in front of its steps holds for one search: the
// word's last byte's shifts, the prefilter's pair, eight bytes of the word
// about its rarest, which each window that the pair lets through is
// compared at in place (a word shorter than that, which only the rules
// give Two-Way, has the pair alone), and the rules' keeping.
template <class R> struct davanti {
    const unsigned char* t;
    size_t ultima;
    size_t m;
    corsia c;
    const R& r;
    ultimo_byte u;
    coppia k;
    size_t o;
    std::uint64_t otto;
    // The most windows a call passes over before the shifts have their
    // turn again, which for a long word may pass over m at a load.
    size_t tratto;
    typename R::prefiltro p {};

    davanti(const unsigned char* testo, size_t n, const unsigned char* x, size_t lunga,
        corsia scelta, const R& regole, const presenti& h)
        : t(testo)
        , ultima(n - lunga)
        , m(lunga)
        , c(scelta)
        , r(regole)
        , u(ultimi(x, lunga, h))
        , k(rari(x, lunga, h))
        , o(lunga < 8                  ? 0
                  : k.o[0] < lunga - 8 ? k.o[0]
                                       : lunga - 8)
        , otto(lunga < 8 ? 0 : otto_da(x + o))
        , tratto(lunga > tratto_minimo ? lunga : tratto_minimo)
    {
    }

    [[nodiscard]] size_t salto(size_t j) const { return u.salto[t[j + m - 1]]; }

    // Shifts by the last byte until salti_prima short ones come in a row,
    // every shift while the prefilter is off.
    poi sposta(size_t& j)
    {
        for (size_t q = 0; salto(j) > 0 && (q < salti_prima || !p.acceso(j));) {
            const size_t d = salto(j);
            r.spesa(voce::salto, j, 0);
            j += d;
            if (j > ultima)
                return poi::fine;
            q = d >= salto_lungo ? 0 : q + 1;
        }
        return p.acceso(j) ? chiama(j) : poi::passo;
    }

    // A call of the prefilter from j over at most tratto windows; back to
    // the shifts after a stretch passed over whole, or at a window whose
    // last byte says it cannot hold the word.
    poi chiama(size_t& j)
    {
        const auto prova = [this](size_t q) {
            if (m < 8)
                return true;
            r.spesa(voce::candidato, q, 8);
            return otto_da(t + q + o) == otto;
        };
        const size_t da = j;
        const size_t fin = ultima - j > tratto ? j + tratto : ultima;
        j = scandisci_prove(c, t, j, fin, k, prova);
        r.spesa(voce::chiamata, da, j - da);
        p.conta(da, j - da);
        if (j > ultima)
            return poi::fine;
        return j > fin || salto(j) > 0 ? poi::ancora : poi::passo;
    }
};

// Two-Way from window 0 to n - m; where it knows nothing of the window, the
// way in front of it first.
template <class R>
size_t con_due_vie(
    const unsigned char* t, size_t n, const unsigned char* x, size_t m, corsia c, const R& r)
{
    davanti<R> a(t, n, x, m, c, r, trova_presenti(x, m));
    // The word is studied at Two-Way's first step, which a text where the
    // prefilter and the shifts pass over every window never needs.
    std::optional<studio> s;
    size_t j = 0;
    size_t noto = 0;
    while (j <= a.ultima) {
        if (noto == 0) {
            const poi e = a.sposta(j);
            if (e == poi::fine)
                break;
            if (e == poi::ancora)
                continue;
        }
        if (!s)
            s = studia(x, m);
        const size_t qui = j;
        size_t letti = 0;
        const bool trovata = passo_due_vie(t, j, noto, *s, letti);
        r.spesa(voce::passo, qui, letti);
        if (trovata)
            return qui;
    }
    return std::string_view::npos;
}

// A word of up to corta bytes: the prefilter's scan, always, each window
// that passes compared with the word in place.
template <class R>
size_t in_loco(
    const unsigned char* t, size_t n, const unsigned char* x, size_t m, corsia c, const R& r)
{
    const size_t ultima = n - m;
    const coppia k = rari(x, m, trova_presenti(x, m));
    // Eight bytes about the rarest first, from a load of the word's own
    // kept in a register, then the rest.
    const size_t o = m < 8 ? 0 : k.o[0] < m - 8 ? k.o[0] : m - 8;
    const std::uint64_t otto = m < 8 ? 0 : otto_da(x + o);
    const auto prova = [&](size_t j) {
        r.spesa(voce::candidato, j, m);
        return (m < 8 || otto_da(t + j + o) == otto) && uguale_corta(x, m, t + j);
    };
    const size_t j = scandisci_prove(c, t, 0, ultima, k, prova);
    r.spesa(voce::chiamata, 0, j);
    return j > ultima ? std::string_view::npos : j;
}

// Whether x[0, m) is one byte repeated.
inline bool tutta_uguale(const unsigned char* x, size_t m)
{
    return std::memcmp(x, x + 1, m - 1) == 0;
}

} // namespace cerca_dettagli

// Position of the first occurrence of parola in testo, or npos; an empty word
// occurs at 0. The same answer as std::string_view::find.
//
// The rule. A word of one byte is memchr's. A word of corsa_minima or
// more copies of one byte is found by its runs (corsa.h). A word of up to
// corta bytes is found by the prefilter's scan, which passes over, a vector
// of windows at a time, those whose bytes at the word's two rarest offsets
// differ from the word's, each other window compared with the word in
// place. Any longer word is found by Two-Way, which tests one window at a
// time and always moves on. Where it knows nothing of the window it stands
// at, the window's last byte moves it on by Horspool's shift until
// salti_prima shifts shorter than salto_lungo come in a row; then, while
// the rule keeps the prefilter, its scan moves it on, over at most
// max(m, tratto_minimo) windows, each window that the pair lets through
// compared at eight bytes of the word in place; while the rule does not,
// the shifts go on. The rule: each round of 32 calls must pass over 2
// windows a call on average, or the prefilter is off for the next 4,096
// windows (resa_prefiltro).
// Nothing else is carried from window to window but what Two-Way knows of
// a periodic word, which neither a call nor a shift ever drops.
//
// The bound, in the units above, over every block of B = 2^16 windows, a
// unit charged to the block of the window where it is spent (the windows a
// scan passes over to the blocks that hold them), m the word's length:
// - Two-Way steps at most B times, a window at most once, and compares at
//   most 4 B + 3 m bytes. A window that mismatches in the right part x[l, m)
//   compares no more bytes there than it moves on; one that reads the left
//   part reads fewer than l + 1 bytes there and moves on more than l (for an
//   aperiodic word by max(l, m - l) + 1; for a periodic one by its period
//   p, which is more than l, since the cut comes before it: were l >= p,
//   the suffix at l - p would begin with x[l, m) and be greater in either
//   order, and x[l, m) would not be the greatest suffix); one that reads
//   the right part in full with m - p bytes known reads at most p there.
//   That leaves the right part read in full knowing nothing, which only a
//   periodic word does more than once a shift: take two such reads d
//   apart. Where d >= m - l, the second costs no more than the bytes moved
//   on since the first. Where d < m - l, the reads overlap, so d is a
//   period of the right part and d >= p; were d <= m - l - p they would
//   overlap by p or more, the text under both would have period p, and
//   Two-Way, moving on by p with m - p known from the first (a call or a
//   shift comes only where it knows nothing, which only a mismatch in the
//   right part leaves, and none comes where the text has period p), would
//   not read the second knowing nothing. So
//   d > (m - l) / 2: two bytes a byte moved on. At most m for the shift that
//   enters the block, and m for the one that leaves it.
// - A shift by the last byte moves on at least a window: at most B.
// - The prefilter is called at most B / 2 + 32 (B / 4096 + 3) times in a
//   block: a round that pays has a call for each 2 windows it passes over,
//   and those lie in the block but for a round that crosses either end;
//   a round that does not pay is followed by 4,096 windows with no call.
//   Each call passes over windows apart from the others', a unit each 8,
//   at most max(m, tratto_minimo) of them, and compares at most 8 bytes in
//   place at each.
// - A word of up to 32 bytes costs its scan's windows, a unit each 8, and
//   at most B windows compared in place, each candidato_costa and m bytes.
// - For a word of one byte repeated, a probe moves on m bytes, or more than
//   m past a run too short, and reads no byte that another probe reads
//   about it: at most B / m + 1 probes and 2 (B + m) bytes.
// So a block costs at most 24 B + B / 8 + 3 m + 4,866 units for a
// word of more than 32 bytes, and (m + 2) B + B / 8 + 8 for a shorter one:
// linear time, and the same bound whatever came before the block, since
// all that is carried into it is what Two-Way knows of the window it enters
// at and one round's counters. tests/salita.cpp climbs for texts that pass
// it, part by part.
template <class R = cerca_dettagli::regole>
std::size_t cerca(std::string_view testo, std::string_view parola, corsia c = corsia::automatica,
    const R& r = R {})
{
    using namespace cerca_dettagli;
    constexpr size_t npos = std::string_view::npos;
    // Asking the processor for its lanes costs some microseconds a CPUID
    // under a hypervisor, more than a short text's whole search.
    constexpr size_t breve = 4096;
    const size_t n = testo.size();
    const size_t m = parola.size();
    if (m == 0)
        return 0;
    if (m > n)
        return npos;
    const auto* t = reinterpret_cast<const unsigned char*>(testo.data());
    const auto* x = reinterpret_cast<const unsigned char*>(parola.data());
    if (m == 1) {
        const void* q = std::memchr(t, x[0], n);
        return q == nullptr ? npos : static_cast<size_t>(static_cast<const unsigned char*>(q) - t);
    }
    if (R::di_corse == corse::proprie && m >= corsa_minima && tutta_uguale(x, m))
        return corsa(t, n, x[0], m,
            [&r](size_t dove, size_t letti) { r.spesa(voce::campione, dove, letti); });
    if (c == corsia::automatica)
        c = n < breve ? corsia::otto : corsia_migliore();
    if (R::di_corte == corte::in_loco && m <= corta)
        return in_loco(t, n, x, m, c, r);
    return con_due_vie(t, n, x, m, c, r);
}

#endif
