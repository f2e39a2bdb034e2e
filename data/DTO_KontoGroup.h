/*
 * Holds the ID and label of a group that KontoDTO shares by pointer.
 */
#pragma once

#include "data/DTO_Base.h"

// Account group (lookup row).
class KontoGroupDTO : public BaseDTO
{
public:
    int ID = 0;
    QString Bezeichnung;

    KontoGroupDTO() = default;
    KontoGroupDTO(int pID, const QString &pBezeichnung) : ID(pID), Bezeichnung(pBezeichnung) {}
};
