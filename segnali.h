// The terminal's mode while the line editor holds it, and the signals that
// would leave it so.
//
// Every way out passes through rimetti(), the one place that puts the
// terminal back as the program found it: the end of a run, a signal whose
// own action ends the process, and Ctrl-Z, which stops it. A process in the
// background that changes the terminal's settings is sent SIGTTOU, which
// would stop it again; a job stopped and then sent SIGTERM and SIGCONT
// (bash's kill %1) must end, as cat does. So SIGTTOU is held back around
// every change, and the editor's mode is only set in the foreground.
#ifndef CONTIENE_SEGNALI_H
#define CONTIENE_SEGNALI_H

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <termios.h>
#include <unistd.h>

namespace tasto {

// What the handlers share with the editor. voluto: the editor holds the
// terminal, from before the first prompt to the end; messo: the editor's
// mode is set now, which it is not while the job is stopped.
struct stato_segnali {
    termios prima {};
    termios crudo {};
    volatile std::sig_atomic_t voluto = 0;
    volatile std::sig_atomic_t messo = 0;
    volatile std::sig_atomic_t ridisegna = 0;
    volatile std::sig_atomic_t ridimensionata = 0;
};

inline stato_segnali segnali;

// t set on the terminal, SIGTTOU held back meanwhile; safe in a handler.
inline bool imposta(const termios& t)
{
    sigset_t s;
    sigset_t prima;
    sigemptyset(&s);
    sigaddset(&s, SIGTTOU);
    sigprocmask(SIG_BLOCK, &s, &prima);
    const bool fatto = tcsetattr(0, TCSANOW, &t) == 0;
    sigprocmask(SIG_SETMASK, &prima, nullptr);
    return fatto;
}

// The terminal as it was.
inline void rimetti()
{
    const int e = errno;
    if (segnali.messo != 0) {
        segnali.messo = 0;
        (void)imposta(segnali.prima);
    }
    errno = e;
}

// The editor's mode, but in the background of the terminal: there it would
// be the shell's terminal that the editor set.
inline void prendi()
{
    const int e = errno;
    const pid_t g = tcgetpgrp(0);
    if (segnali.voluto != 0 && segnali.messo == 0 && (g == -1 || g == getpgrp())) {
        segnali.messo = 1;
        (void)imposta(segnali.crudo);
    }
    errno = e;
}

// The signal's own action, taken at once.
inline void propria(int s)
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
    propria(s);
}

// Ctrl-Z: the terminal as it was while stopped; the continuation takes it
// again (riprendi).
inline void ferma(int s)
{
    const int e = errno;
    rimetti();
    struct sigaction a { };
    sigaction(s, nullptr, &a);
    propria(s);
    sigaction(s, &a, nullptr);
    errno = e;
}

// Continued, by fg or by a shell's kill: in the foreground the editor's
// mode again, and the question and the line drawn anew.
inline void riprendi(int /*s*/)
{
    prendi();
    segnali.ridisegna = 1;
}

inline void ridimensiona(int /*s*/)
{
    segnali.ridimensionata = 1;
}

// The signals whose own action ends the process (POSIX's and Linux's
// "Term" and "Core"); the real-time ones are added by number.
inline constexpr int mortali[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
    SIGPROF, SIGPOLL, SIGPWR, SIGSYS};

// The handlers, set for as long as the editor holds the terminal, and the
// old ones put back after; a signal that was ignored stays so.
class gestori {
public:
    gestori()
    {
        for (const int s : mortali)
            metti(s, termina);
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
            metti(s, termina);
        metti(SIGTSTP, ferma);
        metti(SIGCONT, riprendi);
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
        if (n == std::size(vecchi))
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
    // The fixed ones, Ctrl-Z, fg and a resize among them, and Linux's 33
    // real-time signals at most.
    vecchio vecchi[std::size(mortali) + 3 + 33] {};
    std::size_t n = 0;
};

// While a line is edited, the signals whose handlers draw again are held
// back, and let through only while the editor waits for a key (aperto): one
// that came while keys were handled is then seen before the wait, and one
// that comes during it ends the wait; none comes in the middle of a redraw.
class trattenuti {
public:
    trattenuti()
    {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGWINCH);
        sigaddset(&s, SIGTSTP);
        sigaddset(&s, SIGCONT);
        sigprocmask(SIG_BLOCK, &s, &prima);
    }
    trattenuti(const trattenuti&) = delete;
    trattenuti& operator=(const trattenuti&) = delete;
    trattenuti(trattenuti&&) = delete;
    trattenuti& operator=(trattenuti&&) = delete;
    ~trattenuti() { sigprocmask(SIG_SETMASK, &prima, nullptr); }

    const sigset_t* aperto() const { return &prima; }

private:
    sigset_t prima {};
};

} // namespace tasto

#endif
