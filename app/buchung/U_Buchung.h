#pragma once

#include "app/U_CustomMainForm.h"
#include "bookkeeping/BuchungSpeichern.h"
#include "bookkeeping/LaufenderSaldo.h"
#include "platform/format/QVRFormat.h"
#include "data/DAO_Buchung.h"
#include "data/DTO_Abrechnung.h"
#include "data/DTO_Buchung.h"
#include "data/DTO_Konto.h"
#include "data/DTO_Kostenstelle.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class TBuchungKostenstelle;
class TDBCheckBox;
class TDBEdit;
class TDBText;
namespace BuchungPruefung {
enum class TFeld;
struct TBefund;
} // namespace BuchungPruefung
class TField;
class TQVREdit;

// The dialogs the booking window opens. Each window registers its entry
// point here when it exists; an empty entry means the dialog is not there
// and its button does nothing (for the confirmation: the booking is saved
// without it).
struct TBuchungDialoge
{
    // Financial accounts list: 100 with the chosen account.
    std::function<int(int &aFKontoNr)> Finanzkonten;
    // Opening balance of an account: 1 when opened.
    std::function<int(int pNummer)> KontoEroeffnen;
    // Chart editor in a state with an account number; returns 1 when saved
    // and hands back the account the user ended on.
    std::function<int(int pState, int &pNummer)> Kontenplan;
    // Cost distribution over the four areas.
    std::function<int()> Kostenverteilen;
    // Account picker of a group (11 counter accounts, 7 VAT, 8 input tax): 1 when chosen.
    std::function<int(int pGroup, int &pNummer)> Kontenauswaehlen;
    // Confirmation summary: 1 "Buchen", 2 "nochmals ändern" or "Abbrechen".
    std::function<int(int aBKontoNr, const QString &aBKontoBez, double aBBetrag)> BuchungInfo;
    // Manual VAT figures: 1 = OK; the values come back through the references.
    std::function<int(double &pMessungsGrundlage, double &pUsteuer, double &pVsteuer, bool &pManuell,
                      QString &pUstIdNr, bool pShowUstBetrag)>
        AuslaendischBuchung;
    // Cost-centre picker (pArt 1): 1 when chosen, its number in pNummer.
    std::function<int(int pArt, int &pNummer)> BKontoAuswaehlen;
    // Assigning bookings to cost centres; the booking window passes -1 and its booking.
    std::function<int(int pKostenstelleNummer, int pBuchungID)> AbrechnungAusBuchhaltung;
};

// The journal of one cash or bank account of the current club-year with the
// editor of one booking: field checks and defaults, the tax and area split,
// and the save that writes the booking with everything hanging on it.
class TfrmBuchung : public TfrmCustomMainForm
{
    Q_OBJECT
public:
    explicit TfrmBuchung(QWidget *parent = nullptr, const QSqlDatabase &db = QSqlDatabase());
    ~TfrmBuchung() override;

    static TBuchungDialoge &dialoge();
    static int DoIt(int &pKommvon, int pFKontoNr);
    // The open booking window (the confirmation summary shows its row).
    static TfrmBuchung *instance();
    // A balance with two decimals and thousands separators, "+ " above zero.
    static QString saldoText(double pSaldo);
    // A long journal's balances are shown once its sum is read (after the
    // window is painted): waits for that sum and shows them, for a caller
    // that needs them before the event loop turns.
    void saldenAbwarten();

    // What hangs on a booking and is kept by windows of its own (cost-centre
    // panel, donation receipt, asset). The window asks each part before it
    // writes (false cancels the save, nothing written) and lets it add its
    // writes to the save's transaction.
    class TAnhang
    {
    public:
        virtual ~TAnhang() = default;
        // Questions and dialogs before anything is written.
        virtual bool vorbereiten(TfrmBuchung &, TBuchungSpeicherAuftrag &) { return true; }
        // Shown row changed outside editing / a new booking started.
        virtual void zeileAnzeigen(TfrmBuchung &) {}
        // The booking's amount or counter account changed: what the part
        // shows no longer applies (the cost-centre panel is cleared).
        virtual void leeren(TfrmBuchung &) {}
        // After the save committed.
        virtual void gespeichert(TfrmBuchung &, const TBuchungSpeicherAuftrag &) {}
        // The window started (true) or ended (false) editing a booking.
        virtual void editModus(TfrmBuchung &, bool) {}
    };
    void addAnhang(std::unique_ptr<TAnhang> anhang);

    // --- editing protocol ---------------------------------------------------
    void Aktualisieren() override;
    void EnableEdit() override;
    void DisableEdit() override;
    void verwerfen() override;
    void erzeugen() override;
    void aenderen() override;
    void loeschen() override;
    void KetteRel() override {}
    bool speichern() override;
    bool requitedField() override;
    bool vorSpeichern(EditProtokoll::Anlass pAnlass) override;

    void EnableEditByGKonto();
    void EnableEditBySKonto();
    void VisibleByGKonto();
    void VisibleBySKonto();
    void berechnen();

    // --- checks (false: refused; pFragen: boxes instead of marks) -----------
    QString pruefeBelegNr() const;
    QString pruefeDatum();
    QString pruefeInventarVerkauf() const;
    bool pruefeGKonto(bool pFragen);
    bool pruefeSKonto(bool pFragen);
    bool pruefeAnteile();
    QWidget *feldWidget(BuchungPruefung::TFeld pFeld) const;
    // A finding as the field's mark, or as the box of the save (its answer).
    void markieren(const BuchungPruefung::TBefund &pBefund);
    int fragen(const BuchungPruefung::TBefund &pBefund);

    // --- state --------------------------------------------------------------
    std::shared_ptr<KontoDTO> iFKonto;
    std::shared_ptr<KontoDTO> iGKonto;
    std::shared_ptr<KontoDTO> iSKonto;
    std::shared_ptr<BuchungDTO> iBuchung;
    std::shared_ptr<KostenstelleDTO> iKostenstelle;   // cost centre chosen in the panel
    std::shared_ptr<AbrechnungDTO> iAbrechnung;       // first allocation shown
    double iKostenstelleBetrag = 0;                   // amount of the panel
    double iBetrag = 0;   // the amount the tax account was last taken for (its sign)
    int iBelegNr = 0;
    QVRFormat::TDateTime iDatum = 0;
    bool quittungMoeglich = false;                    // a receipt window is plugged in
    bool splitten = false;
    double splittenrest = 0;
    int splittenBelegNr = 0;

    // --- controls -----------------------------------------------------------
    TClientDataSet *cdsKontenplan = nullptr;
    QLabel *lblJahr = nullptr;
    QLineEdit *editFKonto = nullptr;
    TQVRButton *sbtFKonto = nullptr;
    QLabel *lblFKontoBez = nullptr;
    QLabel *lblZeilenSaldo = nullptr;
    QLabel *lblGesamtSaldo = nullptr;
    QGroupBox *grpBuchung = nullptr;
    TDBEdit *editBelegNr = nullptr;
    QLineEdit *editDatum = nullptr;   // the date is typed as day and month (see datumExit)
    TDBEdit *editBetrag = nullptr;
    TDBEdit *editGKonto = nullptr;
    TQVRButton *sbtGKonto = nullptr;
    TDBText *lblGKontoBez = nullptr;
    TDBEdit *editSKonto = nullptr;
    TQVRButton *sbtSKonto = nullptr;
    TDBText *lblSKontoBez = nullptr;
    TDBEdit *editSProzent = nullptr;
    TDBEdit *editSBetrag = nullptr;
    TDBEdit *editBemerkung = nullptr;
    TDBCheckBox *chkPauschal = nullptr;
    TQVRButton *btnQuittung = nullptr;
    struct TBereich
    {
        QGroupBox *box = nullptr;
        TQVRButton *btnAnteil = nullptr;
        TDBEdit *editAnteil = nullptr;
        TDBText *lblBetrag = nullptr;
        QLabel *lblSteuerText = nullptr;
        TDBText *lblSteuer = nullptr;
        TDBCheckBox *chkAbzug = nullptr;   // none for W
    };
    TBereich bereich[4];                      // I, V, Z, W
    TQVRButton *btnBWVerteilen = nullptr;
    TQVRButton *btnVerteilungHinterlegen = nullptr;
    TQVRButton *btnSplitten = nullptr;
    QLabel *lblSplitten = nullptr;
    TQVREdit *editSplitten = nullptr;
    QGroupBox *grpUStVA = nullptr;
    TDBText *lblBMG = nullptr;
    TDBText *lblUSt = nullptr;
    TDBText *lblVSt = nullptr;
    TDBEdit *editUstIdNr = nullptr;
    TDBCheckBox *chkManuell = nullptr;
    TQVRButton *btnManuell = nullptr;
    QGroupBox *grpKostenstelle = nullptr;     // holds the cost-centre panel
    QScrollArea *sbxBuchung = nullptr;        // the editor; scrolls where the window is too small
    QWidget *panEditor = nullptr;             // inside sbxBuchung: booking, tax figures, cost centre
    TBuchungKostenstelle *panKostenstelle = nullptr;   // owned as one of the parts
    TQVRButton *btnKopien = nullptr;
    QLabel *pnlStatus[3] = {};

    // Field of the journal row.
    TField *feld(const char *name) const;
    double betrag() const;
    int gKonto() const;
    bool editierend() const;
    void statusText(int panel, const QString &text);
    void markRot(QWidget *field, const QString &message);
    // Status panel 0 shows the field's hint on entering it while it is marked red.
    void feldBeobachten(QWidget *field);

protected:
    void FormShow() override;
    void btnNeuClick() override;
    void btnLoeschenClick() override;
    void btnAbbrechenClick() override;

private:
    void buildKopf();
    void buildBuchung();
    void defineFields();
    void connectHandlers();
    void zeileAnzeigen();
    void cursorBewegt();
    void zeileZeigen(bool mitAnhaengen);
    void anhaengeAnzeigen();
    void saldenAnzeigen();
    bool gesamtSaldoAnfordern();
    void gesamtSaldoGelesen(std::optional<double> pSaldo);
    void laufenderSaldoLesen();
    bool nurEineZeile() const;
    bool journalNachziehen(const TBuchungSpeicherAuftrag &a);
    void journalAbfrage(TSQLQuery &query) const;
    void finanzkontoWechseln();
    void finanzkontoExit();
    void btnKopienClick();
    void btnManuellClick();
    void btnSplittenClick();
    bool splittenExit();
    void btnVerteilungHinterlegenClick();
    void anteilButtonClick(int area);
    void abzugClick(int area);
    void bereichSchrift(int area);
    void gKontoPicker();
    void sKontoPicker();

    // exit handlers
    void belegNrExit();
    void datumExit();
    void datumGetippt(const QString &text);
    void betragExit();
    void gKontoExit();
    void sKontoExit();
    void prozentExit();
    void feldEnter(QWidget *field);

    // save phases
    bool speichernFragen(TBuchungSpeicherAuftrag &a);
    std::shared_ptr<BuchungDTO> zeileAlsDTO() const;
    void zeileSetzen(const BuchungDTO &b);

    void standardSteuerkonto();
    int sKonto() const;
    void setzeInt(const char *name, int value);
    void setzeWert(const char *name, double value);
    void markGelb(QWidget *field, const QString &message);
    int frage(const QString &text, int kind, int buttons);

    std::vector<std::unique_ptr<TAnhang>> m_anhaenge;
    std::unique_ptr<TSQLQuery> qryKontenplan;
    std::unique_ptr<TDataSetProvider> dspKontenplan;
    QObject *m_eintritt = nullptr;   // focus-in filter of the fields
    QHBoxLayout *m_knoepfe = nullptr;   // the button row above the booking
    bool m_rechnet = false;
    // Cursor moves in one turn of the event loop show the parts (which read
    // the database) once: the first at once, the last when the moves rest.
    QTimer *m_anhangRuhe = nullptr;
    bool m_anhangAusstehend = false;
    // Aktualisieren shows the row it opened the journal on itself, once.
    bool m_zeileZeigtAktualisieren = false;
    // Running balance of the journal as read, by booking ID; built again
    // after the journal was read.
    TLaufenderSaldo m_saldo;
    bool m_saldoGueltig = false;
    std::optional<double> m_gesamtDatenbank;   // the database's total while rows are still read
    // That total while it is read on a connection of its own; it is
    // delivered to the window, and reset with the journal it was asked for.
    std::unique_ptr<BuchungDAO::SaldoNebenher> m_saldoNebenher;
};
