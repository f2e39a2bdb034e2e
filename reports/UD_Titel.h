#pragma once

#include "reports/U_CustomDruckForm.h"

class TReportImage;

// The title page of the annual statement: method, period, club, chairman,
// tax office and numbers, who made it and when, and a signature line.
class TfdTitel : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    TfdTitel(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void FormCreate() override;

    TReportImage *imgLogo = nullptr;

private:
    void layoutAufbauen();
};
