#pragma once

#include "reports/AbschreibungsAnteile.h"
#include "reports/U_CustomDruckHeadFootForm.h"

class TReportDBCalc;
class TReportImage;
class TReportVariable;

// What the year-end reports share: a title band with room for a subtitle
// above the column captions, amount cells and their sums, the shares of the
// year's depreciation in the four areas and the certification block.
class TfrmAbschlussForm : public TfrmCustomDruckHeadFootForm, public TAbschreibungsAnteile
{
    Q_OBJECT
public:
    TfrmAbschlussForm(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    TReportImage *imgLogo = nullptr;

    // The share of area aBereich (2 I ... 5 W); 0 for any other.
    double abschreibungVon(int aBereich) const;

    // Income + expenses - depreciation split into gain (above 0) and loss.
    static void gewinnVerlust(double aEinnahme, double aAusgabe, double aAbschreibung, double &aGewinn,
                              double &aVerlust);
    // Area expenses of the period without the investments on 990, plus the
    // area's deductible input tax on them when aMitVorsteuer.
    static double bereichAusgabe(int aBereich, const QDate &aBeginn, const QDate &aEnde, bool aMitVorsteuer);

    // The five figure columns of an area row: field, caption and left edge.
    struct TSpalte
    {
        const char *caption;
        const char *feld;
        double links;
    };
    static const TSpalte kSpalten[5];
    static constexpr double kSpaltenBreite = 90;

protected:
    // Adds the five figure fields to an area dataset.
    static void bereichFelder(TClientDataSet &aDaten);
    // The figures of the current area row (its ID the area code) for the form's period.
    void bereichRechnen(TClientDataSet &aDaten, bool aMitVorsteuer);
    // Title band: aZusatz more rows of height for texts under the title;
    // the column captions come below them.
    void titelErweitern(double aZusatz);
    void spalte(const QString &aCaption, double aLinks, double aBreite, Qt::Alignment aAusrichtung = Qt::AlignRight);
    // The year's depreciation and its shares.
    void abschreibungVerteilen();
    // "Die vorstehende Gewinnermittlung ..." with the signature lines, from aOben in aBand.
    void bestaetigung(TReportBand *aBand, double aOben, const QString &aVereinVorsatz);

    TReportDBCalc *summe(TReportComponentOwner *aBand, const QString &aName, const QString &aFeld, double aLinks,
                         double aOben, double aBreite, const QString &aFormat, bool aFett);

    double fTitelZusatz = 0;
};
