#pragma once

#include "app/U_CustomMainForm.h"

#include <memory>

class KostenstelleDTO;
class PlanungDTO;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TDBEdit;
class TDBGrid;
class TDBText;
class TKostenListe;
class TQVREdit;
class TQVRSpeedButton;

// Budget plan of one cost centre and plan year: a planned amount per
// counter account beside what has been assigned to the cost centre from
// bookings on that account in a chosen club-year.
class TfrmPlanung : public TfrmCustomMainForm
{
    Q_OBJECT
public:
    explicit TfrmPlanung(QWidget *parent = nullptr);
    ~TfrmPlanung() override;

    // Out: pKommvon := 102 when the window closed with 101, else 2;
    // pKostenstelleNummer := the cost centre shown last.
    static int DoIt(int &pKommvon, int &pKostenstelleNummer);
    static inline const QString kJahrHinzufuegen = QStringLiteral("Planung/Jahr hinzufügen");

    // tool bar
    TQVRButton *btnBetriebswirtschaft = nullptr;
    TQVRButton *btnPlanungHinzufuegen = nullptr;
    TQVRButton *btnKostenstellenVerwalten = nullptr;
    // cost centre and years
    QGroupBox *grbKostenstelle = nullptr;
    QLineEdit *mseKostenstelleNummer = nullptr;
    TQVRSpeedButton *sbtKostenstelle = nullptr;
    QLabel *lblKostenstelleBez = nullptr;
    QComboBox *cmbPlanungJahr = nullptr;
    QComboBox *cmbSaldoJahr = nullptr;
    QLabel *lblSaldoJahrListe = nullptr;
    TQVREdit *medGesamtsaldo = nullptr;
    QGroupBox *grbSaldo = nullptr;
    TDBGrid *dbgSaldo = nullptr;
    // plan line
    QGroupBox *grbAbrechnung = nullptr;
    TDBEdit *dbeGKontoNummer = nullptr;
    TQVRSpeedButton *sbtGegenKonto = nullptr;
    TDBText *dbtGKontoBezeichnung = nullptr;
    TDBEdit *dbePlanungWert = nullptr;
    TDBEdit *dbeBemerkung = nullptr;
    QLabel *lblPlanungJahr = nullptr;
    QLabel *lblSaldoJahr = nullptr;
    TQVREdit *editAbweichung = nullptr;
    TQVREdit *editSaldo = nullptr;

    TKostenListe *lstSaldo = nullptr;

    int iKostenstelleNummer = 0;
    std::shared_ptr<KostenstelleDTO> iKostenstelle;
    std::shared_ptr<PlanungDTO> iPlanung;
    int iPlanungJahr = 0;
    int iSaldoJahr = 0;

    // Empty when the plan line may take the account.
    static QString gegenkontoPruefen(int pKontoNummer);

    void Aktualisieren() override;
    void EnableEdit() override;
    void DisableEdit() override;
    void verwerfen() override;
    void erzeugen() override;
    void aenderen() override;
    void loeschen() override;
    bool speichern() override;

protected:
    void FormShow() override;
    void btnLoeschenClick() override;
    // The saved line beside its settled amount: the comparison waits for
    // the end of edit mode.
    void gespeichert() override { vergleichen(); }

private:
    void planungOeffnen();
    // False (with a German message) when the club has no club-year in iSaldoJahr.
    bool saldoOeffnen();
    void vergleichen();
    void beschriften();
    void planungJahrGewechselt(const QString &pText);
    void saldoJahrGewechselt(const QString &pText);
    void jahrHinzufuegen();
    void planungJahrZeigen();
    void kostenstelleVerlassen();
    void sbtKostenstelleClick();
    void sbtGegenKontoClick();
    void gegenkontoVerlassen();

    bool fFuellen = false;
};
