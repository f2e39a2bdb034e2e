#pragma once

#include "data/DTO_Base.h"

// Club type; selects the chart-of-accounts templates.
class VereinTypeDTO : public BaseDTO
{
public:
    int ID = -1;
    QString Bezeichnung;

    VereinTypeDTO() = default;
    VereinTypeDTO(int pID, const QString &pBezeichnung) : ID(pID), Bezeichnung(pBezeichnung) {}
};
