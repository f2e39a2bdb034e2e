#pragma once

#include "app/U_CustomGridEditDialog.h"

class QLineEdit;
class TDBEdit;

// Editor of the club-year's cost centres (numbers 1 to 99).
class TfrmKostenstellen : public TfrmCustomGridEditDialog
{
    Q_OBJECT
public:
    explicit TfrmKostenstellen(QWidget *parent = nullptr);

    static int DoIt();
    // Shows the cost centre pKontoNr; hands back the number the user ended on.
    static int DoIt(int &pKontoNr);

    int iKontoNr = -1;

    QLineEdit *editNummer = nullptr;
    TDBEdit *editBezeichnung = nullptr;
    TQVRButton *btnLoeschen = nullptr;

    // The message for the number typed, empty when it may be stored.
    QString nummerFehler() const;

    static const QString kNummerUngueltig;
    static const QString kNummerVorhanden;
    static const QString kAbrechnungNichtLeer;

protected:
    void FormShow() override;
    void cdsDatenAfterOpen() override;
    void fraGridbtnSuchenClick() override;
    void fraGriddbgDatenDblClick() override {}

    void disableEdit() override;
    void erzeugen() override;
    void aenderen() override;
    void verwerfen() override;
    bool speichern() override;
    void gespeichert() override;
    bool ausstehend() const override;

    void btnOKClick() override;

private:
    void cdsDatenBeforeOpen();
    void nummerZeigen();
    bool editNummerExit();
    void btnLoeschenClick();
    void loeschenFreigeben();
    void listeNeuLaden(int nummer);
    int nummer() const;
};
