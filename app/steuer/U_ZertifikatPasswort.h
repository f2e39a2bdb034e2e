#pragma once

#include "app/U_CustomDialog.h"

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
    // 1 when certificate and PIN were proved (both then in the current
    // club-year's master data in memory), 2 after Abbrechen.
    static int DoIt();

    QString fZertifikatPfad;
    QString fZertifikatPasswort;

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
