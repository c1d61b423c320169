// Texts that the search's tests build: prose, and bytes at random.
#ifndef CONTIENE_TEST_TESTI_H
#define CONTIENE_TEST_TESTI_H

#include <cstddef>
#include <string>
#include <string_view>

#include "sequenza.h"

// Words of English, the commoner more often, with a space or a line end
// after each.
inline std::string inglese(std::size_t n, sequenza& g)
{
    static const char* const parole[] = {"the", "of", "and", "to", "a", "in", "that", "is", "was",
        "he", "for", "it", "with", "as", "his", "on", "be", "at", "by", "had", "not", "are", "but",
        "from", "or", "have", "an", "they", "which", "one", "you", "were", "her", "all", "she",
        "there", "would", "their", "we", "him", "been", "has", "when", "who", "will", "more", "no",
        "if", "out", "so", "said", "what", "up", "its", "about", "into", "than", "them", "can",
        "only", "other", "new", "some", "could", "time", "these", "two", "may", "then", "do",
        "first", "any", "my", "now", "such", "like", "our", "over", "man", "me", "even", "most",
        "made", "after", "also", "did", "many", "before", "must", "through", "back", "years",
        "where", "much", "your", "way", "well", "down", "should", "because", "each", "just",
        "those", "people", "license", "software", "program", "copyright", "distribution"};
    constexpr std::size_t quante = sizeof parole / sizeof parole[0];
    std::string r;
    r.reserve(n + 32);
    while (r.size() < n) {
        // The square of a uniform draw favours the first words.
        const std::size_t u = g.sotto(quante);
        r += parole[u * u / quante];
        r += g.sotto(12) == 0 ? '\n' : ' ';
    }
    r.resize(n);
    return r;
}

inline std::string a_caso(std::string_view lettere, std::size_t n, sequenza& g)
{
    std::string r(n, ' ');
    for (char& c : r)
        c = lettere[g.sotto(lettere.size())];
    return r;
}

#endif
