/* The least any such program can do, whatever contiene does: read all of
   standard input into memory, then write it back. A regular file is read
   with one read into one buffer of its size, on a 2 MiB boundary and advised
   to 2 MiB pages all through: a large page costs a twelfth of its bytes in
   small ones to fault in, and the boundary keeps the kernel's copy aligned
   to its source. A pipe gives no size, so it is read as fast as it gives.
   With --passa it also reads what it read once more with memchr, counting
   line ends, before it writes: the least a search that runs after the
   reading adds to it, since the word comes after the text. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define GRANDE ((size_t)1 << 21)

/* All of a regular file of n bytes, or NULL. */
static char *intero(size_t n, size_t *len)
{
    size_t cap = (n + GRANDE - 1) / GRANDE * GRANDE;
    char *buf = aligned_alloc(GRANDE, cap);
    if (!buf)
        return NULL;
    madvise(buf, cap, MADV_HUGEPAGE);
    /* One read gives it all; a read cut short, by a signal or by Linux's
       limit of some 2 GiB a call, goes on. */
    while (*len < n) {
        ssize_t r = read(0, buf + *len, n - *len);
        if (r < 0)
            return NULL;
        if (r == 0)
            break;
        *len += (size_t)r;
    }
    return buf;
}

/* All of a pipe, or NULL. Its own mapping, doubled by mremap, which moves
   page tables rather than bytes; page-aligned, since on this machine a read
   into memory a few bytes past the alignment of its source copies at a
   third of the pace. The pipe is widened to the most that any user may ask
   for (1 MiB), so the writer and the reader take turns less often. */
static char *condotto(size_t *len)
{
    size_t cap = 1 << 16;
    char *buf = mmap(NULL, cap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    fcntl(0, F_SETPIPE_SZ, 1 << 20);
    for (;;) {
        if (buf == MAP_FAILED)
            return NULL;
        ssize_t r = read(0, buf + *len, cap - *len);
        if (r < 0)
            return NULL;
        if (r == 0)
            return buf;
        *len += (size_t)r;
        if (*len == cap) {
            buf = mremap(buf, cap, 2 * cap, MREMAP_MAYMOVE);
            cap *= 2;
            if (buf != MAP_FAILED && cap >= GRANDE)
                madvise(buf, cap, MADV_HUGEPAGE);
        }
    }
}

int main(int argc, char **argv)
{
    struct stat st;
    size_t len = 0;
    char *buf = fstat(0, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        ? intero((size_t)st.st_size, &len)
        : condotto(&len);
    if (!buf)
        return 1;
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
