#pragma once

#include "data/DTO_Base.h"

// One field of the income-surplus (EÜR) form for a club-year; identified by
// club-year and Kennzahl, no row ID.
class EUERKontoDTO : public BaseDTO
{
public:
    QString Kennzahl;
    int KurzKennzahl = 0;
    int Zeile = 0;
    int Spalte = 0;
    QString Bezeichnung;
    QString SteuerType;
    int IZuordnung = 0;
    int VZuordnung = 0;
    int ZZuordnung = 0;
    int WZuordnung = 0;
    int RechnungsWeise = 0;
    QString GegenKennzahl;
    double Betrag = 0;
    int VereinId = 0;

    EUERKontoDTO() = default;
    EUERKontoDTO(const QString &pKennzahl, int pKurzKennzahl, int pZeile, int pSpalte,
                 const QString &pBezeichnung, const QString &pSteuerType, int pIZuordnung,
                 int pVZuordnung, int pZZuordnung, int pWZuordnung, int pRechnungsWeise,
                 const QString &pGegenKennzahl, double pBetrag, int pVereinId)
        : Kennzahl(pKennzahl), KurzKennzahl(pKurzKennzahl), Zeile(pZeile), Spalte(pSpalte),
          Bezeichnung(pBezeichnung), SteuerType(pSteuerType), IZuordnung(pIZuordnung),
          VZuordnung(pVZuordnung), ZZuordnung(pZZuordnung), WZuordnung(pWZuordnung),
          RechnungsWeise(pRechnungsWeise), GegenKennzahl(pGegenKennzahl), Betrag(pBetrag),
          VereinId(pVereinId)
    {
    }
};
