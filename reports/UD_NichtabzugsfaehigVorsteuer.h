#pragma once

#include "reports/U_JournalDruckForm.h"

#include <array>

// "Nicht abzugsfähige Vorsteuer": the bookings on account 939 and the input
// tax of the areas I, V, Z that may not deduct it, grouped by tax account,
// for every booking of the club-year.
class TfdNichtabzugsfaehigVorsteuer : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdNichtabzugsfaehigVorsteuer(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                  const QDate &aEndeDatum);

    struct TZeile
    {
        int sKonto = 0;
        double sBetrag = 0;
        std::array<double, 3> steuern{}, anteile{};   // I, V, Z
        std::array<int, 3> abzug{};                   // IS_I/V/Z_ABZUGFAEHIG
    };
    static double steuer(const TZeile &aZeile);
    static double anteil(const TZeile &aZeile);

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();
};
