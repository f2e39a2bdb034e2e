#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

// The chart of accounts of the club-year, by account group: all accounts
// from 100 on that are not "frei", or only those of the own chart.
class TfdKontoplan : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdKontoplan(QObject *aOwner, const QString &aTitel, bool aEigenerKontenplan);

    void Init() override;

    bool fEigenerKontenplan = false;

private:
    void cdsDatenBeforeOpen();
};
