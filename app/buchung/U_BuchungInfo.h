#pragma once

#include "app/U_BasicForm.h"

class QLabel;
class TClientDataSet;
class TDataSource;
class TDBText;
class TQVRButton;

// The summary of the booking about to be saved: the booking window's
// current row, read-only, with "Buchen", "nochmals ändern" and "Abbrechen".
class TfrmBuchungInfo : public TfrmBasicForm
{
    Q_OBJECT
public:
    // aDaten: the journal row to show (the booking window's cdsDaten).
    explicit TfrmBuchungInfo(TClientDataSet *aDaten, QWidget *parent = nullptr);

    // 1 for "Buchen", 2 for "nochmals ändern" and "Abbrechen". aBKontoNr -1: no cost centre.
    // Without an open booking window nothing is shown and the result is 1.
    static int DoIt(int aBKontoNr, const QString &aBKontoBez, double aBBetrag);

    int fBKontoNr = -1;
    QString fBKontoBez;
    double fBBetrag = 0;

    TDataSource *dscDaten = nullptr;
    QLabel *lblNetto = nullptr;
    QLabel *lblVStText = nullptr;
    TDBText *lblVSt = nullptr;
    QLabel *imgBereich[4] = {};    // I, V, Z, W
    QLabel *lblHinweis = nullptr;
    QLabel *lblKostenstelle = nullptr;
    TQVRButton *btnBuchen = nullptr;
    TQVRButton *btnNochmalsAendern = nullptr;
    TQVRButton *btnAbbrechen = nullptr;

protected:
    void FormShow() override;

private:
    void anzeigen();
    TClientDataSet *fDaten;
};
