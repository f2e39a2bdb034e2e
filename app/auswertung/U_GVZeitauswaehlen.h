#pragma once

#include "app/U_CustomDialog.h"

class QButtonGroup;
class QGroupBox;

// The month (kind 1) or the quarter (any other kind) of the G&V statement.
class TfrmGVZeitAuswaehlen : public TfrmCustomDialog
{
    Q_OBJECT
public:
    explicit TfrmGVZeitAuswaehlen(QWidget *parent = nullptr);

    // 1 with the month or quarter; 2 after Abbrechen (aZeitNr 0).
    static int DoIt(int aZeitType, int &aZeitNr);

    int fZeittype = 1;
    int fZeitNr = 0;
    QGroupBox *rgpMonat = nullptr;
    QGroupBox *rgpQuartal = nullptr;
    QButtonGroup *fMonate = nullptr;
    QButtonGroup *fQuartale = nullptr;

protected:
    void FormShow() override;
    void btnOKClick() override;
};
