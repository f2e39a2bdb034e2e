#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomDialog.h"

class QLineEdit;
class TElsterStammdatenFelder;
class TQVRButton;

// The club-year's ELSTER master data with the certificate file and its PIN.
// Opens in view mode; Ändern edits, Speichern and OK check and save.
class TfrmElsterStammdaten : public TProtokollDialog<TfrmCustomDialog>
{
    Q_OBJECT
public:
    explicit TfrmElsterStammdaten(QWidget *parent = nullptr);
    // 1 after a successful OK, 2 after Abbrechen.
    static int DoIt();

    TElsterStammdatenFelder *panelEdit = nullptr;
    QLineEdit *EditZertifkat = nullptr;
    QLineEdit *EditZertifikatPin = nullptr;
    TQVRButton *BtnZertifikat = nullptr;
    TQVRButton *btnAendern = nullptr;
    TQVRButton *btnSpeichern = nullptr;

protected:
    void FormShow() override;

private:
    void ansichtModus();
    // The editing operations the protocol runs.
    void bearbeiten();
    void BtnZertifikatClick();
    bool pruefen();
    void speichern();
};
