#pragma once

#include "app/U_CustomDialog.h"

// Chooses which chart of the club-year to edit: accounts, asset accounts or
// cost centres. The caller opens the chosen editor.
class TfrmKontenverwalten : public TfrmCustomDialog
{
    Q_OBJECT
public:
    enum TPlan : int { kKontenplan = 105, kInventarkontenplan = 109, kKostenstellenplan = 115 };

    explicit TfrmKontenverwalten(QWidget *parent = nullptr);

    // 1 with the chosen chart in aPlanNr, 2 when cancelled.
    static int DoIt(int &aPlanNr);

    int fPlanNr = 0;
    TQVRButton *btnKontenplan = nullptr;
    TQVRButton *btnInventarkontenplan = nullptr;
    TQVRButton *btnKostenstellenplan = nullptr;

private:
    void waehlen(int aPlanNr);
};
