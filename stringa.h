// The program's string: std::string's, but for its allocator, which takes
// the room of a long line from where its host says. Plain code: the host's
// own room is behind an alloggio.
#ifndef CONTIENE_STRINGA_H
#define CONTIENE_STRINGA_H

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

// Where a host takes room of its own from: on Linux, whole 2 MiB pages,
// which a long line fills several times as fast as small ones.
class alloggio {
public:
    alloggio() = default;
    alloggio(const alloggio&) = delete;
    alloggio& operator=(const alloggio&) = delete;
    alloggio(alloggio&&) = delete;
    alloggio& operator=(alloggio&&) = delete;
    virtual ~alloggio() = default;
    // n bytes, aligned for any type; std::bad_alloc where there are none.
    virtual void* prendi(std::size_t n) = 0;
    // Gives back p, which prendi(n) gave.
    virtual void rendi(void* p, std::size_t n) noexcept = 0;
};

// An allocator whose state is where its room comes from: an alloggio, or
// operator new where none. The size comes back with each block, so no
// table of blocks is kept. A string moved or swapped takes its room's
// allocator with it; a copy takes operator new's.
template <class T> class allocatore {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    allocatore() = default;
    explicit allocatore(alloggio* a) noexcept
        : da(a)
    {
    }
    template <class U>
    // Implicit, as the standard's rebinding asks.
    // cppcheck-suppress noExplicitConstructor
    allocatore(const allocatore<U>& a) noexcept
        : da(a.origine())
    {
    }

    T* allocate(std::size_t n)
    {
        if (da == nullptr)
            return std::allocator<T> {}.allocate(n);
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        return static_cast<T*>(da->prendi(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (da == nullptr)
            std::allocator<T> {}.deallocate(p, n);
        else
            da->rendi(p, n * sizeof(T));
    }

    allocatore select_on_container_copy_construction() const { return {}; }

    alloggio* origine() const noexcept { return da; }

    friend bool operator==(const allocatore& a, const allocatore& b) noexcept
    {
        return a.da == b.da;
    }

private:
    alloggio* da = nullptr;
};

using stringa = std::basic_string<char, std::char_traits<char>, allocatore<char>>;

#endif
