/* The least a dialogue of two lines can do: read two lines with fgets and
   write three with puts. What contiene's start-up is set against. */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char m[256] = "", n[256] = "";
    puts("inserisci la prima parola");
    if (fgets(m, sizeof m, stdin))
        m[strcspn(m, "\n")] = '\0';
    puts("inserisci la parola da cercare");
    if (fgets(n, sizeof n, stdin))
        n[strcspn(n, "\n")] = '\0';
    fputs(n, stdout);
    fputs(strstr(m, n) ? " e' contenuta in " : " non e' contenuta in ", stdout);
    puts(m);
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
