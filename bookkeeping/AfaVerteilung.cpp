#include "bookkeeping/AfaVerteilung.h"

#include "data/DTO_Stammdaten.h"
#include "platform/format/QVRFormat.h"

std::array<double, 4> TAfaVerteilung::prozente(const StammdatenDTO *pStammdaten)
{
    if (!pStammdaten)
        return {};
    return {pStammdaten->IProzent, pStammdaten->VProzent, pStammdaten->ZProzent, pStammdaten->WProzent};
}

int TAfaVerteilung::restBereichVon(const std::array<double, 4> &pProzent)
{
    std::array<qint64, 4> p{};
    for (size_t b = 0; b < 4; ++b)
        p[b] = QVRFormat::cents(pProzent[b]);
    if (p[W] >= p[I] && p[W] >= p[V] && p[W] >= p[Z])
        return W;
    if (p[Z] >= p[I] && p[Z] >= p[V])
        return Z;
    return p[I] >= p[V] ? I : V;
}

TAfaVerteilung TAfaVerteilung::berechnen(double pBetrag, const std::array<double, 4> &pProzent)
{
    TAfaVerteilung v;
    v.summe = QVRFormat::cents(pBetrag);
    v.restBereich = restBereichVon(pProzent);
    qint64 prozente = 0;
    for (size_t b = 0; b < 4; ++b) {
        v.anteil[b] = QVRFormat::cents(pBetrag * pProzent[b] / 100);
        prozente += QVRFormat::cents(pProzent[b]);
    }
    v.vollstaendig = prozente == 10000;
    if (v.vollstaendig)
        v.anteil[size_t(v.restBereich)] += v.differenz();
    return v;
}

qint64 TAfaVerteilung::differenz() const
{
    return summe - anteil[I] - anteil[V] - anteil[Z] - anteil[W];
}

qint64 TAfaVerteilung::teil(const std::array<bool, 4> &pBereiche) const
{
    qint64 t = 0;
    for (size_t b = 0; b < 4; ++b)
        if (pBereiche[b])
            t += anteil[b];
    return t;
}
