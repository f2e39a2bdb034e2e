#pragma once

#include "app/U_CustomGridEditDialog.h"

#include <QHash>

#include <memory>

class InventarKontoDTO;
class QLabel;
class QRadioButton;
class TDBEdit;

// Editor of the club-year's asset accounts: depreciation rate, useful life
// and method of each asset number.
class TfrmInventarplan : public TfrmCustomGridEditDialog
{
    Q_OBJECT
public:
    explicit TfrmInventarplan(QWidget *parent = nullptr);

    static int DoIt();
    // Shows the asset account aInventarNr; hands back the number the user
    // ended on (-1 after Abbrechen).
    static int DoIt(int &aInventarNr);

    int iInventarNr = -1;
    std::shared_ptr<InventarKontoDTO> iInventarKonto;

    TDBEdit *editNummer = nullptr;
    TDBEdit *editBezeichnung = nullptr;
    TDBEdit *editAfa = nullptr;
    TDBEdit *editJahre = nullptr;
    QLabel *lblGruppe = nullptr;
    QRadioButton *rbtLinear = nullptr;
    QRadioButton *rbtDegressiv = nullptr;
    QRadioButton *rbtManuell = nullptr;

    static const QString kNummerUnmoeglich;
    static const QString kProzentUnmoeglich;
    static const QString kJahreUnmoeglich;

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

    void btnOKClick() override;
    void btnAbbrechenClick() override;

private:
    void cdsDatenBeforeOpen();
    bool editNummerExit();
    void artClick();
    void zeileGewechselt();
    void artZeigen();
    void nummerSchuetzen();
    bool meldung(QWidget *feld, const QString &text);
    int nummer() const;

    QHash<int, QString> fGruppen;
    int fZielNummer = -1;   // located after every reopen of the list
    int fNummerVorher = 0;  // NUMMER before the user typed
};
