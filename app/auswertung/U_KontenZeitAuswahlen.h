#pragma once

#include "app/U_CustomGridDialog.h"

class QComboBox;
class QLabel;

// Account and period of a journal: financial accounts (kind 1), VAT
// accounts (2) or input-tax accounts (3) with bookings, and a month, a
// quarter or the year.
class TfrmKontenZeitAuswahlen : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmKontenZeitAuswahlen(QWidget *parent = nullptr);

    // 1 with the account (0 all) and the period number (0 for the year); 2 after Abbrechen (both -1).
    static int DoIt(int aKontoType, int afZeit, int &aKontoNr, int &aZeitNr);

    int fKontoType = 1;
    int fZeit = 1;
    int fKontoNr = -1;
    int fZeitNr = 0;
    QLabel *lblZeit = nullptr;
    QComboBox *cmbZeit = nullptr;
    TQVRButton *btnAlle = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;
    void fraGriddbgDatenDblClick() override;

private:
    void cdsDatenBeforeOpen();
};
