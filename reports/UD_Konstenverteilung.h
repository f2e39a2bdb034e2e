#pragma once

#include "reports/BereichsZahlen.h"
#include "reports/U_JournalDruckForm.h"

// The cost distribution: per Sachkonto its income and expenses and their
// split over the four areas with output and input tax, and the same
// totals over all accounts at the end.
class TfdKostenverteilung : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdKostenverteilung(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void Init() override;
    void FormCreate() override;

    // Totals over the printed accounts, in cents.
    TBereichsZahlen::TKonto summe() const { return fSumme; }

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();

    TBereichsZahlen fZahlen;
    TBereichsZahlen::TKonto fSumme;
};
