#pragma once

#include "data/DTO_Base.h"

// Assignment of an account to an EÜR field.
class EUERKontoMapDTO : public BaseDTO
{
public:
    QString Kennzahl;
    int KontoNummer = 0;
    int VereinId = 0;

    EUERKontoMapDTO() = default;
    EUERKontoMapDTO(const QString &pKennzahl, int pKontoNummer, int pVereinId)
        : Kennzahl(pKennzahl), KontoNummer(pKontoNummer), VereinId(pVereinId)
    {
    }

    // Key of the map lists: Kennzahl_KontoNummer_VereinId, e.g. "103_600_7".
    QString getIndex() const
    {
        return Kennzahl + QLatin1Char('_') + QString::number(KontoNummer) + QLatin1Char('_')
               + QString::number(VereinId);
    }
};
