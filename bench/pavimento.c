/* The least any such program can do: read all of standard input into memory,
   then write it back. Its memory asks for 2 MiB pages, as contiene's does. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define GRANDE ((size_t)1 << 21)

static void pagine_grandi(char *p, size_t n)
{
    size_t salto = (GRANDE - (uintptr_t)p % GRANDE) % GRANDE;
    if (n >= salto + GRANDE)
        madvise(p + salto, (n - salto) / GRANDE * GRANDE, MADV_HUGEPAGE);
}

int main(void)
{
    struct stat st;
    size_t cap = 1 << 16, len = 0;
    if (fstat(0, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        cap = (size_t)st.st_size + 1;
    char *buf = malloc(cap);
    if (!buf)
        return 1;
    pagine_grandi(buf, cap);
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
    for (size_t off = 0; off < len;) {
        ssize_t w = write(1, buf + off, len - off);
        if (w < 0)
            return 1;
        off += (size_t)w;
    }
    return 0;
}
