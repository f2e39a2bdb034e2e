#pragma once

#include "reports/U_CustomDruckHeadFootForm.h"

// The chart of asset accounts of the club-year, by asset group: all that
// are not "frei", or only those of the own chart.
class TfdInventarkontenplan : public TfrmCustomDruckHeadFootForm
{
    Q_OBJECT
public:
    TfdInventarkontenplan(QObject *aOwner, const QString &aTitel, bool aEigenerKontenplan);

    void Init() override;

    bool fEigenerKontenplan = false;

    // "linear", "degressiv", "manuell" for the kinds 1 to 3, else empty.
    static QString abschreibungArtBezeichnung(int aArt);

private:
    void cdsDatenBeforeOpen();
};
