// contiene: asks for a text and a word, and says whether the word occurs in
// the text.
#include <cerrno>
#include <cstddef>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "cerca.h"
#include "console.h"
#include "riga.h"

using namespace std;

#ifdef RIGA_POSTO
// Every allocation of the program, so that the reader can place the room of
// a long line where the kernel copies into it at full pace (riga.h).
void* operator new(size_t n)
{
    return posto::nuovo(n);
}
void operator delete(void* p) noexcept
{
    posto::via(p);
}
void operator delete(void* p, size_t /*n*/) noexcept
{
    posto::via(p);
}
#endif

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

// Why a read or a write failed, for the errno that it set; ASCII, as every
// message. Empty when there is no errno to tell.
static string perche(int e)
{
    switch (e) {
    case 0:
        return "";
    case EISDIR:
        return "e' una directory";
    case ENOSPC:
        return "spazio esaurito sul dispositivo";
#ifdef EDQUOT
    case EDQUOT:
        return "quota del disco superata";
#endif
    case EFBIG:
        return "file troppo grande";
    case EIO:
        return "errore di input/output";
    case EBADF:
        return "descrittore di file non valido";
    case EACCES:
    case EPERM:
        return "permesso negato";
    case EPIPE:
        return "pipe interrotta";
    case EAGAIN:
        return "risorsa temporaneamente non disponibile";
    case ENOMEM:
        return "memoria esaurita";
    default:
        return "errore di sistema " + to_string(e);
    }
}

static int fallisci(const char* cosa, int e = 0)
{
    const string causa = perche(e);
    cerr << "contiene: " << cosa << (causa.empty() ? "" : ": ") << causa << endl;
    return 1;
}

static int scritto()
{
    if (!cout.flush())
        return fallisci("errore di scrittura dell'output", terminale.causa_scrittura());
    return 0;
}

static int esegui()
{
    stringhe s1;
    terminale.prepara();
    try {
        s1.inserimento();
    } catch (const errore_lettura& e) {
        return fallisci("errore di lettura dell'input", e.causa);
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
