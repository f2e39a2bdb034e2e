#pragma once

#include "data/DTO_Base.h"

// Asset group (lookup row).
class InventarGroupDTO : public BaseDTO
{
public:
    int ID = 0;
    QString Bezeichnung;

    InventarGroupDTO() = default;
    InventarGroupDTO(int pID, const QString &pBezeichnung) : ID(pID), Bezeichnung(pBezeichnung) {}
};
