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

// A prompt that could not be written: the program ends at once, rather than
// wait for an answer to a question that nobody saw.
struct errore_scrittura { };

static void chiedi(const char* domanda)
{
    if (!(cout << domanda << endl))
        throw errore_scrittura();
}

class stringhe {
public:
    string m, n;
    // As wide as a string's positions: a word found past 2^31 is still found.
    ptrdiff_t s;

    void inserimento()
    {
        chiedi("inserisci la prima parola");
        ingresso.leggi(m);
        chiedi("inserisci la parola da cercare");
        ingresso.leggi(n);
        const size_t k = cerca(m, n);
        s = k == string::npos ? -1 : static_cast<ptrdiff_t>(k);
        if (s >= 0)
            cout << n << " e' contenuta in " << m << endl;
        else
            cout << n << " non e' contenuta in " << m << endl;
    }
};

// Why a read or a write failed, for each errno that either host's C library
// gives for one: glibc's, and the Windows run time's, which turns a Windows
// error into one of few (an unknown error, or a directory read, into
// EINVAL); ASCII, as every message.
struct causa {
    int numero;
    const char* testo;
};
static constexpr causa cause[] = {
    {EISDIR, "e' una directory"},
    {ENOSPC, "spazio esaurito sul dispositivo"},
#ifdef EDQUOT
    {EDQUOT, "quota del disco superata"},
#endif
    {EFBIG, "file troppo grande"},
    {EIO, "errore di input/output"},
    {EBADF, "descrittore di file non valido"},
    {EACCES, "permesso negato"},
    {EPERM, "permesso negato"},
    {EPIPE, "pipe interrotta"},
    {EAGAIN, "risorsa temporaneamente non disponibile"},
    {ENOMEM, "memoria esaurita"},
    {EINVAL, "argomento non valido"},
    {ENOENT, "file o directory inesistente"},
    {ENXIO, "dispositivo o indirizzo inesistente"},
    {ENODEV, "dispositivo inesistente"},
    {EINTR, "chiamata di sistema interrotta"},
    {EFAULT, "indirizzo non valido"},
    {EMFILE, "troppi file aperti"},
    {E2BIG, "lista degli argomenti troppo lunga"},
    {ENOEXEC, "formato dell'eseguibile non valido"},
    {EXDEV, "collegamento tra dispositivi diversi"},
    {EEXIST, "il file esiste gia'"},
    {ECHILD, "nessun processo figlio"},
    {ENOTEMPTY, "directory non vuota"},
    {EDESTADDRREQ, "manca l'indirizzo di destinazione"},
    {ENOTCONN, "socket non connesso"},
    {ECONNRESET, "connessione chiusa dall'altro capo"},
    {ETIMEDOUT, "tempo della connessione scaduto"},
    {ENOBUFS, "spazio nei buffer esaurito"},
    {EOVERFLOW, "valore troppo grande"},
#ifdef ESTALE
    {ESTALE, "riferimento al file non piu' valido"},
#endif
};

// Empty when there is no errno to tell.
static string perche(int e)
{
    if (e == 0)
        return "";
    for (const causa& c : cause)
        if (c.numero == e)
            return c.testo;
    return "errore di sistema " + to_string(e);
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
    } catch (const errore_scrittura&) {
        return scritto();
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
