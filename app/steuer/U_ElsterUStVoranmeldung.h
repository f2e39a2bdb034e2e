#pragma once

#include "app/U_CustomDialog.h"
#include "platform/format/QVRFormat.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QRadioButton;
class TElsterStammdatenFelder;
class TQVRButton;

// The VAT pre-declaration of a month or quarter of the current club-year:
// period, corrected flag, the ELSTER master data, and Test, Seitenansicht,
// Senden and Drucken.
class TfrmElsterUStVoranmeldung : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmElsterUStVoranmeldung(QWidget *parent = nullptr);
    // January of the register year, not corrected; 1 after OK, 2 after Abbrechen.
    static int DoIt();

    int ZeitArt = 1;
    int Zeit = 1;
    bool fBerichtigt = false;
    QVRFormat::TDateTime BeginnDatum = 0;
    QVRFormat::TDateTime EndeDatum = 0;

    QRadioButton *rbtMonatlich = nullptr;
    QRadioButton *rbtQuatal = nullptr;
    QComboBox *listZeit = nullptr;
    QCheckBox *chkBerichtigt = nullptr;
    TElsterStammdatenFelder *panelStammdaten = nullptr;
    QFrame *panWarten = nullptr;
    TQVRButton *btnTest = nullptr;
    TQVRButton *btnSeitenansicht = nullptr;
    TQVRButton *btnSenden = nullptr;
    TQVRButton *btnDrucken = nullptr;

    // Sets the period fields and their dates (the date rule).
    void setZeitraum(int pZeitArt, int pZeit);

protected:
    void FormShow() override;
    void btnOKClick() override;

private:
    void zeitListe();
    // The master-data controls from the club-year (its one store).
    void stammdatenLaden();
    void rbtMonatlichClick();
    void rbtQuatalClick();
    void listZeitChange();
    void btnDruckenClick();
    void uebermitteln(int pVorgang);
};
