// Every binding of both keymaps once a user's file is read, with emacs'
// keys and with vi's, hostile files among them: each key keeps only what
// mappa.h lets it, or what the program's own table binds it to, and a key
// that the file binds to a function that may stay keeps it. The editor
// runs on a pseudo-terminal of the test's own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "terminale.h"

namespace {

int errori = 0;

std::string stretta(std::wstring_view w)
{
    std::string r;
    for (const wchar_t c : w)
        r += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return r;
}

std::string chiaro(std::u32string_view k)
{
    std::string r;
    for (const char32_t c : k) {
        if (c >= 0x20 && c < 0x7F) {
            r += static_cast<char>(c);
        } else {
            char b[16];
            (void)std::snprintf(b, sizeof b, "\\x%02x", static_cast<unsigned>(c));
            r += b;
        }
    }
    return r;
}

// Whether the program's table binds k to f in that keymap.
bool della_tabella(const tasto::linea::legame& l, bool vi)
{
    return std::any_of(
        std::begin(tasto::chiavi), std::end(tasto::chiavi), [&](const tasto::chiave& c) {
            const wchar_t* f
                = *l.mappa == L'\0' ? (vi ? c.vi : c.emacs) : (vi ? c.comando : nullptr);
            return f != nullptr && l.fa == f && tasto::ricevuto(c.tasto) == l.tasti;
        });
}

struct prova {
    const char* nome;
    const char* editrc;
    bool vi;
    // A key that the file binds to a function that may stay: keymap, key,
    // function.
    const wchar_t* mappa;
    std::u32string tasto;
    const wchar_t* tiene;
};

void prova_una(const prova& p, const std::string& cartella)
{
    const std::string nome = cartella + "/editrc";
    std::FILE* f = std::fopen(nome.c_str(), "w");
    if (f == nullptr || std::fputs(p.editrc, f) < 0 || std::fclose(f) != 0) {
        std::cerr << p.nome << ": cannot write " << nome << '\n';
        ++errori;
        return;
    }
    setenv("EDITRC", nome.c_str(), 1);
    tasto::linea l;
    l.prepara();
    const std::vector<tasto::linea::legame> tutti = l.elenco();
    if (tutti.empty()) {
        std::cerr << p.nome << ": no binding listed\n";
        ++errori;
    }
    bool tenuta = p.tiene == nullptr;
    for (const tasto::linea::legame& b : tutti) {
        if (p.tiene != nullptr && std::wstring_view(b.mappa) == p.mappa && b.tasti == p.tasto)
            tenuta = b.fa == p.tiene;
        if (tasto::vagliata(b.fa) == b.fa || della_tabella(b, p.vi))
            continue;
        std::cerr << p.nome << ": " << (*b.mappa == L'\0' ? "" : "-a ") << '"' << chiaro(b.tasti)
                  << "\" is bound to " << stretta(b.fa) << '\n';
        ++errori;
    }
    if (!tenuta) {
        std::cerr << p.nome << ": \"" << chiaro(p.tasto) << "\" lost the file's "
                  << stretta(p.tiene) << '\n';
        ++errori;
    }
}

} // namespace

int main()
{
    const int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
        std::cout << "no pseudo-terminal here: not tried\n";
        return 77;
    }
    const int s = ::open(ptsname(m), O_RDWR | O_NOCTTY);
    if (s < 0 || dup2(s, 0) < 0 || dup2(s, 1) < 0) {
        std::cout << "the pseudo-terminal cannot be opened: not tried\n";
        return 77;
    }
    char modello[] = "/tmp/contiene-legami-XXXXXX";
    const char* cartella = mkdtemp(modello);
    if (cartella == nullptr) {
        std::cerr << "no folder for the files\n";
        return 1;
    }
    setenv("LANG", "C.UTF-8", 1);
    const prova prove[] = {
        {"emacs", "", false, nullptr, U"", nullptr},
        {"vi", "bind -v\n", true, nullptr, U"", nullptr},
        {"emacs, hostile",
            "bind ^T ed-command\nbind ^G ed-prev-history\nbind -s ^Ya 'zz\\n'\n"
            "bind ^O ed-newline\nbind ^X ed-move-to-beg\nbind -a v vi-histedit\n",
            false, L"", U"\x18", L"ed-move-to-beg"},
        {"vi, hostile",
            "bind -v\nbind -a v vi-histedit\nbind -a Q vi-undo\nbind ^T ed-search-prev-history\n"
            "bind -s ^Ya 'zz\\n'\nbind -a ^Ya ed-command\n",
            true, L"-a", U"Q", L"vi-undo"},
        // A '^' typed in a sequence reads back as a control key: libedit's
        // own keys of the keymap are passed instead, the file's set aside.
        {"emacs, a caret", "bind x\\\\\\^A ed-command\nbind ^X ed-move-to-beg\n", false, L"",
            U"\x18", L"ed-sequence-lead-in"},
        {"vi, a caret", "bind -v\nbind -a x\\\\\\^A ed-command\nbind -a Q vi-undo\n", true, L"-a",
            U"Q", L"ed-unassigned"},
    };
    // Each in a process of its own, as the program starts libedit once:
    // libtinfo keeps a string of the terminal's from one start to the next.
    for (const prova& p : prove) {
        const pid_t figlio = fork();
        if (figlio == 0) {
            prova_una(p, cartella);
            std::exit(errori == 0 ? 0 : 1);
        }
        int stato = 0;
        if (figlio < 0 || waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato)
            || WEXITSTATUS(stato) != 0) {
            std::cerr << p.nome << ": failed\n";
            ++errori;
        }
    }
    (void)std::remove((std::string(cartella) + "/editrc").c_str());
    (void)rmdir(cartella);
    if (errori != 0)
        return 1;
    std::cerr << "every key of both keymaps keeps only what it may\n";
    return 0;
}
