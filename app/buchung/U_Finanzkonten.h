#pragma once

#include "app/U_CustomGridDialog.h"

class TQVRButton;

// The club-year's cash and bank accounts: choose the one to book on, open
// and close accounts. Closes with 100 when an account was chosen.
class TfrmFinanzkonten : public TfrmCustomGridDialog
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
    void cdsDatenAfterOpen() override;
    void btnOKClick() override;
    void fraGriddbgDatenDblClick() override;
    void fraGridbtnSuchenClick() override;
    void done(int result) override;

private:
    void cdsDatenBeforeOpen();
    void zeileGewechselt();
    void neuLaden(int aNummer);
    int nummer() const;
    bool offen() const;

    int fZielNummer = -1;
};
