#pragma once

#include "app/kontenplan/KontenlisteDialog.h"

class TQVRButton;

// Picks an account of one group: VAT accounts (7), input-tax accounts (8),
// counter accounts with (11) or without (12) the financial accounts.
class TfrmKontenauswaehlen : public TKontenlisteDialog
{
    Q_OBJECT
public:
    explicit TfrmKontenauswaehlen(int pKontoGroup, QWidget *parent = nullptr);

    // 1 with the chosen account in pKontoNr; 2 when cancelled, pKontoNr = -1.
    static int DoIt(int pKontoGroup, int &pKontoNr);

    // Title of a group in the search dialog ("USt Konto", "VSt Konto", "Gegenkonto").
    static QString suchTitel(int pKontoGroup);

    int iKontoGroup = 0;
    int iKontoNr = -1;
    TQVRButton *btnEroeffnen = nullptr;
    TQVRButton *btnKontenplan = nullptr;

    void btnEroeffnenClick();
    void btnKontenplanClick();

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnAbbrechenClick() override;
    void fraGridbtnSuchenClick() override;
    QStringList kontenBedingung() const override;
    void zeileGewechselt() override;

private:
    // Open, or no account chosen.
    bool offen() const;
};
