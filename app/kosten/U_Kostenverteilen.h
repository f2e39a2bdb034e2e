#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomGridDialog.h"

#include <array>

class QGroupBox;
class TDBEdit;
class TDBGrid;
class TDBText;
class TKostenListe;
class TQVRButton;
class TQVRSpeedButton;

// Changes the split of a mixed-cost account over the four areas and
// re-splits the stored bookings the user picks.
class TfrmKostenverteilen : public TProtokollDialog<TfrmCustomGridDialog>
{
    Q_OBJECT
public:
    explicit TfrmKostenverteilen(QWidget *parent = nullptr);

    static int DoIt();

    QGroupBox *grbVerteilung = nullptr;
    TDBEdit *dbeNummer = nullptr;
    TDBText *dbtBezeichnung = nullptr;
    std::array<TDBEdit *, 4> dbeAnteil{};      // I, V, Z, W
    std::array<TQVRSpeedButton *, 4> sbtPlus{};
    TDBGrid *dbgBuchung = nullptr;
    TQVRSpeedButton *sbtBuchungUp = nullptr;
    TQVRSpeedButton *sbtBuchungDown = nullptr;
    TQVRButton *btnAendern = nullptr;
    TQVRButton *btnSpeichern = nullptr;
    TQVRButton *btnVerwerfen = nullptr;
    TKostenListe *lstBuchung = nullptr;

    double fDef = 0;   // share still missing to 100

protected:
    void FormShow() override;

private:
    void kontenLaden();
    void buchungenLaden();
    void lesen();
    // The editing operations the protocol runs.
    void anzeigen();
    void bearbeiten();
    bool speichern();
    void verwerfen();
    double anteil(int pBereich) const;
    void restAnzeigen();
    void anteilPruefen(int pBereich);
    void plusClick(int pBereich);

    bool fBearbeiten = false;   // the account's row is being changed
};
