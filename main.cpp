// contiene: asks for a text and a word, and says whether the word occurs in
// the text.
#include <cerrno>
#include <cstddef>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "cerca.h"
#include "ospite.h"
#include "riga.h"

using namespace std;

// A prompt that could not be written: the program ends at once, rather than
// wait for an answer to a question that nobody saw.
struct errore_scrittura { };

static void chiedi(lettore& lettura, const char* domanda)
{
    lettura.domanda(domanda);
    if (!(cout << domanda << endl))
        throw errore_scrittura();
}

class stringhe {
public:
    stringa m, n;
    // As wide as a string's positions: a word found past 2^31 is still found.
    ptrdiff_t s;

    void inserimento(lettore& lettura)
    {
        chiedi(lettura, "inserisci la prima parola");
        lettura.leggi(m);
        chiedi(lettura, "inserisci la parola da cercare");
        lettura.leggi(n);
        const size_t k = cerca(m, n);
        s = k == stringa::npos ? -1 : static_cast<ptrdiff_t>(k);
        if (s >= 0)
            cout << n << " e' contenuta in " << m << endl;
        else
            cout << n << " non e' contenuta in " << m << endl;
    }
};

// Why a read or a write failed, for each errno that either host's C library
// gives for one: glibc's, and the Windows run time's, which turns a Windows
// error into one of few (an unknown error, or a directory read, into
// EINVAL); ASCII, as every message. The errnos of one host alone are its
// spiegazione_propria.
struct spiegazione {
    int numero;
    const char* testo;
};
static constexpr spiegazione spiegazioni[] = {
    {EISDIR, "e' una directory"},
    {ENOSPC, "spazio esaurito sul dispositivo"},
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
    {ECONNABORTED, "connessione interrotta"},
    {ECONNREFUSED, "connessione rifiutata"},
    {ETIMEDOUT, "tempo della connessione scaduto"},
    {EHOSTUNREACH, "host non raggiungibile"},
    {ENETUNREACH, "rete non raggiungibile"},
    {ENETDOWN, "la rete non e' attiva"},
    {EMSGSIZE, "messaggio troppo lungo"},
    {ENOBUFS, "spazio nei buffer esaurito"},
    {EOVERFLOW, "valore troppo grande"},
};

// Empty when there is no errno to tell.
static string perche(int e)
{
    if (e == 0)
        return "";
    if (const char* t = spiegazione_propria(e))
        return t;
    for (const spiegazione& x : spiegazioni)
        if (x.numero == e)
            return x.testo;
    return "errore di sistema " + to_string(e);
}

static int fallisci(const char* cosa, int e = 0)
{
    const string testo = perche(e);
    cerr << "contiene: " << cosa << (testo.empty() ? "" : ": ") << testo << endl;
    return 1;
}

static int scritto(const ospite& sistema)
{
    if (!cout.flush())
        return fallisci("errore di scrittura dell'output", sistema.causa_scrittura());
    return 0;
}

static int esegui(const ospite& sistema, lettore& lettura)
{
    stringhe s1;
    try {
        s1.inserimento(lettura);
    } catch (const errore_scrittura&) {
        return scritto(sistema);
    } catch (const errore_lettura& e) {
        return fallisci("errore di lettura dell'input", e.causa);
    } catch (const bad_alloc&) {
        return fallisci("memoria esaurita");
    } catch (const length_error&) {
        return fallisci("memoria esaurita");
    }
    return scritto(sistema);
}

// ASCII only: a file that the help is redirected to may be shown later by a
// console in its own code page. Windows' commands also take /? for help, and
// its manual is the zip's LEGGIMI.txt.
struct aiuto_di {
    const char* sintassi;
    const char* opzioni;
    const char* manuale;
};
static constexpr aiuto_di aiuto_gnu {"     contiene -h | --help | --version\n",
    "  -h, --help  mostra questo aiuto ed esce\n"
    "  --version   mostra la versione ed esce\n",
    "il manuale: man contiene\n"};
static constexpr aiuto_di aiuto_windows {"     contiene -h | --help | /? | --version\n",
    "  -h, --help, /?  mostra questo aiuto ed esce\n"
    "  --version       mostra la versione ed esce\n",
    "il manuale: LEGGIMI.txt, accanto a contiene.exe\n"};

static void aiuto()
{
    const aiuto_di& a = ospite::questa == piattaforma::windows ? aiuto_windows : aiuto_gnu;
    cout << "uso: contiene [argomento ...]\n"
         << a.sintassi
         << "chiede un testo, poi una parola, e dice in una riga se la parola e' contenuta\n"
            "nel testo; ogni riga e' presa intera, spazi compresi\n"
            "esempio: ciao mondo, Invio, mondo, Invio: \"mondo e' contenuta in ciao mondo\"\n"
            "\n"
            "opzioni:\n"
         << a.opzioni << "altri argomenti sono ignorati\n\n"
         << a.manuale;
}

static void versione()
{
    cout << "contiene " CONTIENE_VERSIONE "\n"
            "Copyright (c) 2026 gli sviluppatori di contiene\n"
            "licenza MIT, senza alcuna garanzia\n";
}

// A command's usual options, as its first argument: what answers it. Any
// other argument is ignored, as ever: callers may pass some and count on the
// dialogue.
using risposta = void (*)();
static risposta opzione(const string& a)
{
    if (a == "--help" || a == "-h" || (ospite::questa == piattaforma::windows && a == "/?"))
        return aiuto;
    if (a == "--version")
        return versione;
    return nullptr;
}

int main(int argc, char* argv[])
{
    ospite sistema;
    if (argc > 1) {
        if (const risposta r = opzione(argv[1])) {
            r();
            return scritto(sistema);
        }
    }
    lettore lettura(sistema.ingresso());
    const int esito = esegui(sistema, lettura);
    sistema.congeda();
    return esito;
}
