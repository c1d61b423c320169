// The sentinel between cout and its buffer: keeps the errno of the first
// failed write that sets one; and the guard that posts it over cout for as
// long as the guard lives.
#ifndef CONTIENE_SENTINELLA_H
#define CONTIENE_SENTINELLA_H

#include <cerrno>
#include <cstddef>
#include <iostream>
#include <streambuf>

// Between a stream and its buffer: keeps the errno of the first failed
// write that sets one, which the stream does not keep, and later calls
// would overwrite.
class sentinella final : public std::streambuf {
public:
    void sopra(std::streambuf* b) { dentro = b; }
    // The host's own reading of a failed write's errno, where its run time
    // blurs some; none where it does not.
    using interprete = int (*)(int);
    void interpreta(interprete i) { precisa = i; }
    // 0 while every write has gone through, or when the failure set none.
    int causa() const { return errore; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        errno = 0;
        const char b = traits_type::to_char_type(c);
        if (!traits_type::eq_int_type(dentro->sputc(b), traits_type::eof()))
            return c;
        fallita();
        return traits_type::eof();
    }

    std::streamsize xsputn(const char* da, std::streamsize quanti) override
    {
        errno = 0;
        const std::streamsize k = dentro->sputn(da, quanti);
        if (k < quanti)
            fallita();
        return k;
    }

    int sync() override
    {
        errno = 0;
        if (dentro->pubsync() == 0)
            return 0;
        fallita();
        return -1;
    }

private:
    void fallita()
    {
        if (errore != 0)
            return;
        errore = precisa != nullptr ? precisa(errno) : errno;
    }

    std::streambuf* dentro = nullptr;
    interprete precisa = nullptr;
    int errore = 0;
};

// cout written through a sentinel over b while the guard lives; at its end
// what is held is flushed through the sentinel, and cout has its own
// buffer back.
class guardia {
public:
    explicit guardia(std::streambuf* b, sentinella::interprete i = nullptr)
    {
        s.sopra(b);
        s.interpreta(i);
        prima = std::cout.rdbuf(&s);
    }
    guardia(const guardia&) = delete;
    guardia& operator=(const guardia&) = delete;
    guardia(guardia&&) = delete;
    guardia& operator=(guardia&&) = delete;
    ~guardia()
    {
        std::cout.flush();
        std::cout.rdbuf(prima);
    }

    int causa() const { return s.causa(); }

private:
    sentinella s;
    std::streambuf* prima = nullptr;
};

#endif
