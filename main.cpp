// contiene: asks for a text and a word, and says whether the word occurs in
// the text.
#include <cstddef>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "cerca.h"
#include "console.h"
#include "riga.h"

using namespace std;

static console terminale;
static lettore ingresso(terminale.ingresso());

class stringhe {
public:
    string m, n;
    // As wide as a string's positions: a word found past 2^31 is still found.
    ptrdiff_t s;

    void inserimento()
    {
        cout << "inserisci la prima parola" << endl;
        ingresso.leggi(m);
        cout << "inserisci la parola da cercare" << endl;
        ingresso.leggi(n);
        const size_t k = cerca(m, n);
        s = k == string::npos ? -1 : static_cast<ptrdiff_t>(k);
        if (s >= 0)
            cout << n << " e' contenuta in " << m << endl;
        else
            cout << n << " non e' contenuta in " << m << endl;
    }
};

static int fallisci(const char* cosa)
{
    cerr << "contiene: " << cosa << endl;
    return 1;
}

static int esegui()
{
    stringhe s1;
    try {
        s1.inserimento();
    } catch (const errore_lettura&) {
        return fallisci("errore di lettura dell'input");
    } catch (const bad_alloc&) {
        return fallisci("memoria esaurita");
    } catch (const length_error&) {
        return fallisci("memoria esaurita");
    }
    if (!cout.flush())
        return fallisci("errore di scrittura dell'output");
    return 0;
}

int main()
{
    const int esito = esegui();
    pausa();
    return esito;
}
