#pragma once

#include "data/DTO_Base.h"

// A tax office as the filing library lists it.
class ElsterFinanzamtDTO : public BaseDTO
{
public:
    QString Nummer;
    QString Name;

    ElsterFinanzamtDTO() = default;
    ElsterFinanzamtDTO(const QString &pNummer, const QString &pName) : Nummer(pNummer), Name(pName) {}
};
