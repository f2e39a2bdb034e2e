#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

// The bookings behind the income-surplus statement: for each line, every
// booking of the accounts mapped to it with its area split and the share
// the line counts, for income (2) or expenses (4).
class TfdEuerJournal : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdEuerJournal(QObject *aOwner, const QString &aTitel, int pEuerJournal);

    void Init() override;

    int iEuerJournal = 4;

private:
    void cdsDatenBeforeOpen();
    void layoutAufbauen();
};
