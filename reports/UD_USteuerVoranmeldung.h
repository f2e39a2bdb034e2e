#pragma once

#include "reports/U_CustomDruckForm.h"
#include "tax/UStVAKennzahlen.h"

#include <QHash>

// The official two-page VAT pre-declaration form of one month, quarter or
// year, filled with the Kennzahlen of the declaration builder's computation
// (UStVAKennzahlen), so that print and transmission carry the same figures.
// Page 1 (title band): header, period marks and the turnover; page 2 (the
// detail band, the data set's one row): reverse charge, input tax, totals.
class TfdUSteuerVoranmeldung : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    TfdUSteuerVoranmeldung(QObject *aOwner, bool aBerichtigt, int aZeitType, int aZeitNr, const QDate &aBeginnDatum,
                           const QDate &aEndeDatum);

    void Init() override;
    void FormCreate() override;

    // The German message when the club-year lacks its tax office or its
    // chairman (the form is then not printed); empty otherwise.
    QString fehlendeAngaben();

    // The texts of the boxes of the last generation, by component name
    // ("Kz81" base, "Kz36" euros and "Kz36Ct" cents, "Kz81Steuer" the
    // counted tax of a row without a tax Kennzahl, "Summe1" .. the totals).
    const QHash<QString, QString> &werte() const { return fWerte; }
    const UStVAKennzahlen::TErgebnis &ergebnis() const { return fErgebnis; }

    // The boxes of both pages from a computation (used before each generation).
    static QHash<QString, QString> boxWerte(const UStVAKennzahlen::TErgebnis &pErgebnis);

    bool fBerichtigt = false;
    int fZeitType = 0;
    int fZeitNr = 0;

private:
    void layoutAufbauen();
    void seite1(TReportBand *aBand);
    void seite2(TReportBand *aBand);
    void berechnen();

    QHash<QString, QString> fWerte;
    UStVAKennzahlen::TErgebnis fErgebnis;
};
