// The terminal's mode while the editor holds it, and the signals that
// would leave it so: Linux with glibc, where the line editor is built.
//
// Every way out passes through rimetti(), the one place that puts the
// terminal back as the program found it: the end of a run, a signal whose
// own action ends the process, and Ctrl-Z, which stops it.
#ifndef CONTIENE_SEGNALI_H
#define CONTIENE_SEGNALI_H

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <termios.h>

namespace tasto {

// What the handlers share with the editor. preso is set while the terminal
// is in the editor's mode, so that a signal before or after leaves the
// terminal alone.
struct stato_segnali {
    termios prima {};
    volatile std::sig_atomic_t preso = 0;
    volatile std::sig_atomic_t ridisegna = 0;
    volatile std::sig_atomic_t misura = 0;
};

inline stato_segnali segnali;

// The terminal as it was; safe in a signal handler (tcsetattr is
// async-signal-safe).
inline void rimetti()
{
    if (segnali.preso != 0)
        tcsetattr(0, TCSANOW, &segnali.prima);
}

// From now on the terminal is the editor's, until rimetti.
inline void prendi_terminale()
{
    segnali.preso = 1;
}

inline void lascia_terminale()
{
    rimetti();
    segnali.preso = 0;
}

// The signal's own action, taken at once.
inline void predefinito(int s)
{
    struct sigaction a { };
    a.sa_handler = SIG_DFL;
    sigemptyset(&a.sa_mask);
    sigaction(s, &a, nullptr);
    sigset_t m;
    sigemptyset(&m);
    sigaddset(&m, s);
    sigprocmask(SIG_UNBLOCK, &m, nullptr);
    (void)raise(s);
}

// A signal whose own action ends the process: the terminal as it was, then
// that end, so that the shell sees the status it expects (128 + s).
inline void termina(int s)
{
    rimetti();
    predefinito(s);
}

// Ctrl-Z: the terminal as it was while stopped, the editor's mode again
// after, and the line drawn anew.
inline void sospendi(int s)
{
    const int e = errno;
    termios ora {};
    const bool letta = tcgetattr(0, &ora) == 0;
    rimetti();
    struct sigaction a { };
    sigaction(s, nullptr, &a);
    predefinito(s);
    sigaction(s, &a, nullptr);
    if (letta && segnali.preso != 0)
        tcsetattr(0, TCSANOW, &ora);
    segnali.ridisegna = 1;
    errno = e;
}

inline void ridimensiona(int /*s*/)
{
    segnali.misura = 1;
}

// The signals whose own action ends the process (POSIX's and Linux's
// "Term" and "Core"); the real-time ones are added by number.
inline constexpr int mortali[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
    SIGPROF, SIGPOLL, SIGPWR, SIGSYS};

// The handlers, set for as long as the terminal is in the editor's mode,
// and the old ones put back after; a signal that was ignored stays so. The
// program's reads and writes go on after one; the wait for a key is
// another matter (trattenuti).
class gestori {
public:
    gestori()
    {
        for (const int s : mortali)
            metti(s, termina);
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
            metti(s, termina);
        metti(SIGTSTP, sospendi);
        metti(SIGWINCH, ridimensiona);
    }
    gestori(const gestori&) = delete;
    gestori& operator=(const gestori&) = delete;
    gestori(gestori&&) = delete;
    gestori& operator=(gestori&&) = delete;
    ~gestori()
    {
        for (std::size_t i = 0; i < n; ++i)
            sigaction(vecchi[i].s, &vecchi[i].a, nullptr);
    }

private:
    void metti(int s, void (*h)(int))
    {
        if (n == massimo)
            return;
        vecchi[n].s = s;
        if (sigaction(s, nullptr, &vecchi[n].a) != 0 || vecchi[n].a.sa_handler == SIG_IGN)
            return;
        struct sigaction a { };
        a.sa_handler = h;
        a.sa_flags = SA_RESTART;
        sigemptyset(&a.sa_mask);
        if (sigaction(s, &a, nullptr) == 0)
            ++n;
    }

    struct vecchio {
        int s = 0;
        struct sigaction a { };
    };
    // The fixed ones, Ctrl-Z and a resize among them, and Linux's 33
    // real-time signals at most.
    static constexpr std::size_t massimo = std::size(mortali) + 2 + 33;
    vecchio vecchi[massimo] {};
    std::size_t n = 0;
};

// While a line is edited, the signals whose handlers ask for a redraw are
// held back, and let through only while the editor waits for a key: one
// that came while keys were handled is then seen before the wait, and one
// that comes during it ends the wait.
class trattenuti {
public:
    trattenuti()
    {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGWINCH);
        sigaddset(&s, SIGTSTP);
        sigprocmask(SIG_BLOCK, &s, &prima);
    }
    trattenuti(const trattenuti&) = delete;
    trattenuti& operator=(const trattenuti&) = delete;
    trattenuti(trattenuti&&) = delete;
    trattenuti& operator=(trattenuti&&) = delete;
    ~trattenuti() { sigprocmask(SIG_SETMASK, &prima, nullptr); }

    sigset_t prima {};
};

} // namespace tasto

#endif
