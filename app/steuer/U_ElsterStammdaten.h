#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomDialog.h"

class QLineEdit;
class TElsterStammdatenFelder;
class TQVRButton;

// The club-year's ELSTER master data with the certificate file and its PIN.
// Opens in view mode; Ändern edits, Speichern and OK check and save. Once
// the data are stored (also by Ja to the question of Escape, the close box
// or Abbrechen) the dialog closes as after OK, so that the caller shows them.
class TfrmElsterStammdaten : public TProtokollDialog<TfrmCustomDialog>
{
    Q_OBJECT
public:
    explicit TfrmElsterStammdaten(QWidget *parent = nullptr);
    // 1 after a successful OK or once stored, 2 after Abbrechen without a store.
    static int DoIt();

    TElsterStammdatenFelder *panelEdit = nullptr;
    QLineEdit *EditZertifkat = nullptr;
    QLineEdit *EditZertifikatPin = nullptr;
    TQVRButton *BtnZertifikat = nullptr;
    TQVRButton *btnAendern = nullptr;
    TQVRButton *btnSpeichern = nullptr;

protected:
    void FormShow() override;
    void btnAbbrechenClick() override;

private:
    void ansichtModus();
    // The editing operations the protocol runs.
    void bearbeiten();
    void BtnZertifikatClick();
    bool pruefen();
    void speichern();

    bool fGespeichert = false;
};
