#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

class TReportLabel;
class TReportVariable;

// The income statement of a month, a quarter or the year: income and
// expenses per account, grouped by account group, and the surplus.
class TfdGVRrechnung : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdGVRrechnung(QObject *aOwner, int aZeittype, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void Init() override;

    // The title of period kind 1, 2 or 3; empty for another kind.
    static QString titelVon(int aZeitType);

    int fZeitType = 0;
    TReportVariable *ppvEinnahme = nullptr;
    TReportVariable *ppvAusgabe = nullptr;
    TReportLabel *lblSumme = nullptr;

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void summeBeforeGenerate();
    void zeitraumBinden(TSQLQuery &aQuery);
    void layoutAufbauen();

    TSQLQuery qryEinnahme;
    TDataSetProvider dspEinnahme;
    TClientDataSet cdsEinnamhe;
    TSQLQuery qryAusgabe;
    TDataSetProvider dspAusgabe;
    TClientDataSet cdsAusgabe;
    QHash<int, double> fAusgaben;
};
