/* The least any such program can do: read all of standard input into memory,
   then write it back. Its memory asks for 2 MiB pages, as contiene's does.
   With --passa it also reads what it read once more, counting line ends
   with memchr, before it writes: the least a search that runs after the
   reading adds to it. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define GRANDE ((size_t)1 << 21)
/* What malloc keeps before a block of its own mapping, at most. */
#define TESTA 64
/* Linux 6.1's MADV_COLLAPSE, which these headers may not name yet. */
#define IN_UNA_VOLTA 25

/* The whole 2 MiB pages inside a block. */
static void pagine_grandi(char *p, size_t n)
{
    size_t salto = (GRANDE - (uintptr_t)p % GRANDE) % GRANDE;
    if (n >= salto + GRANDE)
        madvise(p + salto, (n - salto) / GRANDE * GRANDE, MADV_HUGEPAGE);
}

/* As contiene's reader takes the room for a long line of a file: a block
   that fills its mapping, which Linux then places on a 2 MiB boundary,
   advised from its first page, and its first 2 MiB page, where malloc wrote
   its header, made at once. A block that grows from a pipe keeps the advice
   above, as the floor always took it. */
static size_t arrotonda(size_t n)
{
    return n >= GRANDE ? (n + TESTA + GRANDE - 1) / GRANDE * GRANDE - TESTA : n;
}

static void pagine_intere(char *p, size_t n)
{
    size_t pagina = (size_t)sysconf(_SC_PAGESIZE);
    size_t dentro = (uintptr_t)p % GRANDE;
    if (n < GRANDE)
        return;
    madvise(p - dentro % pagina, n + dentro % pagina, MADV_HUGEPAGE);
    if (dentro < pagina)
        madvise(p - dentro, GRANDE, IN_UNA_VOLTA);
}

int main(int argc, char **argv)
{
    struct stat st;
    size_t cap = 1 << 16, len = 0;
    int file = fstat(0, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    if (file)
        cap = arrotonda((size_t)st.st_size + 1);
    char *buf = malloc(cap);
    if (!buf)
        return 1;
    if (file)
        pagine_intere(buf, cap);
    for (;;) {
        if (len == cap) {
            cap *= 2;
            if (!(buf = realloc(buf, cap)))
                return 1;
            pagine_grandi(buf, cap);
        }
        ssize_t r = read(0, buf + len, cap - len);
        if (r < 0)
            return 1;
        if (r == 0)
            break;
        len += (size_t)r;
    }
    if (argc > 1 && strcmp(argv[1], "--passa") == 0) {
        /* Stored where the compiler must leave it, so the pass is made. */
        static volatile size_t righe;
        for (const char *p = buf; (p = memchr(p, '\n', len - (size_t)(p - buf))) != NULL; ++p)
            ++righe;
    }
    for (size_t off = 0; off < len;) {
        ssize_t w = write(1, buf + off, len - off);
        if (w < 0)
            return 1;
        off += (size_t)w;
    }
    return 0;
}
