#pragma once

#include "app/U_CustomMainForm.h"

#include <memory>

class AbrechnungDTO;
class KostenstelleDTO;
class QGroupBox;
class QLabel;
class QLineEdit;
class TDBEdit;
class TDBGrid;
class TDBText;
class TKostenListe;
class TQVREdit;
class TQVRSpeedButton;

// Settlement of one cost centre: the bookings, or parts of them, assigned to
// it, the booking of the current share and the plan of the club-year's
// register year beside what has been assigned so far.
class TfrmAbrechnung : public TfrmCustomMainForm
{
    Q_OBJECT
public:
    explicit TfrmAbrechnung(QWidget *parent = nullptr);
    ~TfrmAbrechnung() override;

    // In: caller code and cost centre. Out: pkommvon := 101 when the window
    // returned 102, else 2; pKostenstelleNummer := the cost centre shown last.
    static int DoIt(int &pkommvon, int &pKostenstelleNummer);

    // tool bar
    TQVRButton *btnHaushaltsplanung = nullptr;
    TQVRButton *btnBetraegeHinzufuegen = nullptr;
    TQVRButton *btnKostenstellenVerwalten = nullptr;
    // cost centre
    QLineEdit *mseKostenstelleNummer = nullptr;
    TQVRSpeedButton *sbtKostenstelle = nullptr;
    QLabel *lblKostenstelleBez = nullptr;
    TQVREdit *medGesamtsaldo = nullptr;
    // booking and plan boxes
    QGroupBox *grbBuchung = nullptr;
    QLabel *lblBuchungInfo = nullptr;
    QGroupBox *grbPlanung = nullptr;
    TDBGrid *dbgPlanung = nullptr;
    TQVREdit *editAbweichung = nullptr;
    // the share being edited
    TDBEdit *dbeGKontoNr = nullptr;
    TDBText *dbtGKontoBez = nullptr;
    TDBEdit *dbeBetrag = nullptr;
    TQVREdit *editAnteil = nullptr;
    TDBEdit *dbeBemerkung = nullptr;
    TQVRButton *btnAusBuchhaltung = nullptr;
    TQVRButton *btnManuell = nullptr;
    TQVRSpeedButton *sbtPlus = nullptr;

    TKostenListe *lstBuchung = nullptr;
    TKostenListe *lstPlanung = nullptr;

    int iKostenstelleNummer = 0;
    std::shared_ptr<KostenstelleDTO> iKostenstelle;
    std::shared_ptr<AbrechnungDTO> iAbrechnung;

    void Aktualisieren() override;
    void EnableEdit() override;
    void DisableEdit() override;
    void verwerfen() override;
    void erzeugen() override;
    void aenderen() override;
    void loeschen() override;
    bool speichern() override;
    bool requitedField() override;

protected:
    void FormShow() override;
    void btnLoeschenClick() override;
    void fraGriddbgDatenDblClick() override;

private:
    void oeffnenListen();
    void zeileGewechselt();
    void buchungAnzeigen();
    void planungAnzeigen(double pVorschau, bool pMitVorschau);
    void planVorschauVerwerfen();
    void planungZeileGewechselt();
    bool buchungGewaehlt() const;
    double buchungBetrag() const;
    double zugeteilt() const;
    double zugeteiltAnteil() const;
    double alterBetrag() const;
    // Empty when the amount of the row may be stored.
    QString betragPruefen() const;
    void betragVerlassen();
    void anteilVerlassen();
    void anteilAnzeigen();
    void buchungUebernehmen(int pBuchungID, bool pManuell);
    void btnAusBuchhaltungClick();
    void btnManuellClick();
    void sbtPlusClick();
    void btnBetraegeHinzufuegenClick();
    void kostenstelleVerlassen();
    void sbtKostenstelleClick();
    void wechseln(int pNummer);

    bool fZeigen = false;
};
