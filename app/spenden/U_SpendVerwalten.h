#pragma once

#include "app/U_CustomDialog.h"

class TQVRButton;

// "Spenden Verwalten": the hub of the donation section. Each button closes
// it with the code of an action that the main window carries out.
class TfrmSpendenVerwalten : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmSpendenVerwalten(QWidget *parent = nullptr);

    static int DoIt();

    TQVRButton *btnSpnderAuswaehlen = nullptr;
    TQVRButton *btnSpenderAnzeigen = nullptr;
    TQVRButton *btnGeldSpendenAnlegen = nullptr;
    TQVRButton *btnSachSpendenAnlegen = nullptr;
    TQVRButton *btnSpendenAnzeigen = nullptr;

protected:
    void btnOKClick() override;
};
