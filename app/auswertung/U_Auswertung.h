#pragma once

#include "app/U_BasicForm.h"
#include "app/auswertung/AuswertungMenue.h"

#include <QHash>

#include <QDate>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TReportPreview;
class TfrmCustomDruckForm;

// The window in which every report is previewed, printed and saved as PDF:
// the report menu, the preview, a tool bar for zoom, paging, printing and
// PDF export, and a status bar. Other windows ask for a report with a
// request code through DoIt; a menu entry is enabled once its report is
// built (see AuswertungMenue.cpp).
//
// A request always takes one path: DoIt notes the caller (fAufrufer, the
// window active at the request, or the modal window it came from), runs the
// request (anfrageBearbeiten) while the window is still hidden, and only then
// shows it: modally in its own loop for the request codes, otherwise beside
// the caller, and then only when the request made a new report (fReportNr
// counts them). Hiding the window gives the input back to fAufrufer.
class TfrmAuswertung : public TfrmBasicForm
{
    Q_OBJECT
public:
    // aMenue: the report menu, which must outlive the window (tests give one of their own).
    explicit TfrmAuswertung(QWidget *parent = nullptr,
                            const std::vector<AuswertungMenue::TEintrag> &aMenue = AuswertungMenue::menue());
    ~TfrmAuswertung() override;

    // Modal requests: the window opens the report of the code (103 asset
    // list, 104 donation receipt, 126 VAT form) and is freed when closed.
    static int DoIt();
    static int DoIt(int aKommvon);
    static int DoIt(int aKommvon, int aSpendID);
    static int DoIt(int aKommvon, int pZeitType, int pZeitNr, bool pBerichtigt);
    // Without a modal loop: opens the menu entry of the report and returns 1
    // while the window stays open, 2 when a cancelled parameter dialog asks
    // the caller to free it (Freigeben).
    static int DoIt(int aKommvon, TBericht aBericht);
    // The same for the menu entry aCaption (under aParentCaption).
    static int DoIt(int aKommvon, const QString &aCaption, const QString &aParentCaption);
    // The one window, nullptr when there is none.
    static TfrmAuswertung *instance();
    // Frees the window (the callers of the non-modal request on result 2).
    static void Freigeben();

    // --- state of the current report ------------------------------------------
    TfrmCustomDruckForm *reportForm() const { return FReportForm.get(); }
    QDate fBeginnDatum;
    QDate fEndeDatum;
    int fZeitType = 0;
    int fZeitNr = 0;
    bool fBerichtigt = false;
    int fSpendID = 0;
    TBericht fBericht = TBericht::Keiner;   // the report asked for without a modal loop
    int fVisible = 1;

    // --- used by the menu operations ----------------------------------------
    // The period of fZeitType and fZeitNr in the register year.
    void ZeitraumBerechnen();
    // fBeginnDatum and fEndeDatum := 01.01. and 31.12. of the register year.
    void ganzesJahr();
    // Frees the current report form unless its report is printing.
    bool ReportFormFreigeben();
    // Takes the new report form and shows its report in the preview.
    void ReportZeigen(std::unique_ptr<TfrmCustomDruckForm> aForm);
    // Puts the current form's report into the preview.
    void ReportAnzeigen(TReportPreview *aPreview);

    // The menu entry by caption and parent caption ("&" marks ignored, case
    // ignored), nullptr when there is none.
    QAction *MenuItemByCaption(const QString &aCaption, const QString &aParentCaption) const;
    // The menu entry of a report, nullptr when the menu has none.
    QAction *aktion(TBericht aBericht) const;

    // --- menu operations (the reports built so far) ---------------------------
    void itelJahresabschluss1Click(QAction *Sender);
    void Inventarliste2Click(QAction *Sender);
    void EigenerKontenplan1Click(QAction *Sender);
    void VollstndigerKontenplan1Click(QAction *Sender);
    void Kostenstelle1Click(QAction *Sender);
    void Inventarplan1Click(QAction *Sender);
    void EigenerKontenplan2Click(QAction *Sender);
    // journals and tax lists (AuswertungJournale.cpp)
    void monatlich2Click(QAction *Sender);
    void mitZuteilung1Click(QAction *Sender);
    void ohneZuteilung1Click(QAction *Sender);
    void Kostenverteilung6008991Click(QAction *Sender);
    void jhrlich4Click(QAction *Sender);
    void jhrlich3Click(QAction *Sender);
    void nichtabzugfhigeVorsteuer1Click(QAction *Sender);
    void steuerfreieUmstze1Click(QAction *Sender);

    // --- official tax forms (AuswertungSteuerformulare.cpp) ---------------------
    void jhrlich5Click(QAction *Sender);
    void Dauerfristverlngerung1Click(QAction *Sender);
    void Sondervorauszahlung1Click(QAction *Sender);
    void AnlageERautomatik1Click(QAction *Sender);
    void AnlageERmanuell1Click(QAction *Sender);
    void AnlageSZE1Click(QAction *Sender);
    void AnlageAVE1Click(QAction *Sender);
    void AnlageER1Click(QAction *Sender);
    void ERJournal1Click(QAction *Sender);
    // Requests 126, 128 and 129 of the declaration windows.
    void UStVoranmeldungZeigen();
    void SondervorauszahlungZeigen();
    void DauerfristverlaengerungZeigen();
    // "Anlage EÜR manuell" and "Anlage AVEÜR manuell" enabled while a saved
    // declaration exists, "Anlage SZE" visible for the legal forms that need it.
    // For a request of the income-surplus window the "manuell" entries are
    // enabled, so that a missing declaration is reported by them, not ignored.
    void SteuerMenueZustand(bool aFuerAnfrage = false);

    // --- year-end, settlement and donation reports (AuswertungAbschluesse.cpp) --
    void Kontenzusammenstellung1Click(QAction *Sender);
    void Jahresabschluss1Click(QAction *Sender);
    void monatlich1Click(QAction *Sender);
    void nichtgemeinntzigerJahresabschluss1Click(QAction *Sender);
    void Vermgensaufstellung1Click(QAction *Sender);
    void Spenderliste1Click(QAction *Sender);
    void Spendenquittung1Click(QAction *Sender);
    void Sammelspendenbescheinigung1Click(QAction *Sender);
    void AbrechnungnachEinzelbuchungen1Click(QAction *Sender);
    void VergleichszahlenEinzelkonto1Click(QAction *Sender);
    void Haushaltplnedrucken1Click(QAction *Sender);
    // Request 104: the receipt fSpendID.
    void SpendQuittungAnzeigen();

    // --- layout -----------------------------------------------------------------
    QMenuBar *mnuAuswertung = nullptr;
    QToolBar *tlbDrucken = nullptr;
    QToolButton *ZoomFit = nullptr;
    QToolButton *Zoom100 = nullptr;
    QToolButton *ZoomToWidth = nullptr;
    QToolButton *ToolButton5 = nullptr;
    QLineEdit *mskPreviewPercentage = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *FirstPage = nullptr;
    QToolButton *PreviousPage = nullptr;
    QLineEdit *mskPreviewPage = nullptr;
    QToolButton *NextPage = nullptr;
    QToolButton *LastPage = nullptr;
    QToolButton *PrintSetup = nullptr;
    QToolButton *Print = nullptr;
    QToolButton *B_PDF = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QProgressBar *gagDrucken = nullptr;
    QStatusBar *stbDrucken = nullptr;
    QLabel *stbPanel1 = nullptr;
    QLabel *stbPanel2 = nullptr;
    QLabel *stbPanel3 = nullptr;
    TReportPreview *ppvPreview = nullptr;

    void B_PDFClick();
    void PrintClick();

protected:
    void FormShow() override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    static int modal(int aKommvon, const std::function<void(TfrmAuswertung &)> &aVorher);
    void menueAufbauen();
    void toolbarAufbauen();
    void zoomKnoepfe(QToolButton *aUnten);
    void ppvPreviewPageChange();
    void ppvPreviewPrintStateChange(bool aBusy);
    void mskPreviewPercentageEnter();
    void mskPreviewPageEnter();
    void menueKlicken(TBericht aBericht);
    // The request of kommvon: a report by code or the menu entry by caption.
    void anfrageBearbeiten();
    void radEinbauen();
    void radAusbauen();

    std::unique_ptr<TfrmCustomDruckForm> FReportForm;
    QPointer<QObject> fRad;   // the application-wide mouse-wheel hook while shown
    bool fGezeigt = false;
    const std::vector<AuswertungMenue::TEintrag> &fMenue;
    QHash<const AuswertungMenue::TEintrag *, QAction *> fAktionen;
    QPointer<QWidget> fAufrufer;     // the window that asked for the report, active again on closing
    quint64 fReportNr = 0;           // counts the reports shown, so a request sees whether it made one
};
