#pragma once

#include <QList>

#include <memory>

class BuchungDTO;
class KontoDTO;

// Shares of the four areas I, V, Z and W in percent.
struct TBereichAnteile
{
    double I = 0;
    double V = 0;
    double Z = 0;
    double W = 0;
};

// Re-splits the bookings of a mixed-cost account over the four areas when
// the account's split changes.
class Kostenverteilung
{
public:
    // An information booking generated for the tax of another booking (it points to that booking).
    static bool istErzeugteSteuerbuchung(const BuchungDTO &pBuchung);

    // The area of the largest share, earlier areas winning ties: 0 = I, 1 = V, 2 = Z, 3 = W.
    static int groessterAnteil(const TBereichAnteile &pAnteile);

    // Gives the booking the new shares; the area amounts become
    // Round(amount x share) / 100 and the area taxes Round(tax x share) / 100
    // (halves to even), a cent remainder of each going to the area of the
    // largest share. The VAT pre-declaration figures follow the new split.
    static void verteilen(BuchungDTO &pBuchung, const TBereichAnteile &pAnteile);

    // In one transaction: stores the account with its new split and re-splits
    // the listed bookings of the account's club-year by it. Generated tax
    // bookings and bookings on another counter account are left as they are.
    static void speichern(const std::shared_ptr<KontoDTO> &pKonto, const QList<int> &pBuchungIDs);
};
