#pragma once

#include "app/U_CustomGridDialog.h"

class TQVRButton;

// The cost-centre list of the settlement section: leads to the settlement
// (101) or to the budget plans (102) of the chosen cost centre.
class TfrmBKonten : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmBKonten(QWidget *parent = nullptr);

    // 101 settlement, 102 budget plan, 2 cancelled; pKostenstelleNummer := the chosen cost centre.
    static int DoIt(int &pKostenstelleNummer);

    TQVRButton *btnKontenplan = nullptr;
    TQVRButton *btnAbrechnung = nullptr;
    TQVRButton *btnPlanung = nullptr;
    int iKostenstelleNummer = 0;

    void Aktualisieren();

protected:
    void FormShow() override;
    void fraGriddbgDatenDblClick() override;
    void fraGridbtnSuchenClick() override;

private:
    void btnKontenplanClick();
    void waehlen(int code);
    void knoepfeFreigeben();
};
