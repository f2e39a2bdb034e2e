#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

class TReportDBText;
class TReportLabel;
class TReportVariable;

// The settlement of one cost centre or of all: every settlement row with
// its booking, income and expenses in two columns, and per cost centre the
// allocated income, the allocated expenses and the surplus.
class TfdAbrechnung : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdAbrechnung(QObject *aOwner, int aSortArt, int aBKontonr, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void Init() override;

    int fBKontoNr = -1;
    int fSortArt = 1;
    TReportVariable *varEinnahme = nullptr;
    TReportVariable *varAusgabe = nullptr;
    TReportLabel *lblUeberschuss = nullptr;

protected:
    // Puts the amount under the income or the expense total.
    void ppbDetailBeforeGenerate() override;

private:
    void cdsDatenBeforeOpen();
    void layoutAufbauen();

    TReportDBText *dbtBetrag = nullptr;
};
