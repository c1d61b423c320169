// A redirected standard input on Windows, read by what it begins with: a
// UTF-16 BOM (little- or big-endian, as Notepad's "Unicode" and PowerShell
// 5's > write it) makes it UTF-16, held as UTF-8 as the console's text is;
// a UTF-8 BOM is left out of the text; any other input is its bytes as
// they are. Plain code, over a source of the input's raw bytes, so that
// the tests run it on every host.
//
// The raw bytes come unaltered (the run time's binary mode): a UTF-16
// unit may hold a byte 0x1A or 0x0D. Of the text mode's rules, the reader
// already takes out a CR before LF (a_capo::cr_lf); a byte 0x1A, which
// ended a text-mode input, still ends the bytes, and a U+001A the UTF-16,
// as at a console.
#ifndef CONTIENE_RIDIRETTO_H
#define CONTIENE_RIDIRETTO_H

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "riga.h"
#include "utf16.h"

// How a redirected input is read: not known until its first bytes are.
enum class codifica { da_scoprire, tale_quale, utf16le, utf16be };

// The units of a source of bytes, two bytes a unit in the order of c,
// utf16le or utf16be; a byte left alone at the end is U+FFFD.
class unita_da_byte final : public fonte16 {
public:
    unita_da_byte(fonte& da, codifica c, std::string gia)
        : f(da)
        , ordine(c)
        , attesa(std::move(gia))
    {
    }

    std::ptrdiff_t leggi(char16_t* dove, std::size_t quanti) override
    {
        for (;;) {
            const std::size_t k = std::min(quanti, attesa.size() / 2);
            if (k > 0)
                return converti(dove, k);
            if (finita) {
                if (attesa.empty())
                    return 0;
                attesa.clear();
                *dove = u'\ufffd';
                return 1;
            }
            const std::size_t prima = attesa.size();
            attesa.resize(prima + 2 * std::max<std::size_t>(quanti, 1));
            const std::ptrdiff_t r = f.leggi(attesa.data() + prima, attesa.size() - prima);
            attesa.resize(prima + (r > 0 ? static_cast<std::size_t>(r) : 0));
            if (r < 0)
                return -1;
            finita = r == 0;
        }
    }

private:
    std::ptrdiff_t converti(char16_t* dove, std::size_t k)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(attesa.data());
        for (std::size_t i = 0; i < k; ++i) {
            const unsigned a = p[2 * i];
            const unsigned b = p[2 * i + 1];
            dove[i] = static_cast<char16_t>(ordine == codifica::utf16be ? a << 8 | b : b << 8 | a);
        }
        attesa.erase(0, 2 * k);
        return static_cast<std::ptrdiff_t>(k);
    }

    fonte& f;
    const codifica ordine;
    // Bytes read and not yet made units.
    std::string attesa;
    bool finita = false;
};

class fonte_ridiretta final : public fonte {
public:
    explicit fonte_ridiretta(fonte& da)
        : f(da)
    {
    }

    std::ptrdiff_t leggi(char* dove, std::size_t quanti) override
    {
        if (c == codifica::da_scoprire && !scopri(quanti))
            return -1;
        if (utf8)
            return utf8->leggi(dove, quanti);
        return tali_quali(dove, quanti);
    }

    // The rest of the file for its bytes; UTF-16 gives no measure of its
    // UTF-8, and its lines grow as they come.
    stanza fai_spazio() override { return c == codifica::tale_quale ? f.fai_spazio() : stanza {}; }

    codifica letta() const { return c; }

private:
    // Reads until the bytes read are no longer the start of a BOM, so that
    // a line whose first bytes are none is not held waiting for more; then
    // knows the input's codifica. False, with errno set, where a read
    // fails: what was read is kept for the next try.
    bool scopri(std::size_t quanti)
    {
        while (forse_bom(inizio) && !fine_prima) {
            const std::size_t prima = inizio.size();
            inizio.resize(prima + quanti);
            const std::ptrdiff_t r = f.leggi(inizio.data() + prima, quanti);
            inizio.resize(prima + (r > 0 ? static_cast<std::size_t>(r) : 0));
            if (r < 0)
                return false;
            fine_prima = r == 0;
        }
        const std::string_view v(inizio);
        if (v.starts_with("\xFF\xFE") || v.starts_with("\xFE\xFF")) {
            c = v[0] == '\xFF' ? codifica::utf16le : codifica::utf16be;
            unita = std::make_unique<unita_da_byte>(f, c, inizio.substr(2));
            utf8 = std::make_unique<fonte_utf8>(*unita, a_capo::cr_lf);
            inizio.clear();
            return true;
        }
        c = codifica::tale_quale;
        dato = v.starts_with(bom_utf8) ? bom_utf8.size() : 0;
        finita = fine_prima;
        return true;
    }

    // Whether v is shorter than a BOM that it begins.
    static bool forse_bom(std::string_view v)
    {
        constexpr std::string_view bom[] = {"\xFF\xFE", "\xFE\xFF", bom_utf8};
        return std::ranges::any_of(
            bom, [v](std::string_view b) { return v.size() < b.size() && b.starts_with(v); });
    }

    // The bytes as they are, those read to know the codifica first; up to
    // the first 0x1A, the input's end in text mode.
    std::ptrdiff_t tali_quali(char* dove, std::size_t quanti)
    {
        if (finita && dato == inizio.size())
            return 0;
        std::size_t k = 0;
        if (dato < inizio.size()) {
            k = std::min(quanti, inizio.size() - dato);
            std::memcpy(dove, inizio.data() + dato, k);
            dato += k;
        } else {
            const std::ptrdiff_t r = f.leggi(dove, quanti);
            if (r <= 0) {
                finita = r == 0;
                return r;
            }
            k = static_cast<std::size_t>(r);
        }
        if (const void* z = std::memchr(dove, 0x1A, k)) {
            k = static_cast<std::size_t>(static_cast<const char*>(z) - dove);
            finita = true;
            inizio.clear();
            dato = 0;
        }
        return static_cast<std::ptrdiff_t>(k);
    }

    static constexpr std::string_view bom_utf8 = "\xEF\xBB\xBF";

    fonte& f;
    codifica c = codifica::da_scoprire;
    // The bytes read to know the codifica, and how many of them are out.
    std::string inizio;
    std::size_t dato = 0;
    bool fine_prima = false;
    bool finita = false;
    std::unique_ptr<unita_da_byte> unita;
    std::unique_ptr<fonte_utf8> utf8;
};

#endif
