#pragma once

#include "app/kontenplan/KontenlisteDialog.h"

class TQVRButton;

// The club-year's cash and bank accounts: choose the one to book on, open
// and close accounts. Closes with 100 when an account was chosen.
class TfrmFinanzkonten : public TKontenlisteDialog
{
    Q_OBJECT
public:
    explicit TfrmFinanzkonten(QWidget *parent = nullptr);

    // aFKontoNr: the chosen account (the value handed in is not used).
    static int DoIt(int &aFKontoNr);

    int iFKontoNr = -1;
    TQVRButton *btnEroeffnen = nullptr;
    TQVRButton *btnSchliessen = nullptr;
    TQVRButton *btnKontenplan = nullptr;

    void btnEroeffnenClick();
    void btnSchliessenClick();
    void btnKontenplanClick();

protected:
    void FormShow() override;
    void btnOKClick() override;
    void fraGridbtnSuchenClick() override;
    void done(int result) override;
    QStringList kontenBedingung() const override;
    void zeileGewechselt() override;
};
