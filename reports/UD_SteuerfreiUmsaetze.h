#pragma once

#include "reports/U_JournalDruckForm.h"

// "Steuerfreie Umsätze": the bookings on the tax-free account 925 and the
// income shares of the areas I, V, Z that are not subject to tax, grouped
// by tax account, for every booking of the club-year.
class TfdSteuerfreiUmsaetze : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdSteuerfreiUmsaetze(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void FormCreate() override;

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();

    TBereichsFelder fBereiche;
};
