#pragma once

#include "app/U_CustomGridDialog.h"

class QCheckBox;

// Picks the donation receipt to print, among every receipt of the club-year
// with its donor.
class TfrmSpendenliste : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmSpendenliste(QWidget *parent = nullptr);

    // 1 with the receipt's ID (0 after Abbrechen) and the state of "Haken manuell einsetzen".
    static int DoIt(int &aSpendID, bool &aHacken);

    // "Geld Spend" for kind 1, "Sach Spend" for 2, else empty.
    static QString spendArtBezeichnung(int aArt);

    int fSpendID = 0;
    QCheckBox *chkHacken = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void fraGriddbgDatenDblClick() override;
};
