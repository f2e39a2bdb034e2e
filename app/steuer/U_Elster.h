#pragma once

#include "app/U_CustomDialog.h"

class TQVRButton;

// The ELSTER chooser: one button per declaration window and the master data;
// it closes with the navigation code of the chosen one.
class TfrmElster : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmElster(QWidget *parent = nullptr);
    static int DoIt();

    TQVRButton *btnEUER = nullptr;
    TQVRButton *btnSondervorauszahlung = nullptr;
    TQVRButton *btnDauerfristverlaengerung = nullptr;
    TQVRButton *QVRButton1 = nullptr;

protected:
    void btnOKClick() override;

private:
    void btnEUERClick();
};
