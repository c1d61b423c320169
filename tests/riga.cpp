// The line reader against scripted sources: every way of splitting a few
// lines into reads, by either way of ending a line, interrupted reads, a
// failure after some data, and long lines of a file; where the reader
// places its reads, that each lands at its file offset modulo 4 KiB, and on
// Linux the rooms that the program's operator new places.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "riga.h"

#ifdef __linux__
#include "ospite_linux.h"
#endif

namespace {

constexpr std::size_t tutto = static_cast<std::size_t>(-1);

struct guasto { };

// Bytes handed out as a script says.
class copione final : public fonte {
public:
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
    long long da = 0; // the file's offset where the script starts
    int fuori = 0; // reads into memory off their file offset modulo 4 KiB

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (finita)
            ++dopo_la_fine;
        const auto qui = static_cast<std::uintptr_t>(da) + pos;
        if ((reinterpret_cast<std::uintptr_t>(dove) - qui) % 4096 != 0)
            ++fuori;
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
    a_capo cr = a_capo::cr_lf;

    bool console() override { return tty; }
    long long rimanenti() override
    {
        return file ? std::max(static_cast<long long>(dati.size() - pos) + di_piu, 0LL) : -1;
    }
    long long posizione() override { return file ? da + static_cast<long long>(pos) : -1; }
    int allargata = 0; // times the source was asked for a pipe's room
    // Room for a pipe's long line, beyond the longest of these scripts.
    long long condotto() override
    {
        ++allargata;
        return 1LL << 24;
    }
    // As the host that asks for it most.
    std::size_t granulo() override { return 4096; }
#ifdef __linux__
    void riserva(std::string& riga, std::size_t n, std::size_t s) override
    {
        alloggio::riserva(riga, n, s);
    }
#endif
    a_capo fine_riga() override
    {
        return cr;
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

// Reads the lines of c.dati, then twice the end of the input; with
// fallisce_a, a read error at that line instead, which carries the errno of
// the read that failed.
void controlla(const std::string& caso, copione& c, std::size_t fallisce_a = tutto)
{
    lettore l(c);
    const auto volute = righe(c.dati, c.cr);
    std::string riga;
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
        if (riga != voluta) {
            sbaglia(caso, "line " + std::to_string(i) + " is \"" + riga + "\"");
            return;
        }
    }
    // A terminal read again after the end would wait for one more line.
    if (c.dopo_la_fine != 0)
        sbaglia(caso, "read again after the end of the input");
#ifdef __linux__
    // Only Linux places a long line's room; elsewhere its reads land where
    // its string is.
    if (c.fuori != 0)
        sbaglia(caso, std::to_string(c.fuori) + " reads off their file offset modulo 4 KiB");
#endif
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
            copione c;
            c.dati = dati;
            // The cut after the last byte is always made: its bit says
            // instead how a line ends.
            c.cr = (tagli >> (n - 1)) != 0 ? a_capo::lf : a_capo::cr_lf;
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
    const std::size_t b = lettore::blocco;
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
            controlla(std::string(file ? "file" : "pipe") + " with long lines, " + v.nome, c);
        }
    }
    copione c;
    c.dati = dati;
    c.file = true;
    c.rotta = 2 * b;
    controlla("file failing inside a long line", c, 1);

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
    const std::size_t b = lettore::blocco;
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
    const std::size_t b = lettore::blocco;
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

// A file read from an offset of its own, as a shell's read leaves it, with
// lines of any length before its long ones: each long line's room starts
// where the line does modulo 4 KiB, so that every read lands at its file
// offset (checked by controlla), the 64 KiB block's reads among them.
void da_dove()
{
    const std::size_t b = lettore::blocco;
    for (const long long da : {1LL, 15LL, 16LL, 31LL, 4080LL, 4095LL, 4096LL + 17}) {
        for (const std::size_t prima : {std::size_t {0}, std::size_t {5}, b + 3, 3 * b + 4090}) {
            copione c;
            c.dati = std::string(prima, 'p') + "\n" + std::string(2 * b + 7, 'x') + "\n";
            c.dati += std::string(b + 100, 'y') + "\nz\n";
            c.file = true;
            c.da = da;
            controlla("file from offset " + std::to_string(da) + ", a first line of "
                    + std::to_string(prima) + " bytes",
                c);
        }
    }
}

#ifdef __linux__
// The rooms that the program's operator new gives the reader: at the offset
// asked for, below a large page and over several, writable to their last
// byte, those of large pages on a large page's boundary, and given back by
// operator delete; once the table of rooms is full, malloc serves, and free
// takes those back.
void stanze()
{
    const std::size_t g = alloggio::grande;
    for (const std::size_t s :
        {std::size_t {0}, std::size_t {1}, std::size_t {16}, std::size_t {4095}}) {
        for (const std::size_t n :
            {std::size_t {1}, std::size_t {100000}, g - s, g - s + 1, 5 * g + 3}) {
            const std::string nome = std::to_string(n) + " bytes at " + std::to_string(s);
            alloggio::chiesto = s;
            auto* p = static_cast<char*>(::operator new(n));
            if (alloggio::chiesto != alloggio::nessuno)
                sbaglia(nome, "the offset asked for is still set");
            if (reinterpret_cast<std::uintptr_t>(p) % alloggio::granulo != s)
                sbaglia(nome, "not at its offset");
            p[0] = 'a';
            p[n - 1] = 'z';
            const auto* t = std::find_if(std::begin(alloggio::stanze), std::end(alloggio::stanze),
                [p](const alloggio::stanza& x) { return x.dato == p; });
            if (t == std::end(alloggio::stanze))
                sbaglia(nome, "not a room of its own");
            else if (s + n >= g && reinterpret_cast<std::uintptr_t>(t->inizio) % g != 0)
                sbaglia(nome, "its large pages off their boundary");
            ::operator delete(p);
        }
    }
    std::vector<void*> dati;
    dati.reserve(std::size(alloggio::stanze) + 3);
    for (std::size_t i = 0; i < std::size(alloggio::stanze) + 3; ++i) {
        alloggio::chiesto = 16 + i;
        dati.push_back(::operator new(lettore::blocco));
    }
    for (void* p : dati)
        ::operator delete(p);
    if (alloggio::tenute != 0)
        sbaglia("rooms given back", std::to_string(alloggio::tenute) + " still held");
}
#endif

// What the source throws comes out of the reader as it was, even from a
// read straight into a string.
void guasto_nella_fonte()
{
    copione c;
    c.dati = std::string(3 * lettore::blocco, 'x') + "\n";
    c.file = true;
    c.pezzi = {lettore::blocco, lettore::blocco};
    c.lancia = 2 * lettore::blocco;
    lettore l(c);
    try {
        std::string riga;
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
    da_dove();
#ifdef __linux__
    stanze();
#endif
    guasto_nella_fonte();
    if (errori != 0)
        return 1;
    std::cout << "the reader gives every line on every script\n";
    return 0;
}
