#pragma once

#include "app/U_CustomMainForm.h"
#include "platform/dataset/ClientDataSet.h"

#include <memory>

class BuchungDTO;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SpendQuittungDTO;
class TDBEdit;
class TQVRButton;

// "Spendenliste": the donation receipts of the club-year, for money or in
// kind, each for one donor and optionally linked to the booking of the
// donation.
class TfrmSpend : public TfrmCustomMainForm
{
    Q_OBJECT
public:
    explicit TfrmSpend(QWidget *parent = nullptr);
    ~TfrmSpend() override;

    // The receipts of one donor; -1 shows every receipt.
    static int DoID(int pSpenderId);
    // A receipt of kind pSpendQuittungArt (1 money, 2 in kind) in the given state.
    static int DoID(int &pSpendQuittungID, int pSpendQuittungArt, TDataSetState pState, bool pReturn);
    // The receipt of a booking; afterwards pSpendQuittungID is the receipt saved last.
    static int DoID(int &pSpendQuittungID, const std::shared_ptr<BuchungDTO> &pBuchung, TDataSetState pState,
                    bool pReturn);

    void Aktualisieren() override;
    void EnableEdit() override;
    void DisableEdit() override;
    void verwerfen() override;
    void erzeugen() override;
    void aenderen() override;
    void loeschen() override;
    void KetteRel() override;
    bool speichern() override;
    bool requitedField() override;
    void zeigeQuittung();

    TClientDataSet *cdsBuchung = nullptr;
    TClientDataSet *cdsSpender = nullptr;

    QCheckBox *cbAlleSpenden = nullptr;
    TQVRButton *btnSpenden = nullptr;
    TQVRButton *btnSpender = nullptr;
    QLabel *panSpenderWaehlen = nullptr;
    QLabel *panNichtGebucht = nullptr;
    QLabel *lblSpenderName = nullptr, *lblSpenderVorname = nullptr, *lblSpenderStrasse = nullptr,
           *lblSpenderHausnummer = nullptr, *lblSpenderPLZ = nullptr, *lblSpenderOrt = nullptr,
           *lblSpenderTelefon = nullptr;
    QLabel *lblBelegNr = nullptr, *lblBuchungDatum = nullptr, *lblBuchungBetrag = nullptr,
           *lblGegenkonto = nullptr, *lblBuchungBemerkung = nullptr;

    QGroupBox *grbQuittung = nullptr;
    TDBEdit *editBetrag = nullptr;
    TDBEdit *editBuchstaben = nullptr;
    TDBEdit *dbeDatum = nullptr;
    QLineEdit *medDatum = nullptr;
    QComboBox *cbxArt = nullptr;
    TDBEdit *editVereinName = nullptr, *editVorsitzende = nullptr, *editSteuernummer = nullptr,
            *editFinanzamt = nullptr;
    TDBEdit *dbeFreistellungErstelltAm = nullptr;
    QLineEdit *medFreistellungErstelltAm = nullptr;
    TDBEdit *dbeFreistellungGueltigtAb = nullptr;
    TDBEdit *editFreistellungGueltigtFor = nullptr;
    QRadioButton *rbFoerderung1 = nullptr, *rbFoerderung2 = nullptr;
    QCheckBox *cbFoerderung3 = nullptr;
    QGroupBox *grbErstattung = nullptr;
    QRadioButton *rbErstattungJa = nullptr, *rbErstattungNein = nullptr;
    TDBEdit *editBemerkung = nullptr;
    QGroupBox *grbSache = nullptr;
    TDBEdit *editSachBezeichnung = nullptr;
    QCheckBox *cbEntnahme[4] = {};

    TQVRButton *btnDrucken = nullptr;
    TQVRButton *btnErstellen = nullptr;
    TQVRButton *btnQuittungLoeschen = nullptr;

    int iSpendQuittungID = -1;

protected:
    void FormShow() override;
    void btnLoeschenClick() override;

private:
    void felderAnlegen();
    void formularAnlegen();
    void zeigeSpender();
    void flagsAusFeldern();
    // The amount in words where none were typed, as the printed receipt has them.
    void buchstabenZeigen();
    void alleSpendenGeklickt();
    void btnSpenderClick();
    void datumVerlassen();
    void freistellungVerlassen();
    QString passend(const char *feld, const QString &text) const;

    TDataSetState iState = TDataSetState::Browse;
    int iSpenderId = -1;
    int iSpendQuittungArt = 1;
    std::shared_ptr<SpendQuittungDTO> iSpendQuittung;
    std::shared_ptr<BuchungDTO> iBuchung;
    bool iReturn = false;
    bool fAnzeigen = false;

    std::unique_ptr<TSQLQuery> qryBuchung, qrySpender;
    std::unique_ptr<TDataSetProvider> dspBuchung, dspSpender;
};
