#pragma once

#include "app/U_CustomGridDialog.h"

class TQVRButton;

// "Inventarliste": asked when a booking on the investment account is saved,
// it lets the user say what the booking does to the asset register and on
// which asset.
class TfrmInventarliste : public TfrmCustomGridDialog
{
    Q_OBJECT
public:
    explicit TfrmInventarliste(QWidget *parent = nullptr);

    // 1 with the chosen asset (-1 for a new one) and the kind of movement
    // (1 new asset, 2 existing asset, 3 special disposal, 4 sale), 2 cancelled.
    static int DoIt(int &pInventarID, int &pInventarGang, double &pInventarBetrag);

    TQVRButton *btnBestehend = nullptr;
    TQVRButton *btnSonderabgang = nullptr;
    TQVRButton *btnVerkaufen = nullptr;

    int iInventarID = -1;
    int iInventarGang = 0;
    double iBuchBetrag = 0;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void fraGriddbgDatenDblClick() override;
    void fraGridbtnSuchenClick() override {}

private:
    bool verkauftBestaetigt();
    void bestehendClick();
    void abgangClick(int pGang);
};
