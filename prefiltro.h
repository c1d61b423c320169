// Whether the prefilter is worth a call: kept while the windows it passes
// over pay for it, as the memchr crate's PrefilterState keeps its own, and
// tried again a little further on.
#ifndef CONTIENE_PREFILTRO_H
#define CONTIENE_PREFILTRO_H

#include <cstddef>

namespace cerca_dettagli {

using std::size_t;

// The stretch of windows that the search's bound is stated for.
constexpr size_t blocco = size_t {1} << 16;

// Whether the prefilter is on: two counters over the calls of the round in
// hand, and the window it is off until. Each round of giro calls must pass
// over minimo windows a call on average, or the prefilter is off for the
// next pausa windows; the counters start again each round, so that what it
// passed over long before does not keep it on where it no longer pays, nor
// a stretch where it did not pay keep it off for long.
struct resa_prefiltro {
    // Enough calls for one long gap amid windows that pass not to decide
    // alone, and few enough that a round that does not pay costs little:
    // 32 calls, some 256 units (the memchr crate waits 50).
    static constexpr size_t giro = 32;
    // A call costs less than the step of Two-Way that it saves (a step's
    // branches are mispredicted, the scan's mostly not): on random texts
    // over 2 to 26 letters, the prefilter kept on always was never slower
    // than Two-Way alone, and 1.5 to 10 times faster from 3 letters up.
    // At 2 windows a call, where two letters pass a window in four, the
    // rule is within 4% of either; at the memchr crate's 8, it turned the
    // prefilter off on 3 letters and took 2.5 times as long.
    static constexpr size_t minimo = 2;
    // Long enough that a round that does not pay, tried again each pausa
    // windows, adds some 2% to what Two-Way spends alone over them (at
    // least 2 units a window where windows pass the prefilter's pair), and
    // short enough that a stretch where it does not pay costs a text that
    // pays again after it little (bench/ricerca's 3 stretches, 4 KiB each).
    static constexpr size_t pausa = 4096;

    size_t chiamate = 0;
    size_t saltate = 0;
    size_t spento_fino = 0;

    // Whether to call the prefilter at window j.
    [[nodiscard]] bool acceso(size_t j) const { return j >= spento_fino; }

    // A call from window j passed over quante windows.
    void conta(size_t j, size_t quante)
    {
        saltate += quante;
        if (++chiamate < giro)
            return;
        if (saltate < minimo * giro)
            spento_fino = j + quante + pausa;
        chiamate = 0;
        saltate = 0;
    }
};

} // namespace cerca_dettagli

#endif
