// Numbers from a fixed sequence, so that every run tests the same inputs.
#ifndef CONTIENE_TEST_SEQUENZA_H
#define CONTIENE_TEST_SEQUENZA_H

#include <cstddef>
#include <cstdint>

class sequenza {
public:
    explicit sequenza(std::uint64_t seme = 1)
        : stato(seme)
    {
    }

    std::size_t sotto(std::size_t n)
    {
        stato = stato * 6364136223846793005U + 1442695040888963407U;
        return static_cast<std::size_t>(stato >> 33U) % n;
    }

private:
    std::uint64_t stato;
};

#endif
