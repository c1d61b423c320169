// The user's files at their limits: read where they are regular files of at
// most 1 MiB by what the reads give, passed over at once where they are
// larger, endless (/proc/self/pagemap says 0 bytes), a device, a FIFO that
// no one writes, a folder or missing; and $INPUTRC's mode, which $EDITRC
// may change.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "legami_linux.h"

namespace {

// Counts failures instead of stopping at the first, so one run reports every bad case; main turns
// a count above zero into exit status 1.
int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

void scrivi(const std::string& via, const std::string& testo)
{
    // Binary mode keeps the CR LF cases byte for byte, and the temporary stream closes at the end
    // of the statement, so the text is on file before anything reads it.
    std::ofstream(via, std::ios::binary) << testo;
}

struct limite {
    const char* nome;
    std::string via;
    bool letto;
    // Compared only when a read gives a value; the 0 in the passed-over cases is a filler.
    std::size_t lungo;
};

void limiti(const std::string& cartella)
{
    const std::size_t mib = tasto::massimo_file;
    scrivi(cartella + "/vuoto", "");
    scrivi(cartella + "/piccolo", "bind -v\n");
    scrivi(cartella + "/mib", std::string(mib, '#'));
    scrivi(cartella + "/oltre", std::string(mib + 1, '#'));
    const std::string fifo = cartella + "/fifo";
    // With no writer, a plain blocking open of a FIFO for reading would wait for ever, so a
    // mistake here may show as a hang and not as a message.
    if (mkfifo(fifo.c_str(), 0600) != 0)
        sbaglia("mkfifo", "failed");
    const limite casi[] = {
        {"an empty file", cartella + "/vuoto", true, 0},
        {"a small file", cartella + "/piccolo", true, 8},
        {"a file of 1 MiB", cartella + "/mib", true, mib},
        {"a file of 1 MiB and a byte", cartella + "/oltre", false, 0},
        {"a file that says 0 bytes and reads on", "/proc/self/pagemap", false, 0},
        {"a device", "/dev/zero", false, 0},
        {"a FIFO that no one writes", fifo, false, 0},
        {"a folder", cartella, false, 0},
        {"no file", cartella + "/nessuno", false, 0},
    };
    for (const limite& c : casi) {
        const std::optional<std::string> r = tasto::leggi_file(c.via.c_str());
        // An empty file must give a string of size 0, which is not the same as no value: "vuoto"
        // fails if it is passed over, while "oltre", one byte longer than "mib", fails if it is
        // read at all.
        if (r.has_value() != c.letto || (r && r->size() != c.lungo))
            sbaglia(c.nome, r ? "read, " + std::to_string(r->size()) + " bytes" : "passed over");
    }
}

struct modo {
    const char* nome;
    const char* inputrc;
    const char* editrc;
    tasto::mappa atteso;
};

void modi(const std::string& cartella)
{
    const modo casi[] = {
        {"no files", nullptr, nullptr, tasto::mappa::emacs},
        {"inputrc's vi", "set editing-mode vi\n", nullptr, tasto::mappa::vi_inserisci},
        {"inputrc's vi in another program's block", "$if Bash\nset editing-mode vi\n$endif\n",
            nullptr, tasto::mappa::emacs},
        {"inputrc's vi with a comment after it", "set editing-mode vi # note\n", nullptr,
            tasto::mappa::vi_inserisci},
        {"inputrc's VI", "set editing-mode VI\n", nullptr, tasto::mappa::vi_inserisci},
        {"inputrc's vi, CR LF", "set editing-mode vi\r\n", nullptr, tasto::mappa::vi_inserisci},
        {"editrc's bind -v", nullptr, "bind -v\n", tasto::mappa::vi_inserisci},
        {"editrc's bind -v, CR LF", nullptr, "bind -v\r\n", tasto::mappa::vi_inserisci},
        {"editrc after inputrc", "set editing-mode vi\n", "bind -e\n", tasto::mappa::emacs},
        {"an editrc too large", nullptr, nullptr, tasto::mappa::emacs},
    };
    for (const modo& c : casi) {
        const std::string in = cartella + "/inputrc";
        const std::string ed = cartella + "/editrc";
        // Both files go first, so a null entry means a missing file and not the one left by the
        // case before.
        unlink(in.c_str());
        unlink(ed.c_str());
        if (c.inputrc != nullptr)
            scrivi(in, c.inputrc);
        // The large editrc is chosen by the case's name, so the two strings must stay equal. Its
        // text is 8 bytes over the limit and starts with bind -v: were it read, the keymap could
        // become vi_inserisci, where emacs is expected.
        if (c.editrc != nullptr)
            scrivi(ed, c.editrc);
        else if (std::string(c.nome) == "an editrc too large")
            scrivi(ed, "bind -v\n" + std::string(tasto::massimo_file, '#'));
        // Set before leggi_legami is called, and even where the file is missing; the 1 replaces
        // any value already there.
        setenv("INPUTRC", in.c_str(), 1);
        setenv("EDITRC", ed.c_str(), 1);
        if (tasto::leggi_legami().partenza() != c.atteso)
            sbaglia(c.nome, "the wrong keymap");
    }
}

} // namespace

int main()
{
    // A writable array, as mkdtemp puts the real name over the X's; cartella points into it.
    char modello[] = "/tmp/contiene-editrc-XXXXXX";
    const char* cartella = mkdtemp(modello);
    if (cartella == nullptr) {
        std::cerr << "mkdtemp failed\n";
        return 1;
    }
    limiti(cartella);
    modi(cartella);
    // rmdir takes only an empty folder, so a file added to the tests must be listed here too. A
    // name already gone, such as inputrc after the last case, does no harm.
    for (const char* f : {"vuoto", "piccolo", "mib", "oltre", "fifo", "inputrc", "editrc"})
        unlink((std::string(cartella) + "/" + f).c_str());
    // Comes before the count is checked, so a leftover file also fails the test.
    if (rmdir(cartella) != 0)
        sbaglia(cartella, "not removed");
    if (errori != 0)
        return 1;
    std::cout << "the user's files are read only within their limits\n";
    return 0;
}
