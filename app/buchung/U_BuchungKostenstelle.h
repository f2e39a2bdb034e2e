#pragma once

#include "app/buchung/U_Buchung.h"
#include "data/DTO_List.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QWidget;
class TQVRButton;

// The cost-centre panel "betriebswirtschaftl. Abrechnung " under the booking:
// the first allocation of the booking's amount to a cost centre is typed
// here, up to three more are shown, and "Betriebwirtschaftl. verteilen"
// opens the assignment of all allocations of the booking. The panel keeps
// the window's iKostenstelle, iKostenstelleBetrag and iAbrechnung, which the
// save writes as the first allocation.
class TBuchungKostenstelle : public QObject, public TfrmBuchung::TAnhang
{
    Q_OBJECT
public:
    explicit TBuchungKostenstelle(TfrmBuchung &pFenster);

    void zeileAnzeigen(TfrmBuchung &) override;
    void leeren(TfrmBuchung &) override;
    void editModus(TfrmBuchung &, bool pEditieren) override;

    // Shows the allocations of the booking (the first in the edits, the
    // second to fourth read-only) and what is left to allocate.
    void anzeigen(const TDTOList<AbrechnungDTO> &pListe);
    // Empty when the number passes; else the message it is marked with.
    QString pruefeNummer() const;
    QString pruefeBetrag() const;
    // Before the save: a number that names no cost centre is refused with
    // its message (false), never saved as no cost centre.
    bool nummerGilt();

    QLineEdit *editNummer = nullptr;
    TQVRButton *sbtNummer = nullptr;
    QLabel *lblBezeichnung = nullptr;
    QLineEdit *editBetrag = nullptr;
    struct TWeitere
    {
        QWidget *zeile = nullptr;
        QLabel *lblNummer = nullptr;
        QLabel *lblBetrag = nullptr;
    };
    TWeitere weitere[3];   // the 2nd to 4th allocation
    TDTOList<AbrechnungDTO> Abrechnungsliste;

private:
    void nummerExit();
    void betragExit();
    void sbtNummerClick();
    void btnBWVerteilenClick();
    void restbetragSetzen();
    void kostenstelleZeigen(const KostenstelleDTO &k);
    double panelBetrag() const;
    int verein() const;

    TfrmBuchung &f;
};
