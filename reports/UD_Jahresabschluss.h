#pragma once

#include "reports/AbschlussForm.h"

class TReportLabel;
class TReportVariable;

// The year-end statement of a charitable club: per area its income,
// expenses, share of the depreciation and its gain or loss, the total
// result and the certification block.
class TfdJahresabschluss : public TfrmAbschlussForm
{
    Q_OBJECT
public:
    TfdJahresabschluss(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void FormCreate() override;

    TReportVariable *ppvGewinnInsgesamt = nullptr;
    TReportLabel *lblInsgesamt = nullptr;

private:
    void cdsDatenCalcFields();
    void layoutAufbauen();
};
