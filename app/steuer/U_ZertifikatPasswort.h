#pragma once

#include "app/U_CustomDialog.h"
#include "platform/system/GuardedPin.h"

class QCheckBox;
class QLineEdit;
class TQVRButton;

// Asks for the certificate file and its PIN before an authenticated
// transmission and proves both with the client library.
class TfrmZertifkatPasswort : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmZertifkatPasswort(QWidget *parent = nullptr);
    // Wipes the PIN field.
    ~TfrmZertifkatPasswort() override;
    // 1 when certificate and PIN were proved (both then in the current
    // club-year's master data in memory, the PIN in guarded memory only),
    // 2 after Abbrechen.
    static int DoIt();

    QString fZertifikatPfad;
    GuardedPin fZertifikatPasswort;

    QLineEdit *editZertifikatPfad = nullptr;
    QLineEdit *EditZertifikat = nullptr;
    TQVRButton *BtnZertifikat = nullptr;
    QLineEdit *editZertifkatPasswort = nullptr;
    QCheckBox *chbPinSpeichert = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;

private:
    void BtnZertifikatClick();
    void pfadZeigen();
};
