#pragma once

#include "app/U_CustomGridDialog.h"

class QGroupBox;

// Picks one booking on a counter account 200 to 899 that is not yet fully
// assigned to cost centres.
class TfrmBuchungliste : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmBuchungliste(QWidget *parent = nullptr);

    // 1 = chosen, pBuchungID = the booking's ID.
    static int DoIt(int &pBuchungID);

    QGroupBox *grbBuchungInfo = nullptr;
    int iBuchungID = -1;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void fraGriddbgDatenDblClick() override { btnOKClick(); }
};
