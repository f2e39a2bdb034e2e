#pragma once

#include "data/DTO_Base.h"

// Cost-centre share of a booking (settlement).
class AbrechnungDTO : public BaseDTO
{
public:
    int ID = 0;
    int KostenstelleNummer = 0;
    QString Bemerkung;
    int BuchungID = 0;
    double Betrag = 0;
    int VereinID = 0;

    AbrechnungDTO() = default;
    AbrechnungDTO(int pID, int pKostenstelleNummer, const QString &pBemerkung, int pBuchungID,
                  double pBetrag, int pVereinID)
        : ID(pID), KostenstelleNummer(pKostenstelleNummer), Bemerkung(pBemerkung),
          BuchungID(pBuchungID), Betrag(pBetrag), VereinID(pVereinID)
    {
    }
};
