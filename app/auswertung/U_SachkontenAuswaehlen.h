#pragma once

#include "app/U_CustomGridDialog.h"

class QCheckBox;

// An account with counter bookings (kind 1) or a cost centre with a
// settlement or a plan (kind 5); "A&lle" for all of them.
class TfrmSachkontoAuswaehlen : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmSachkontoAuswaehlen(QWidget *parent = nullptr);

    // 1 with the number (-1 all); 2 after Abbrechen (-1).
    static int DoID(int aFormType, int &aKontoNr);
    // As above; aZuteilen is the hidden check box "mit Zuteilung", so false.
    static int DoID(int aFormType, int &aKontoNr, bool &aZuteilen);

    int fFormType = 1;
    int fKontoNr = -1;
    QCheckBox *chkZuteilung = nullptr;
    TQVRButton *btnAlle = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;
    void fraGriddbgDatenDblClick() override;

private:
    void cdsDatenBeforeOpen();
};
