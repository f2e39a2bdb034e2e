#pragma once

#include "app/U_CustomDialog.h"

class TQVRButton;

// Buttons that open the information documents installed in the program's
// "kontenplan" folder.
class TfrmBMFInfo : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmBMFInfo(QWidget *parent = nullptr);
    static int DoIt();

    TQVRButton *btnAnschreiben = nullptr;
    TQVRButton *btnZuordnung = nullptr;
    TQVRButton *btnCheckliste = nullptr;
    TQVRButton *btnEuerZuordnung = nullptr;
    TQVRButton *btnBMF = nullptr;
    TQVRButton *btnBMF2014 = nullptr;
    TQVRButton *QVRButton1 = nullptr;
    TQVRButton *btnUSTMuster = nullptr;
    TQVRButton *QVRButton2 = nullptr;
    TQVRButton *QVRButton4 = nullptr;
    TQVRButton *QVRButton3 = nullptr;

    // The document a button opens: the program's kontenplan folder and the file name.
    static QString dokument(const QString &pDateiName);

protected:
    void FormShow() override;
};
