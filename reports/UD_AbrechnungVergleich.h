#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

class TReportLabel;

// The settled amounts per cost centre and account compared with the plan
// of the club-year's year.
class TfdAbrechnungVergleich : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdAbrechnungVergleich(QObject *aOwner, int aBKontonr, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void Init() override;
    void FormCreate() override;

    // "im Jahr" for a plan year, "nicht vohanden" without a plan.
    static QString jahrText(const QString &aJahr);

    int fBKontoNr = -1;
    TReportLabel *lblImJahr = nullptr;

private:
    void cdsDatenBeforeOpen();
    void layoutAufbauen();
};
