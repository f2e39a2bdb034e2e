#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

#include <QStringList>

// The donor list: every donor of the club-year with address and contact
// data and the receipts issued to them.
class TfdSpendenliste : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdSpendenliste(QObject *aOwner, const QString &aTitel, const QDate &aBeginnDatum, const QDate &aEndeDatum);

    void FormCreate() override;

    // "Geldzuwendung" for kind 1, "Sachzuwendung" for 2, else empty.
    static QString artBezeichnung(const QVariant &aSpendArt);
    // The parts that are not empty, joined by aTrenner.
    static QString verbinden(const QStringList &aTeile, const QString &aTrenner);

private:
    void cdsDatenBeforeOpen();
    void cdsDatenCalcFields();
    void layoutAufbauen();
};
