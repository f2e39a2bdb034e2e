#pragma once

#include "app/ProtokollDialog.h"
#include "app/U_CustomDialog.h"

#include <QSqlDatabase>

#include <array>
#include <memory>

class TClientDataSet;
class TDataSetProvider;
class TQVREdit;
class TQVRButton;
class TSQLQuery;

// "Verteilung der Abschreibung": spreads the year total of the asset register
// over the four areas in percent and keeps the percentages in the master data.
class TfrmInventarverteilen : public TProtokollDialog<TfrmCustomDialog>
{
    Q_OBJECT
public:
    explicit TfrmInventarverteilen(QWidget *parent = nullptr);
    ~TfrmInventarverteilen() override;

    static int DoIt();

    // Areas in the order I, V, Z, W.
    std::array<TQVREdit *, 4> editProzent{};
    std::array<TQVREdit *, 4> editBetrag{};
    std::array<TQVRButton *, 4> sbtBereich{};
    TQVREdit *editSPozent = nullptr;
    TQVREdit *editSBetrag = nullptr;
    TQVREdit *editDPozent = nullptr;
    TQVREdit *editDBetrag = nullptr;
    TQVRButton *btnAendern = nullptr;
    TQVRButton *btnSpeichern = nullptr;
    TClientDataSet *cdsStammdaten = nullptr;
    double iAbschreibung = 0;

    // Recomputes the amounts; true when the percentages sum to 100.
    bool berechnen();

protected:
    void FormShow() override;

private:
    void prozentVerlassen(int pBereich);
    void betragVerlassen(int pBereich);
    void bereichKlick(int pBereich);
    // The editing operations the protocol runs.
    void bearbeiten();
    bool pruefen();
    bool sichern();
    void bearbeitenEnde();
    double prozentSumme() const;

    std::unique_ptr<TSQLQuery> qryStammdaten;
    std::unique_ptr<TDataSetProvider> dspStammdaten;
};
