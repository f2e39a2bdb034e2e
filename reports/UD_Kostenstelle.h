#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

// The list of the club-year's cost centres.
class TfdKostenstelle : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdKostenstelle(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void Init() override;
};
