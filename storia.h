// What undo takes back: each change to the line as the bytes it took out
// and put in at a place, in groups, one a command (a run of typed keys, or
// vi's command with the insert that it began). Typing and Backspace grow
// the last step, so that a paste costs its length here too. Plain code.
#ifndef CONTIENE_STORIA_H
#define CONTIENE_STORIA_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "linea.h"

namespace tasto {

class storia {
public:
    // The next change begins a group of its own.
    void nuovo() { ++gruppo; }

    // s went in at pos; the cursor was at prima.
    void messo(std::size_t pos, std::string_view s, std::size_t prima)
    {
        if (passo* p = ultimo(); p && pos == p->pos + p->messo.size()) {
            p->messo += s;
            return;
        }
        passi.push_back({pos, {}, std::string(s), prima, gruppo});
    }

    // s came out from pos; the cursor was at prima.
    void tolto(std::size_t pos, std::string_view s, std::size_t prima)
    {
        if (passo* p = ultimo()) {
            const std::size_t fine = p->pos + p->messo.size();
            // The bytes that follow the last step's were there before it.
            if (pos == fine) {
                p->tolto += s;
                return;
            }
            // Backspace over what the last step put in.
            if (pos >= p->pos && pos + s.size() == fine) {
                p->messo.resize(pos - p->pos);
                return;
            }
        }
        passi.push_back({pos, std::string(s), {}, prima, gruppo});
    }

    // Takes the last group back; false where there is none.
    bool annulla(linea& l)
    {
        if (passi.empty())
            return false;
        const unsigned g = passi.back().gruppo;
        while (!passi.empty() && passi.back().gruppo == g) {
            const passo& p = passi.back();
            l.togli(p.pos, p.pos + p.messo.size());
            l.metti(p.tolto);
            l.vai(p.cursore);
            passi.pop_back();
        }
        return true;
    }

    void svuota() { passi.clear(); }

private:
    struct passo {
        std::size_t pos;
        std::string tolto;
        std::string messo;
        std::size_t cursore;
        unsigned gruppo;
    };

    passo* ultimo()
    {
        return passi.empty() || passi.back().gruppo != gruppo ? nullptr : &passi.back();
    }

    std::vector<passo> passi;
    unsigned gruppo = 0;
};

} // namespace tasto

#endif
