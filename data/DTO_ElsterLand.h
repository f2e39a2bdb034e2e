#pragma once

#include "data/DTO_Base.h"

// A federal state as the filing library lists it.
class ElsterLandDTO : public BaseDTO
{
public:
    QString Nummer;
    QString Name;

    ElsterLandDTO() = default;
    ElsterLandDTO(const QString &pNummer, const QString &pName) : Nummer(pNummer), Name(pName) {}
};
