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

static int scritto()
{
    if (!cout.flush())
        return fallisci("errore di scrittura dell'output");
    return 0;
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
    return scritto();
}

// ASCII only: a console that is not read in UTF-16 shows these bytes in its
// code page.
static const char aiuto[]
    = "uso: contiene [argomento ...]\n"
#ifdef _WIN32
      "     contiene -h | --help | /? | --version\n"
#else
      "     contiene -h | --help | --version\n"
#endif
      "chiede un testo, poi una parola, e dice in una riga se la parola e' contenuta\n"
      "nel testo; ogni riga e' presa intera, spazi compresi\n"
      "esempio: ciao mondo, Invio, mondo, Invio: \"mondo e' contenuta in ciao mondo\"\n"
      "\n"
      "opzioni:\n"
#ifdef _WIN32
      "  -h, --help, /?  mostra questo aiuto ed esce\n"
      "  --version       mostra la versione ed esce\n"
      "altri argomenti sono ignorati\n"
      "\n"
      "il manuale: LEGGIMI.txt, accanto a contiene.exe\n";
#else
      "  -h, --help  mostra questo aiuto ed esce\n"
      "  --version   mostra la versione ed esce\n"
      "altri argomenti sono ignorati\n"
      "\n"
      "il manuale: man contiene\n";
#endif

static const char versione[] = "contiene " CONTIENE_VERSIONE "\n"
                               "Copyright (c) 2026 gli sviluppatori di contiene\n"
                               "licenza MIT, senza alcuna garanzia\n";

// A command's usual options, as its first argument. Any other argument is
// ignored, as ever: callers may pass some and count on the dialogue.
static const char* opzione(const string& a)
{
    if (a == "--help" || a == "-h")
        return aiuto;
#ifdef _WIN32
    if (a == "/?")
        return aiuto;
#endif
    if (a == "--version")
        return versione;
    return nullptr;
}

int main(int argc, char* argv[])
{
    if (argc > 1) {
        if (const char* testo = opzione(argv[1])) {
            cout << testo;
            return scritto();
        }
    }
    const int esito = esegui();
    pausa();
    return esito;
}
