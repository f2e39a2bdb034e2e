/*
 * Declares a grid dialog that plugs its own steps for editing, storing and discarding into
 * TfrmCustomGridEditDialog by overriding that class's protected hooks. The static DoIt takes its
 * two start values as plain numbers, while the hooks and private helpers pass little between them
 * and share the widgets and members of the one dialog object.
 */
#pragma once

#include "app/U_CustomGridEditDialog.h"

#include <memory>

// Forward declarations are enough here because the class holds these types only by pointer or
// shared_ptr; code that looks inside them must include their full headers. TQVRButton is not in
// this list, so its declaration has to come in through the base dialog's header.
class AbrechnungDTO;
class KostenstelleDTO;
class QCheckBox;
class QLineEdit;
class TDBEdit;
class TDBGrid;
class TDBText;
class TKostenListe;
class TQVREdit;
class TQVRSpeedButton;

// The bookings on counter accounts 200 to 899 and, for the current booking,
// its shares of cost centres, which are added, changed and deleted here.
class TfrmAbrechnungAusBuchhaltung : public TfrmCustomGridEditDialog
{
    Q_OBJECT
public:
    explicit TfrmAbrechnungAusBuchhaltung(QWidget *parent = nullptr);

    // pKostenstelleNummer: proposed for new shares (-1 none); pBuchungID: shown first (-1 none).
    static int DoIt(int pKostenstelleNummer, int pBuchungID);

    QLineEdit *editFKonto = nullptr;
    QLineEdit *editGKonto = nullptr;
    TQVRSpeedButton *sbtFKontoSort = nullptr;
    TQVRSpeedButton *sbtGKontoSort = nullptr;
    QCheckBox *chkNichtZugeteilt = nullptr;
    TDBGrid *dbgAbrechnung = nullptr;
    TDBEdit *dbeKostenstelle = nullptr;
    TQVRSpeedButton *sbtKostenstelle = nullptr;
    TDBText *dbtKostenstelleBez = nullptr;
    TDBEdit *dbeBetrag = nullptr;
    TQVREdit *editAnteil = nullptr;
    TDBEdit *dbeBemerkung = nullptr;
    TQVRButton *btnLoeschen = nullptr;
    TKostenListe *lstAbrechnung = nullptr;

    // As in DoIt, -1 stands for no number given, so it must not be taken for a real key.
    int iKostenstelleNummer = -1;
    int iBuchungID = -1;
    std::shared_ptr<KostenstelleDTO> iKostenstelle;
    std::shared_ptr<AbrechnungDTO> iAbrechnung;
    int iSortArt = 1;

    // Empty when the cost centre may take the share.
    static QString kostenstellePruefen(const QString &pNummer);

protected:
    void FormShow() override;
    void enableEdit() override;
    void disableEdit() override;
    void verwerfen() override;
    void erzeugen() override;
    void aenderen() override;
    bool speichern() override;
    void gespeichert() override;
    void cdsDatenAfterOpen() override;

private:
    void buchungenLaden();
    void abrechnungenLaden();
    void buchungGewechselt();
    void knoepfeFreigeben();
    double buchungBetrag() const;
    double zugeteilt() const;
    double restAnteil() const;
    QString betragPruefen() const;
    void betragVerlassen();
    void anteilVerlassen();
    void anteilAnzeigen();
    void kostenstelleVerlassen();
    void sbtKostenstelleClick();
    void suchen(int pSortArt);
    void btnLoeschenClick();

    bool fLaden = false;
};
