#pragma once

#include "app/U_CustomDialog.h"

#include <functional>

class TQVRButton;

// The ELSTER chooser: one button per declaration window and the master data;
// it closes with the navigation code of the chosen one.
class TfrmElster : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmElster(QWidget *parent = nullptr);
    static int DoIt();

    // The income-surplus hint dialog shown before 127 is returned; its result
    // does not matter. Empty: no hint.
    static std::function<int()> &euerInfo();

    TQVRButton *btnEUER = nullptr;
    TQVRButton *btnSondervorauszahlung = nullptr;
    TQVRButton *btnDauerfristverlaengerung = nullptr;
    TQVRButton *QVRButton1 = nullptr;

protected:
    void btnOKClick() override;

private:
    void btnEUERClick();
};
