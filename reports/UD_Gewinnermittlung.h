#pragma once

#include "reports/AbschlussForm.h"

class TReportLabel;
class TReportVariable;

// The result by cash-basis accounting of a club that is not charitable:
// the non-taxable area I in the title band, the taxable areas V, Z and W
// as rows, each part with its total, and the certification block.
class TfdGewinnErmittlung : public TfrmAbschlussForm
{
    Q_OBJECT
public:
    TfdGewinnErmittlung(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void FormCreate() override;

    // "Konten 200 - 259" ... "Konten 500 - 599" for the areas 2 to 5.
    static QString bereichName(int aBereich);

    TReportVariable *ppvNichtSteuerpflichtig = nullptr;
    TReportVariable *ppvSteuerPflichtig = nullptr;
    TReportLabel *lblSNichtSteuerPflichtig = nullptr;
    TReportLabel *lblSSteuerpflichtig = nullptr;

private:
    void bereichRechnen(TClientDataSet &aDaten, bool aMitVorsteuer);
    void layoutAufbauen();

    TSQLQuery qryIBereich;
    TDataSetProvider dspIBereich;
    TClientDataSet cdsIBereich;
    TDataSource dscIBereich;
    TReportPipeline pppIBereich;
};
