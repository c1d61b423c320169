// Whether this processor can take a way of the filter, for the tests that
// force each.
#ifndef CONTIENE_TEST_VIE_H
#define CONTIENE_TEST_VIE_H

#include "filtro.h"

inline bool ha(via v)
{
#ifdef CONTIENE_X86
    if (v == via::sse2)
        return cerca_dettagli::ha_sse2();
    if (v == via::avx2)
        return cerca_dettagli::ha_avx2();
    return true;
#else
    return v != via::sse2 && v != via::avx2;
#endif
}

#endif
