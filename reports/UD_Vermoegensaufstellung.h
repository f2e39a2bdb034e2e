#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

class TReportDBCalc;

// The statement of assets: each financial account at the beginning (its
// opening bookings) and the end of the year with the change, plus the
// totals of the asset register.
class TfdVermoegensaufstellung : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdVermoegensaufstellung(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                             const QDate &aEndeDatum);

    void FormCreate() override;

private:
    void layoutAufbauen();

    TSQLQuery qrySaldo;
    TDataSetProvider dspSaldo;
    TClientDataSet cdsSaldo;
    TSQLQuery qryInventar;
    TDataSetProvider dspInventar;
    TClientDataSet cdsInventar;
    TDataSource dscInventar;
    TReportPipeline pppInventar;
    TReportDBCalc *dbcBetrag = nullptr;
    TReportDBCalc *dbcSaldo = nullptr;
    TReportDBCalc *dbcAenderung = nullptr;
};
