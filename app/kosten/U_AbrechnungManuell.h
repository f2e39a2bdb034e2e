#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomDialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class TDBEdit;
class TKostenListe;
class TQVRSpeedButton;

// A manual settlement amount: an amount never booked in this club-year,
// stored as an information booking on account 88 and assigned in full to
// the cost centre. What is typed is the dialog's one record: OK stores it,
// and Escape, the close box and Abbrechen ask before it goes (Ja stores it
// and closes as OK does); with nothing typed they close at once.
class TfrmAbrechnungManuell : public TProtokollDialog<TfrmCustomDialog>
{
    Q_OBJECT
public:
    explicit TfrmAbrechnungManuell(QWidget *parent = nullptr);

    // 1 = the information booking and its share were stored, pBuchungID = its ID.
    static int DoIt(int pKostenstelleNummer, const QString &pKostenstelleBezeichnung, int &pBuchungID);

    QLineEdit *editKostenstelle = nullptr;
    TDBEdit *dbeBelegNr = nullptr;
    TDBEdit *dbeDatum = nullptr;
    TDBEdit *dbeBetrag = nullptr;
    TDBEdit *dbeGKontoNr = nullptr;
    TQVRSpeedButton *sbtGKonto = nullptr;
    QLabel *lblGKontoBez = nullptr;
    TDBEdit *dbeBemerkung = nullptr;
    TKostenListe *lstBuchung = nullptr;

    int iKostenstelleNummer = -1;
    QString iKostenstelleBezeichnung;
    int iBuchungID = -1;

    // Empty when the counter account may take a manual amount.
    static QString gegenkontoPruefen(const QString &pNummer);

protected:
    void FormShow() override;
    void btnAbbrechenClick() override;

private:
    void gegenkontoVerlassen();
    void sbtGKontoClick();
    // The operations of the record's editing protocol.
    bool gegenkontoGilt();
    bool speichern();
    void verwerfen();

    bool fGespeichert = false;
};
