#pragma once

#include "platform/format/QVRFormat.h"

#include <QHash>
#include <QList>
#include <QString>

// The Kennzahlen of the VAT pre-declaration from the booking sums: the one
// computation behind the ELSTER document and the printed form. It follows
// the official form's arithmetic: a Kennzahl is written with the sign the
// form expects (bases of acquisitions and of reverse-charge purchases
// positive, input tax positive when it reduces the tax due), and Kz83 is the
// form's own total over the written figures: output taxes added, input taxes
// and the special prepayment subtracted.
namespace UStVAKennzahlen {

// Which BuchungBO sum a figure comes from.
enum class TSumme {
    Betrag,          // BetragVonSKontoNr
    UmsatzBetrag,    // SteuerPflichtigUmsatz, the base
    UmsatzSteuer,    // SteuerPflichtigUmsatz, the tax
    UStBetrag,       // getUSTBetragVonSKontoNr
    VStBetrag,       // getVSTBetragVonSKontoNr
    Bemessung,       // getBemessungsGrundlageVonSKontoNr
    AbzugVorsteuer,  // AbzugsfaehigVorsteuerVonSKontoNr
    AbzugVorsteuerJahr, // the same over the whole register year (the special prepayment)
};

// One sum the computation needs: its kind, tax account and rate argument
// (19, 7, -1 other rates, -2 every rate; unused by the kinds without a rate).
struct TQuelle
{
    TSumme summe;
    int konto;
    int satz;
    bool operator==(const TQuelle &o) const { return summe == o.summe && konto == o.konto && satz == o.satz; }
};
size_t qHash(const TQuelle &q, size_t seed = 0);

// Every sum the computation reads, each once.
const QList<TQuelle> &quellen();

// The sums in euros as BuchungBO returns them; an absent one counts as 0.
using TSummen = QHash<TQuelle, double>;

struct TKennzahl
{
    QString name;   // "Kz81"
    QString text;   // as written into the document
    bool operator==(const TKennzahl &o) const { return name == o.name && text == o.text; }
};

struct TErgebnis
{
    QList<TKennzahl> kennzahlen;   // in the document's order, Kz83 last
    qint64 kz83Cent = 0;           // the tax due (negative: a refund)
};

// pMitKz39: the period is December of a monthly filer (the special
// prepayment of the year is credited).
TErgebnis berechnen(const TSummen &pSummen, bool pMitKz39);

// Reads every sum of quellen() for the club-year and the period (both days
// inclusive) through BuchungBO; the year's sums over 01.01. to 31.12. of pJahr.
TSummen lesen(int pVereinID, QVRFormat::TDateTime pBeginn, QVRFormat::TDateTime pEnde, int pJahr);

} // namespace UStVAKennzahlen
