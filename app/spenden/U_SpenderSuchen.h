#pragma once

#include "app/U_CustomDialog.h"

class QLineEdit;
class QRadioButton;

// "Spender Suchen": finds a donor by name and first name or by number.
class TfrmSpenderSuchen : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmSpenderSuchen(QWidget *parent = nullptr);

    // 1 with the donor found (-1 when none), 2 cancelled.
    static int DoIt(int &pSpenderId);

    QRadioButton *rbName = nullptr;
    QRadioButton *rbNummer = nullptr;
    QLineEdit *editName = nullptr;
    QLineEdit *editVorname = nullptr;
    QLineEdit *editNummer = nullptr;
    int iSpenderId = -1;

protected:
    void btnOKClick() override;
};
