#pragma once

#include "reports/U_JournalDruckForm.h"

// "Nicht abzugsfähige Vorsteuer": the bookings on account 939 and the input
// tax of the areas I, V, Z that may not deduct it, grouped by tax account,
// for every booking of the club-year.
class TfdNichtabzugsfaehigVorsteuer : public TfrmJournalDruckForm
{
    Q_OBJECT
public:
    TfdNichtabzugsfaehigVorsteuer(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                                  const QDate &aEndeDatum);

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();

    TBereichsFelder fBereiche;
};
