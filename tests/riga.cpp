// The line reader against scripted sources: every way of splitting a few
// lines into reads, by either way of ending a line, interrupted reads, a
// failure after some data, and long lines of a file or a pipe, whose room
// comes from the source's alloggio and goes back to it whole.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "riga.h"
#include "stringa.h"

namespace {

constexpr std::size_t tutto = static_cast<std::size_t>(-1);

struct guasto { };

// Room from operator new, each block kept with its size until it is given
// back with the same.
class registro final : public alloggio {
public:
    std::map<void*, std::size_t> tenuti;
    int sbagliati = 0; // blocks given back with another size, or never given
    int dati = 0;
    bool pieno = false; // every block refused, as where memory is short

    void* prendi(std::size_t n) override
    {
        if (pieno)
            throw std::bad_alloc();
        void* p = ::operator new(n);
        tenuti[p] = n;
        ++dati;
        return p;
    }

    void rendi(void* p, std::size_t n) noexcept override
    {
        const auto t = tenuti.find(p);
        if (t == tenuti.end() || t->second != n)
            ++sbagliati;
        else
            tenuti.erase(t);
        ::operator delete(p);
    }
};

// Bytes handed out as a script says.
class copione final : public fonte {
public:
    explicit copione(a_capo cr = a_capo::cr_lf)
        : fonte({cr, porzione})
    {
    }

    std::string dati;
    std::vector<std::size_t> pezzi; // the size of each read in turn; then as asked
    bool tty = false;
    std::size_t soglia = tutto; // a request above it fails for lack of memory
    bool interrotta = false; // every other call fails with EINTR
    std::size_t rotta = tutto; // past these many bytes a read fails with EIO
    std::size_t lancia = tutto; // past these many bytes a read throws guasto
    int senza_memoria = 0; // requests refused so far
    int errore = 0; // the errno of the last read that failed
    int dopo_la_fine = 0; // reads asked for after one gave the end

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (finita)
            ++dopo_la_fine;
        if (interrotta && (chiamate++ % 2) == 0)
            return fallisce(EINTR);
        if (quanti > soglia) {
            ++senza_memoria;
            return fallisce(ENOMEM);
        }
        if (pos >= rotta)
            return fallisce(EIO);
        if (pos >= lancia)
            throw guasto();
        std::size_t k = dati.size() - pos;
        if (prossimo < pezzi.size())
            k = std::min(k, pezzi[prossimo++]);
        k = std::min({k, quanti, rotta - pos});
        dati.copy(dove, k, pos);
        pos += k;
        finita = k == 0;
        return static_cast<std::ptrdiff_t>(k);
    }

    bool file = false; // a regular file, whose size the reader may know
    long long di_piu = 0; // told beyond the truth: a file that shrinks, or grows if below 0
    int allargata = 0; // times the source was asked for a pipe's room
    registro stanze;

    // The rest of a file, or for a pipe room beyond the longest of these
    // scripts; none at a console.
    stanza fai_spazio() override
    {
        if (file)
            return {std::max(static_cast<long long>(dati.size() - pos) + di_piu, 0LL), &stanze};
        if (tty)
            return {};
        ++allargata;
        return {1LL << 24, &stanze};
    }

private:
    std::ptrdiff_t fallisce(int e)
    {
        errno = errore = e;
        return -1;
    }

    std::size_t pos = 0;
    bool finita = false;
    std::size_t prossimo = 0;
    unsigned chiamate = 0;
};

// What leggi should give: the lines, without their line ends.
std::vector<std::string> righe(const std::string& dati, a_capo cr)
{
    std::vector<std::string> r;
    std::string riga;
    for (const char c : dati) {
        if (c != '\n') {
            riga += c;
            continue;
        }
        if (cr == a_capo::cr_lf && !riga.empty() && riga.back() == '\r')
            riga.pop_back();
        r.push_back(riga);
        riga.clear();
    }
    if (!riga.empty())
        r.push_back(riga);
    return r;
}

int errori = 0;

void sbaglia(const std::string& caso, const std::string& cosa)
{
    std::cerr << caso << ": " << cosa << '\n';
    ++errori;
}

void leggi_tutto(const std::string& caso, copione& c, std::size_t fallisce_a);

// Reads the lines of c.dati, then twice the end of the input; with
// fallisce_a, a read error at that line instead, which carries the errno of
// the read that failed. Every block of room that the source gave is given
// back, with its size, once the line is gone.
void controlla(const std::string& caso, copione& c, std::size_t fallisce_a = tutto)
{
    leggi_tutto(caso, c, fallisce_a);
    if (c.stanze.sbagliati != 0)
        sbaglia(caso, std::to_string(c.stanze.sbagliati) + " rooms given back wrong");
    if (!c.stanze.tenuti.empty())
        sbaglia(caso, std::to_string(c.stanze.tenuti.size()) + " rooms still held");
}

void leggi_tutto(const std::string& caso, copione& c, std::size_t fallisce_a)
{
    lettore l(c);
    const auto volute = righe(c.dati, c.modo().fine);
    stringa riga;
    for (std::size_t i = 0; i < volute.size() + 2; ++i) {
        const std::string voluta = i < volute.size() ? volute[i] : "";
        try {
            l.leggi(riga);
        } catch (const errore_lettura& e) {
            if (i != fallisce_a)
                sbaglia(caso, "read error at line " + std::to_string(i));
            if (e.causa != c.errore)
                sbaglia(caso, "the read error carries errno " + std::to_string(e.causa));
            return;
        }
        if (i == fallisce_a) {
            sbaglia(caso, "no read error at line " + std::to_string(i));
            return;
        }
        if (std::string_view(riga) != voluta) {
            sbaglia(caso,
                "line " + std::to_string(i) + " is \"" + std::string(riga.data(), riga.size())
                    + "\"");
            return;
        }
    }
    // A terminal read again after the end would wait for one more line.
    if (c.dopo_la_fine != 0)
        sbaglia(caso, "read again after the end of the input");
    if (fallisce_a != tutto)
        sbaglia(caso, "no read error");
}

// Every split of each input into reads, one byte at a time among them, by
// either way of ending a line.
void spezzature()
{
    for (const std::string dati : {"ab\ncd\n", "x\r\ny\r\n", "\r\n\n\r", "a\r\rb\n\rc", "\n\nz"}) {
        const std::size_t n = dati.size();
        for (std::size_t tagli = 0; tagli < (std::size_t {1} << n); ++tagli) {
            // The cut after the last byte is always made: its bit says
            // instead how a line ends.
            copione c((tagli >> (n - 1)) != 0 ? a_capo::lf : a_capo::cr_lf);
            c.dati = dati;
            std::size_t ultimo = 0;
            for (std::size_t i = 1; i <= n; ++i) {
                if (i == n || ((tagli >> (i - 1)) & 1U) != 0) {
                    c.pezzi.push_back(i - ultimo);
                    ultimo = i;
                }
            }
            controlla("split " + std::to_string(tagli) + " of \"" + dati + "\"", c);
        }
    }
}

void interruzioni()
{
    copione c;
    c.dati = "ciao mondo\nmondo\n";
    c.pezzi = {3, 3, 3, 3, 3};
    c.interrotta = true;
    controlla("EINTR before every read", c);
}

void rifiuti_veri()
{
    // Halving a refused request is the console's source's, not the reader's.
    copione c;
    c.dati = "a\n";
    c.tty = true;
    c.soglia = 1000;
    controlla("console out of memory", c, 0);

    copione d;
    d.dati = "a\n";
    d.soglia = 1000;
    controlla("pipe out of memory", d, 0);

    copione e;
    e.dati = "ab\ncd\nef\n";
    e.rotta = 4;
    controlla("EIO after a line and a byte", e, 1);
}

// Lines of a file, longer than a block, for which the reader reserves the
// rest of the file: line ends on either side of a block's end, CR LF across
// it, the input's end inside a line; whole reads, short ones and
// interrupted ones; a failure in the middle of a line.
void file_lunghi()
{
    const std::size_t b = lettore::porzione;
    std::string dati = std::string(b + 10, 'x') + "\n" + std::string(3 * b - 1, 'y') + "\r\n";
    dati += std::string(2 * b - 2, 'z') + "\r\n" + "w\n" + std::string(b + 7, 'v');
    struct variante {
        const char* nome;
        std::vector<std::size_t> pezzi;
        bool interrotta;
    };
    const variante varianti[] = {{"whole reads", {}, false},
        {"short reads", {b, 1000, b, b - 1, 3, b, 5000, b, b, 1, b, b, b}, false},
        {"interrupted reads", {}, true}};
    for (const variante& v : varianti) {
        for (const bool file : {true, false}) {
            copione c;
            c.dati = dati;
            c.file = file;
            c.pezzi = v.pezzi;
            c.interrotta = v.interrotta;
            const std::string caso
                = std::string(file ? "file" : "pipe") + " with long lines, " + v.nome;
            controlla(caso, c);
            if (c.stanze.dati == 0)
                sbaglia(caso, "no room taken from the source");
        }
    }
    copione c;
    c.dati = dati;
    c.file = true;
    c.rotta = 2 * b;
    controlla("file failing inside a long line", c, 1);

    // A room that cannot be had is only a hint: the lines still come
    // whole, grown as any other.
    for (const bool file : {true, false}) {
        copione d;
        d.dati = dati;
        d.file = file;
        d.stanze.pieno = true;
        controlla(std::string(file ? "file" : "pipe") + " with long lines, no room to be had", d);
    }

    // A file whose size changes while it is read: the room kept for a line
    // runs out, or is more than comes.
    const auto bb = static_cast<long long>(b);
    for (const std::string& testo : {dati, std::string(3 * b, 'x') + "\ny\n"}) {
        for (const long long di_piu : {-3 * bb - 5, -bb, -1LL, 1LL, 5 * bb}) {
            copione d;
            d.dati = testo;
            d.file = true;
            d.di_piu = di_piu;
            controlla("file of " + std::to_string(testo.size()) + " bytes told "
                    + std::to_string(di_piu) + " beyond its size",
                d);
        }
    }
}

// A long line of a file or a pipe is read straight into its string after
// its first block: its end, a CR before it, falls at the end of such a
// read, at its start and inside it, and what follows the line is kept for
// the next.
void fine_nelle_letture()
{
    const std::size_t b = lettore::porzione;
    const std::string dati = std::string(b + 9, 'x') + "\r\ny\n" + std::string(b + 3, 'z');
    for (std::size_t s = 1; s <= 14; ++s) {
        for (const bool file : {true, false}) {
            copione c;
            c.dati = dati;
            c.file = file;
            c.pezzi = {b, s};
            controlla(std::string(file ? "file" : "pipe") + ", long line, a read of "
                    + std::to_string(s) + " after its first block",
                c);
        }
    }
}

// A pipe is widened once a line fills a block without its end, whatever its
// reads, and not before: never for a shorter line, nor at the start; a file
// or a console never.
void allargamenti()
{
    const std::size_t b = lettore::porzione;
    struct caso {
        const char* nome;
        std::string dati;
        std::vector<std::size_t> pezzi;
        bool file;
        bool tty;
        int volte;
    };
    const std::string corte = "ciao mondo\nmondo\n";
    const std::string lunga = std::string(5 * b, 'x') + "\n";
    const caso casi[] = {{"pipe of short lines", corte, {}, false, false, 0},
        {"pipe of a short line in reads of 3", corte, {3, 3, 3, 3, 3, 3}, false, false, 0},
        {"pipe of a line a byte short of a block", std::string(b - 1, 'x') + "\n", {}, false, false,
            0},
        {"pipe of a line of a block and a byte, in reads of 1000", std::string(b + 1, 'x') + "\n",
            std::vector<std::size_t>(70, 1000), false, false, 0},
        {"pipe of a long line", lunga + "mondo\n", {}, false, false, 1},
        {"pipe of a long line in reads of 1000", lunga, std::vector<std::size_t>(70, 1000), false,
            false, 1},
        {"pipe of two long lines", lunga + lunga, {}, false, false, 2},
        {"file of a long line", lunga, {}, true, false, 0},
        {"console of a long line", lunga, {}, false, true, 0}};
    for (const caso& k : casi) {
        copione c;
        c.dati = k.dati;
        c.pezzi = k.pezzi;
        c.file = k.file;
        c.tty = k.tty;
        controlla(k.nome, c);
        if (c.allargata != k.volte)
            sbaglia(k.nome, "widened " + std::to_string(c.allargata) + " times");
    }
}

// What the source throws comes out of the reader as it was, even from a
// read straight into a string.
void guasto_nella_fonte()
{
    copione c;
    c.dati = std::string(3 * lettore::porzione, 'x') + "\n";
    c.file = true;
    c.pezzi = {lettore::porzione, lettore::porzione};
    c.lancia = 2 * lettore::porzione;
    lettore l(c);
    try {
        stringa riga;
        l.leggi(riga);
        sbaglia("source throwing inside a long line", "no exception");
    } catch (const guasto&) {
    } catch (const errore_lettura&) {
        sbaglia("source throwing inside a long line", "a read error in its place");
    }
}

} // namespace

int main()
{
    spezzature();
    interruzioni();
    rifiuti_veri();
    file_lunghi();
    fine_nelle_letture();
    allargamenti();
    guasto_nella_fonte();
    if (errori != 0)
        return 1;
    std::cout << "the reader gives every line on every script\n";
    return 0;
}
