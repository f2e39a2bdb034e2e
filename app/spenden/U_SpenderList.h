#pragma once

#include "app/U_CustomGridDialog.h"

class TQVRButton;

// "Namenliste aller Spender": picks a donor.
class TfrmSpenderListe : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmSpenderListe(QWidget *parent = nullptr);

    // 104 with the chosen donor, 2 cancelled (aSpenderId -1). A donor
    // handed in positions the list.
    static int DoIt(int &aSpenderId);

    TQVRButton *btnSpender = nullptr;
    int iSpenderId = -1;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;
    void fraGriddbgDatenDblClick() override;
    void fraGridbtnSuchenClick() override;

private:
    void btnSpenderClick();
};
