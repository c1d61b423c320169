// The user's ~/.inputrc (or $INPUTRC), then ~/.editrc (or $EDITRC), read
// into the key table: each only where it is a regular file of at most
// 1 MiB by what its reads return, not by its size (/proc/self/pagemap says
// 0 and reads on); a FIFO, a device, a folder are passed over unread,
// without waiting. Linux.
#ifndef CONTIENE_LEGAMI_LINUX_H
#define CONTIENE_LEGAMI_LINUX_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "legami.h"

namespace tasto {

inline constexpr std::size_t massimo_file = 1 << 20;

// The file's bytes; nothing where it is no regular file, is larger than
// limite, or a read fails.
inline std::optional<std::string> leggi_file(const char* via, std::size_t limite = massimo_file)
{
    const int fd = open(via, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    std::optional<std::string> r;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string s(limite + 1, '\0');
        std::size_t n = 0;
        ssize_t k = 1;
        while (n <= limite && (k = read(fd, s.data() + n, limite + 1 - n)) > 0)
            n += static_cast<std::size_t>(k);
        if (k >= 0 && n <= limite) {
            s.resize(n);
            r = std::move(s);
        }
    }
    close(fd);
    return r;
}

// $NAME where it is set and not empty, else ~/file.
inline std::string via_di(const char* nome, const char* file)
{
    if (const char* v = std::getenv(nome); v != nullptr && *v != '\0')
        return v;
    const char* casa = std::getenv("HOME");
    return casa == nullptr ? std::string() : std::string(casa) + "/" + file;
}

inline legami leggi_legami(insieme set = insieme::utf8)
{
    legami l;
    if (const std::string v = via_di("INPUTRC", ".inputrc"); !v.empty())
        if (const std::optional<std::string> t = leggi_file(v.c_str()))
            leggi_inputrc(*t, l);
    if (const std::string v = via_di("EDITRC", ".editrc"); !v.empty())
        if (const std::optional<std::string> t = leggi_file(v.c_str()))
            leggi_editrc(*t, l, set);
    return l;
}

} // namespace tasto

#endif
