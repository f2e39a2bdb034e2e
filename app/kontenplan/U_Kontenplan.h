#pragma once

#include "app/U_CustomGridEditDialog.h"

#include <QHash>

#include <memory>

class KontoDTO;
class QCheckBox;
class QLabel;
class TDBEdit;

// Editor of the club-year's chart of accounts (accounts from 100 up, the
// placeholders titled "frei" left out).
class TfrmKontenplan : public TfrmCustomGridEditDialog
{
    Q_OBJECT
public:
    explicit TfrmKontenplan(QWidget *parent = nullptr);

    // Browse, no account chosen.
    static int DoIt();
    // pState 1 browse, 2 change the account pKontoNr, 3 show it or start it as
    // a new account; pKontoNr is the account the user ended on (-1 after Abbrechen).
    static int DoIt(int pState, int &pKontoNr);

    int iKontoNummer = -1;
    std::shared_ptr<KontoDTO> iKonto;

    TDBEdit *editNummer = nullptr;
    TDBEdit *editBezeichnung = nullptr;
    QLabel *lblKontentype = nullptr;
    QCheckBox *cbxEigenerKontenplan = nullptr;
    QGroupBox *grbSteuer = nullptr;
    TDBEdit *editUStKonto = nullptr;
    TDBEdit *editUStProzent = nullptr;
    TDBEdit *editVStKonto = nullptr;
    TDBEdit *editVStProzent = nullptr;

    // Checks of the fields when they are left (also run before a button acts).
    bool editNummerExit();
    bool editUStKontoExit();
    bool editVStKontoExit();

    static const QString kNummerUngueltig;
    // Numbers 1 to 99 are cost centres: this chart takes none.
    static const QString kNummerKostenstelle;

protected:
    void FormShow() override;
    void cdsDatenAfterOpen() override;
    void fraGridbtnSuchenClick() override;
    void fraGriddbgDatenDblClick() override {}

    void erzeugen() override;
    void aenderen() override;
    void verwerfen() override;
    bool speichern() override;
    bool requitedField() override;
    bool ausstehend() const override;

    void btnOKClick() override;
    void btnAbbrechenClick() override;

private:
    void cdsDatenBeforeOpen();
    void zeileGewechselt();
    void steuerboxZeigen();
    void nummerSchuetzen();
    void cbxEigenerKontenplanClick(bool checked);
    void listeNeuLaden();
    bool meldung(QWidget *feld, const QString &text);
    int nummer() const;

    QHash<int, QString> fGruppen;
    int fZielNummer = -1;      // located after every reopen of the list
    int fNummerVorher = 0;     // NUMMER before the user typed
    int fKostenstelleGemeldet = 0;   // the cost-centre number last refused with a message
};
