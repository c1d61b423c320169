// The program's operator new and delete on Linux: the standard ones, but
// that the one allocation which reserving a long line makes takes its room
// from alloggio, at the offset that the reader asked for (ospite_linux.h).
//
// A global hook, as a std::string with the standard allocator has no other
// way to be given its room: ingresso_standard::riserva sets
// alloggio::chiesto around the string's reserve, which lands here.
#include <cstddef>
#include <new>

#include "ospite_linux.h"

void* operator new(std::size_t n)
{
    return alloggio::nuovo(n);
}

void operator delete(void* p) noexcept
{
    alloggio::rendi(p);
}

void operator delete(void* p, std::size_t /*n*/) noexcept
{
    alloggio::rendi(p);
}
