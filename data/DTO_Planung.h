/*
 * Carries one planned amount for a year, an account and a cost centre. The last two are referenced
 * by their numbers and not by row IDs, so renumbering affects these rows.
 */
#pragma once

#include "data/DTO_Base.h"

// Budget line.
class PlanungDTO : public BaseDTO
{
public:
    int ID = 0;
    int Jahr = 0;
    int KontoNummer = 0;
    int KostenstelleNummer = 0;
    double PlanBetrag = 0;
    QString Bemerkung;
    int VereinID = 0;

    PlanungDTO() = default;
    PlanungDTO(int pID, int pJahr, int pKontoNummer, int pKostenstelleNummer, double pPlanBetrag,
               const QString &pBemerkung, int pVereinID)
        : ID(pID), Jahr(pJahr), KontoNummer(pKontoNummer), KostenstelleNummer(pKostenstelleNummer),
          PlanBetrag(pPlanBetrag), Bemerkung(pBemerkung), VereinID(pVereinID)
    {
    }
};
