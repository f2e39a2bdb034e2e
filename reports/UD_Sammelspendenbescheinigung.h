#pragma once

#include "platform/system/Uhr.h"
#include "reports/U_CustomDruckForm.h"

#include <QStringList>

#include <optional>

class TReportLabel;

// A thank-you letter per donor, one page each, with every receipt of the
// donor in the club-year and their total.
class TfdSammelspendenbescheinigung : public TfrmCustomDruckForm
{
    Q_OBJECT
public:
    // pSpenderList: donor IDs, or nullptr for every donor; the form keeps a copy.
    TfdSammelspendenbescheinigung(QObject *aOwner, const QStringList *pSpenderList);

    void Init() override;

    // The IDs of the list that are whole numbers, written for SQL ("7,12").
    static QString idListe(const QStringList &aListe);

    std::optional<QStringList> iSpenderList;
    // The date the letters are signed on (today).
    QDate fHeute = Uhr::heute();
    TReportLabel *EditSpender = nullptr;
    TReportLabel *EditJahr = nullptr;
    TReportLabel *EditVerein = nullptr;
    TReportLabel *EditOrt = nullptr;

private:
    void cdsDatenBeforeOpen();
    void layoutAufbauen();
};
