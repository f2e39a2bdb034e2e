#pragma once

#include <QtGlobal>

// Memory for a whole file read at once, released when the object goes.
// Where the system offers large pages it asks for them: reading tens of
// megabytes into fresh small pages costs a page fault for every 4 KB, more
// than the reading itself.
class TGrosserPuffer
{
public:
    // pGroesse bytes; data() is null when the memory cannot be had.
    explicit TGrosserPuffer(qsizetype pGroesse);
    ~TGrosserPuffer();
    TGrosserPuffer(const TGrosserPuffer &) = delete;
    TGrosserPuffer &operator=(const TGrosserPuffer &) = delete;

    char *data() const { return fDaten; }
    qsizetype groesse() const { return fGroesse; }

private:
    void *fBereich = nullptr;
    std::size_t fBereichGroesse = 0;
    char *fDaten = nullptr;
    qsizetype fGroesse = 0;
};
