/*
 * Carries one cost-centre row as plain fields, zero or empty until set.
 */
#pragma once

#include "data/DTO_Base.h"

// Cost centre. GKostenstelleNmmer is the number of the parent cost centre,
// GVereinID the parent's club-year.
class KostenstelleDTO : public BaseDTO
{
public:
    int ID = 0;
    int Nummer = 0;
    QString Bezeichnung;
    QVRFormat::TDateTime DatumBegin = 0;
    QVRFormat::TDateTime DatumEnde = 0;
    // The parent is referenced by its number together with GVereinID, not by its row ID, so a
    // change of the parent's number has to be carried into this field as well.
    int GKostenstelleNmmer = 0;
    int GVereinID = 0;
    int VereinID = 0;

    KostenstelleDTO() = default;
    KostenstelleDTO(int pID, int pNummer, const QString &pBezeichnung,
                    QVRFormat::TDateTime pDatumBegin, QVRFormat::TDateTime pDatumEnde,
                    int pGKostenstelleNmmer, int pGVereinID, int pVereinID)
        : ID(pID), Nummer(pNummer), Bezeichnung(pBezeichnung), DatumBegin(pDatumBegin),
          DatumEnde(pDatumEnde), GKostenstelleNmmer(pGKostenstelleNmmer), GVereinID(pGVereinID),
          VereinID(pVereinID)
    {
    }
};
