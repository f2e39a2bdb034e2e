#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

class TReportVariable;

// Income and expenses per area of the club, each split into what was
// booked on the area's own accounts and what was allocated to it from the
// shared accounts from 600 on.
class TfdKostenzusammenstellung : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdKostenzusammenstellung(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum,
                              const QDate &aEndeDatum);

    // "200 bis 259" ... "500 bis 599" for the areas 2 to 5.
    static QString kontoBereich(int aBereich);
    // An expense text without its sign ("-1.234,00" -> "1.234,00"); "0,00" stays.
    static QString ohneVorzeichen(const QString &aText);

    TReportVariable *ppvEinnahme = nullptr;
    TReportVariable *ppvAusgabe = nullptr;
    TReportVariable *ppvSummaryEinnahme = nullptr;
    TReportVariable *ppvSummaryAusgabe = nullptr;

private:
    void cdsDatenCalcFields();
    void layoutAufbauen();
};
