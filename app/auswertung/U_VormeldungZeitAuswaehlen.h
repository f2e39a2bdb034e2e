#pragma once

#include "app/U_CustomDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;

// The period of the printed VAT pre-declaration: the month (kind 1), the
// quarter (kind 2) or the year (kind 3), and whether it is corrected.
class TfrmVormeldungZeitAuswaehlen : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmVormeldungZeitAuswaehlen(QWidget *parent = nullptr);

    // 1 for OK, 2 for Abbrechen; aZeitNr and aBerichtigt are set in either case.
    static int DoIt(int aZeitType, int &aZeitNr, bool &aBerichtigt);

    int fZeitType = 1;
    int fZeitNr = 0;
    bool fBerichtigt = false;
    QLabel *lblzeit = nullptr;
    QComboBox *listZeit = nullptr;
    QCheckBox *chkBerichtigt = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
};
