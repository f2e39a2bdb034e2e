#pragma once

#include "reports/U_JournalDruckForm.h"

#include <array>

// "Steuerfreie Umsätze": the bookings on the tax-free account 925 and the
// income shares of the areas I, V, Z that are not subject to tax, grouped
// by tax account, for every booking of the club-year.
class TfdSteuerfreiUmsaetze : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdSteuerfreiUmsaetze(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void FormCreate() override;

    // Tax-free revenue and share of one booking.
    struct TZeile
    {
        int sKonto = 0;
        double betrag = 0;
        std::array<double, 3> betraege{}, anteile{};   // I, V, Z
        std::array<int, 3> abzug{};                    // IS_I/V/Z_ABZUGFAEHIG
    };
    static double einnahmen(const TZeile &aZeile);
    static double anteil(const TZeile &aZeile);

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();
};
