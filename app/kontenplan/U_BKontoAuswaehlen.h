#pragma once

#include "app/U_CustomGridDialog.h"

class TQVRButton;

// Picks a cost centre (1 to 99) of the club-year.
class TfrmBKontoAuswaehlen : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmBKontoAuswaehlen(int aFormType, QWidget *parent = nullptr);

    // 1 with the chosen cost centre's number in aBKontoNr (not read on entry).
    static int DoIt(int aFormType, int &aBKontoNr);

    int fBKontoNr = 0;
    int fFormType = 1;
    TQVRButton *btnKontenplan = nullptr;

    void btnKontenplanClick();

protected:
    void FormShow() override;
    void cdsDatenAfterOpen() override;
    void btnOKClick() override;
    void fraGriddbgDatenDblClick() override;
    void fraGridbtnSuchenClick() override;

private:
    void cdsDatenBeforeOpen();
    void okFreigeben();

    int fZielNummer = -1;
};
