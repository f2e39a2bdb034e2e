#pragma once

#include "data/DTO_Base.h"

// Tax-exemption notice as a record of its own (backup files of early versions).
class FreistellungsbescheinigungDTO : public BaseDTO
{
public:
    int ID = 0;
    QVRFormat::TDateTime ErstelltAm = 0;
    QVRFormat::TDateTime GueltigtAb = 0;
    QString GueltigtFor;

    FreistellungsbescheinigungDTO() = default;
    FreistellungsbescheinigungDTO(int pID, QVRFormat::TDateTime pErstelltAm,
                                  QVRFormat::TDateTime pGueltigtAb, const QString &pGueltigtFor)
        : ID(pID), ErstelltAm(pErstelltAm), GueltigtAb(pGueltigtAb), GueltigtFor(pGueltigtFor)
    {
    }
};
