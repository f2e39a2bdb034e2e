/*
 * Runs the one evaluation window: the DoIt overloads find or create it, store the request in its
 * fields and let anfrageBearbeiten turn the request code into a handler call. A report handler
 * first calls ReportFormFreigeben, then builds its form and passes it to ReportZeigen, which takes
 * ownership, raises fReportNr and draws into ppvPreview. The menu is built from a table whose
 * entries lead to the same handlers. Overloads that go through modal delete the window after its
 * loop, while the one taking a TBericht keeps it for reuse. The preview works on a report owned by
 * FReportForm, so it has to be reset before the form is released.
 */
#include "app/auswertung/U_Auswertung.h"

#include "app/QVRApplication.h"
#include "app/QVRDateiDialog.h"
#include "app/SectionNavigator.h"
#include "app/auswertung/AuswertungMenue.h"
#include "app/auswertung/U_Drucken.h"
#include "bookkeeping/Zeitraum.h"
#include "common/QVRLogger.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_Verein.h"
#include "platform/system/OpenForUser.h"
#include "platform/ui/report/ReportPreview.h"
#include "reports/UD_Inventar.h"
#include "reports/UD_InventarKontenplan.h"
#include "reports/UD_Kontoplan.h"
#include "reports/UD_Kostenstelle.h"
#include "reports/UD_Titel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <utility>

namespace {

// Becomes null by itself when the window is destroyed, for instance together with the parent that
// modal gives it. The null tests below rely on that.
QPointer<TfrmAuswertung> frmAuswertung;

// Every mouse-wheel turn of the program moves the preview by 20 pixels and
// reaches no other control. Lives as the window's child, so it is gone
// with the window.
class TRadHaken : public QObject
{
public:
    TRadHaken(TReportPreview *aPreview, QObject *aParent) : QObject(aParent), fPreview(aPreview) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter is installed on the application and so sees the events of its objects.
        // Returning false passes an event on, returning true swallows it.
        if (event->type() != QEvent::Wheel || !fPreview)
            return false;
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // Only the sign of the delta counts, not its size. From position 100, a delta of 120 leads
        // to 80 and one of -240 to 120.
        fPreview->setVerticalScrollPosition(fPreview->verticalScrollPosition() + (delta > 0 ? -20 : 20));
        return true;
    }

private:
    // Turns null when the preview is destroyed, and the filter then lets wheel events through.
    QPointer<TReportPreview> fPreview;
};

QToolButton *knopf(QToolBar *aBar, const char *aName, const QString &aText, const QString &aHint)
{
    auto *b = new QToolButton(aBar);
    b->setObjectName(QLatin1String(aName));
    b->setText(aText);
    b->setToolTip(aHint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Appends at the end, so the order of the calls in toolbarAufbauen is the order on the bar.
    aBar->addWidget(b);
    return b;
}

QLineEdit *zahlFeld(QToolBar *aBar, const char *aName)
{
    auto *e = new QLineEdit(aBar);
    e->setObjectName(QLatin1String(aName));
    // Five characters leave room for the percent sign that the step buttons append, as in "110%".
    e->setMaxLength(5);
    e->setFixedWidth(56);
    e->setAlignment(Qt::AlignRight);
    aBar->addWidget(e);
    return e;
}

} // namespace

TfrmAuswertung::TfrmAuswertung(QWidget *parent, const std::vector<AuswertungMenue::TEintrag> &aMenue)
    : TfrmBasicForm(parent), fMenue(aMenue)
{
    setObjectName(QStringLiteral("frmAuswertung"));
    FormCaption = QStringLiteral("Auswertung");
    setWindowTitle(FormCaption);
    setWindowFlags(Qt::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mnuAuswertung = new QMenuBar(this);
    mnuAuswertung->setObjectName(QStringLiteral("mnuAuswertung"));
    layout->setMenuBar(mnuAuswertung);
    menueAufbauen();
    // Creates tlbDrucken, which the next line needs. The preview does not exist yet, but the bar's
    // handlers read ppvPreview only when they run.
    toolbarAufbauen();
    layout->addWidget(tlbDrucken);
    ppvPreview = new TReportPreview(this);
    ppvPreview->setObjectName(QStringLiteral("ppvPreview"));
    layout->addWidget(ppvPreview, 1);

    stbDrucken = new QStatusBar(this);
    stbDrucken->setObjectName(QStringLiteral("stbDrucken"));
    stbDrucken->setSizeGripEnabled(false);
    stbPanel1 = new QLabel(stbDrucken);
    stbPanel1->setMinimumWidth(50);
    stbPanel2 = new QLabel(stbDrucken);
    stbPanel2->setMinimumWidth(100);
    stbPanel3 = new QLabel(stbDrucken);
    stbPanel3->setFixedWidth(100);
    gagDrucken = new QProgressBar(stbPanel3);
    gagDrucken->setObjectName(QStringLiteral("gagDrucken"));
    gagDrucken->setTextVisible(false);
    gagDrucken->setGeometry(0, 0, 99, 15);
    stbDrucken->addWidget(stbPanel1);
    stbDrucken->addWidget(stbPanel2);
    stbDrucken->addWidget(stbPanel3);
    layout->addWidget(stbDrucken);

    // Connected only now because the handlers write to the tool bar fields and status labels
    // created above.
    connect(ppvPreview, &TReportPreview::pageChanged, this, [this] { ppvPreviewPageChange(); });
    connect(ppvPreview, &TReportPreview::printStateChanged, this, [this](bool busy) { ppvPreviewPrintStateChange(busy); });

    // FormCreate: whole page at start
    ppvPreview->setZoomSetting(TZoomSetting::WholePage);
    // The zoom was set in code and not by a click, so the button state has to follow by hand.
    // FormShow switches both to 100 % when the window appears.
    zoomKnoepfe(ZoomFit);
    resize(1000, 700);
}

TfrmAuswertung::~TfrmAuswertung()
{
    // The wheel hook goes first, then the preview lets go of the report, and only then is the form
    // that owns it destroyed.
    radAusbauen();
    ppvPreview->reset();
    FReportForm.reset();
    if (frmAuswertung == this)
        frmAuswertung = nullptr;
}

// --- class functions ---------------------------------------------------------------

TfrmAuswertung *TfrmAuswertung::instance() { return frmAuswertung; }

void TfrmAuswertung::Freigeben()
{
    // Deleting a null pointer does nothing, so this may be called when no window exists.
    delete frmAuswertung.data();
    frmAuswertung = nullptr;
}

// Opens the window with its own event loop and returns the loop's result. aVorher fills the
// request fields, so it has to run before anfrageBearbeiten reads them. The report is therefore
// built before the window appears, and the window opens even if no report came about.
int TfrmAuswertung::modal(int aKommvon, const std::function<void(TfrmAuswertung &)> &aVorher)
{
    if (!frmAuswertung)
        frmAuswertung = new TfrmAuswertung(QApplication::activeWindow());
    // open from a request without a modal loop: the window is reused
    if (frmAuswertung->isVisible())
        frmAuswertung->hide();
    TfrmAuswertung *w = frmAuswertung;
    w->kommvon = aKommvon;
    w->fAufrufer = QApplication::activeWindow();
    if (aVorher)
        aVorher(*w);
    w->anfrageBearbeiten();
    const int ergebnis = w->exec();
    // The window does not outlive the call, so the next request starts with a new one and default
    // fields. The result was taken from exec before this.
    delete w;
    frmAuswertung = nullptr;
    return ergebnis;
}

int TfrmAuswertung::DoIt() { return modal(0, {}); }

int TfrmAuswertung::DoIt(int aKommvon) { return modal(aKommvon, {}); }

int TfrmAuswertung::DoIt(int aKommvon, int aSpendID)
{
    // The capture is used before modal returns, as aVorher runs inside it.
    return modal(aKommvon, [aSpendID](TfrmAuswertung &w) { w.fSpendID = aSpendID; });
}

int TfrmAuswertung::DoIt(int aKommvon, int pZeitType, int pZeitNr, bool pBerichtigt)
{
    return modal(aKommvon, [=](TfrmAuswertung &w) {
        w.fZeitType = pZeitType;
        w.fZeitNr = pZeitNr;
        w.fBerichtigt = pBerichtigt;
    });
}

int TfrmAuswertung::DoIt(int aKommvon, const QString &aCaption, const QString &aParentCaption)
{
    // An unknown caption gives a null entry and becomes TBericht::Keiner. The request still takes
    // the normal path.
    const AuswertungMenue::TEintrag *e = AuswertungMenue::suchen(aCaption, aParentCaption);
    return DoIt(aKommvon, e ? e->bericht : TBericht::Keiner);
}

// Opens a report without a loop of its own and keeps the window afterwards. The result is
// fVisible: 1 from the start here, or 2 when the VAT handler's period dialog was cancelled.
int TfrmAuswertung::DoIt(int aKommvon, TBericht aBericht)
{
    // Switched off again at the end under the same condition. There is no return in between, so
    // the two calls stay paired.
    if (aKommvon == ncAuswertung)
        TfrmDrucken::hinweisZeigen(true);
    if (!frmAuswertung)
        frmAuswertung = new TfrmAuswertung(nullptr);
    TfrmAuswertung *w = frmAuswertung;
    w->fVisible = 1;
    w->kommvon = aKommvon;
    w->fBericht = aBericht;
    // A modal window blocks every window that is not its own; opened from
    // one, the preview is modal itself, so that it takes input.
    QWidget *modal = QApplication::activeModalWidget();
    // The preview may itself be the modal window from an earlier request. It must not count as its
    // own caller.
    if (modal == w)
        modal = nullptr;
    QWidget *aufrufer = modal ? modal : QApplication::activeWindow();
    // Qt applies a changed modality only when a window is shown again, so a visible non-modal
    // preview has to be hidden first. That also runs hideEvent, which removes the wheel hook.
    if (w->isVisible() && modal && !w->isModal())
        w->hide();
    // the request runs before the window shows: without a new report no
    // preview opens, and a hidden window's earlier report is not shown again
    const quint64 vorher = w->fReportNr;
    w->anfrageBearbeiten();
    if (w->fReportNr != vorher) {
        if (!w->isVisible()) {
            // Remembered so that hideEvent can give the focus back. The preview never becomes its
            // own caller, and an earlier caller stays in place if there is no better one.
            if (aufrufer && aufrufer != w)
                w->fAufrufer = aufrufer;
            w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
            w->show();
        }
        w->raise();
        w->activateWindow();
    }
    if (aKommvon == ncAuswertung)
        TfrmDrucken::hinweisZeigen(false);
    return w->fVisible;
}

// --- menu ------------------------------------------------------------------------------

void TfrmAuswertung::menueAufbauen()
{
    // A std::function, because the lambda calls itself for submenus and an auto variable could not
    // be named in its own initializer.
    std::function<void(QMenu *, const std::vector<AuswertungMenue::TEintrag> &)> fuellen =
        [&](QMenu *aMenu, const std::vector<AuswertungMenue::TEintrag> &aEintraege) {
            for (const AuswertungMenue::TEintrag &e : aEintraege) {
                const QString caption = QString::fromUtf8(e.caption);
                if (caption == QLatin1String("-")) {
                    aMenu->addSeparator();
                    continue;
                }
                // An entry with children becomes a submenu and gets no action in fAktionen, so
                // aktion finds nothing for it.
                if (!e.kinder.empty()) {
                    QMenu *sub = aMenu->addMenu(caption);
                    fuellen(sub, e.kinder);
                    continue;
                }
                QAction *a = aMenu->addAction(caption);
                // The key is the address of the table entry. The entries must therefore stay where
                // they are in memory as long as the window looks actions up by them.
                fAktionen.insert(&e, a);
                a->setVisible(e.sichtbar);
                if (e.art)
                    a->setData(e.art);
                // An entry without an operation still appears in the menu, but greyed out.
                a->setEnabled(e.operation != nullptr);
                if (e.operation) {
                    // Copied so that the connected lambda does not hold the reference to the table
                    // entry, which ends with this loop step.
                    const AuswertungMenue::TOperation op = e.operation;
                    connect(a, &QAction::triggered, this, [this, op, a] {
                        TQVRApplication::runSafely([&] { (this->*op)(a); });
                    });
                }
            }
        };
    // Top entries become menus of the bar. Only their caption and children are used here.
    for (const AuswertungMenue::TEintrag &oben : fMenue) {
        QMenu *m = mnuAuswertung->addMenu(QString::fromUtf8(oben.caption));
        fuellen(m, oben.kinder);
    }
}

QAction *TfrmAuswertung::MenuItemByCaption(const QString &aCaption, const QString &aParentCaption) const
{
    // A caption that is not found leads to a null action, because value returns the default for a
    // missing key.
    return fAktionen.value(AuswertungMenue::suchen(fMenue, aCaption, aParentCaption));
}

QAction *TfrmAuswertung::aktion(TBericht aBericht) const
{
    // Null when the table has no such report or its entry is a submenu. Callers test for that.
    return fAktionen.value(AuswertungMenue::eintrag(fMenue, aBericht));
}

void TfrmAuswertung::menueKlicken(TBericht aBericht)
{
    // the item's handler runs only when the item is enabled, visible or not
    // (a hidden action counts as disabled, so it is shown for the moment)
    if (QAction *a = aktion(aBericht)) {
        const bool versteckt = !a->isVisible();
        a->setVisible(true);
        // The handler runs to its end before trigger returns, dialogs included, so the entry can
        // be hidden again right afterwards.
        a->trigger();
        if (versteckt)
            a->setVisible(false);
    }
}

// --- tool bar ----------------------------------------------------------------------------

void TfrmAuswertung::toolbarAufbauen()
{
    tlbDrucken = new QToolBar(this);
    tlbDrucken->setObjectName(QStringLiteral("tlbDrucken"));
    tlbDrucken->setMovable(false);
    ZoomFit = knopf(tlbDrucken, "ZoomFit", QStringLiteral("Seite"), QStringLiteral("Anpassung Seite"));
    Zoom100 = knopf(tlbDrucken, "Zoom100", QStringLiteral("100 %"), QStringLiteral("Zoom 100 %"));
    ZoomToWidth = knopf(tlbDrucken, "ZoomToWidth", QStringLiteral("Breite"), QStringLiteral("Anpassung Bereite"));
    for (QToolButton *b : {ZoomFit, Zoom100, ZoomToWidth})
        b->setCheckable(true);
    ToolButton5 = knopf(tlbDrucken, "ToolButton5", QStringLiteral("-"), QString());
    mskPreviewPercentage = zahlFeld(tlbDrucken, "mskPreviewPercentage");
    mskPreviewPercentage->setText(QStringLiteral("100"));
    ToolButton2 = knopf(tlbDrucken, "ToolButton2", QStringLiteral("+"), QString());
    tlbDrucken->addSeparator();
    FirstPage = knopf(tlbDrucken, "FirstPage", QStringLiteral("|<"), QStringLiteral("erste Seite"));
    PreviousPage = knopf(tlbDrucken, "PreviousPage", QStringLiteral("<"), QStringLiteral("Pre Seite"));
    mskPreviewPage = zahlFeld(tlbDrucken, "mskPreviewPage");
    NextPage = knopf(tlbDrucken, "NextPage", QStringLiteral(">"), QStringLiteral("nächste Seite"));
    LastPage = knopf(tlbDrucken, "LastPage", QStringLiteral(">|"), QStringLiteral("letzte Seite"));
    tlbDrucken->addSeparator();
    PrintSetup = knopf(tlbDrucken, "PrintSetup", QStringLiteral("Einrichten"), QStringLiteral("Drucken Eigenschaften"));
    // A tool bar wraps an added widget in an action, and visibility is controlled through that
    // action. The last one belongs to the button just added.
    tlbDrucken->actions().last()->setVisible(false);
    Print = knopf(tlbDrucken, "Print", QStringLiteral("Drucken"), QStringLiteral("Drucken"));
    B_PDF = knopf(tlbDrucken, "B_PDF", QStringLiteral("PDF"), QStringLiteral("Drucken als PDF Datei"));
    ToolButton4 = knopf(tlbDrucken, "ToolButton4", QStringLiteral("Schließen"), QString());

    const auto zoom = [this](QToolButton *b, TZoomSetting s) {
        connect(b, &QToolButton::clicked, this, [this, b, s] {
            ppvPreview->setZoomSetting(s);
            // A click on a button that is already checked would uncheck it. This sets it again, so
            // the active zoom mode stays marked.
            zoomKnoepfe(b);
            mskPreviewPercentage->setText(QString::number(ppvPreview->calculatedZoom()));
        });
    };
    zoom(ZoomFit, TZoomSetting::WholePage);
    zoom(Zoom100, TZoomSetting::Percentage);
    // A second slot on the same button. Qt calls slots in the order they were connected, so the
    // mode is already Percentage when the value 100 is set.
    connect(Zoom100, &QToolButton::clicked, this, [this] {
        ppvPreview->setZoomPercentage(100);
        mskPreviewPercentage->setText(QString::number(ppvPreview->calculatedZoom()));
    });
    zoom(ZoomToWidth, TZoomSetting::PageWidth);
    // Steps from the zoom actually in effect, even in a fitting mode: if the whole page comes to
    // 62, plus asks for 72. No mode button fits after that, so all three are released.
    const auto schritt = [this](int aUm) {
        ppvPreview->setZoomPercentage(ppvPreview->calculatedZoom() + aUm);
        zoomKnoepfe(nullptr);
        mskPreviewPercentage->setText(QString::number(ppvPreview->zoomPercentage()) + QStringLiteral("%"));
    };
    connect(ToolButton5, &QToolButton::clicked, this, [schritt] { schritt(-10); });
    connect(ToolButton2, &QToolButton::clicked, this, [schritt] { schritt(10); });
    connect(mskPreviewPercentage, &QLineEdit::returnPressed, this, [this] { mskPreviewPercentageEnter(); });
    connect(mskPreviewPage, &QLineEdit::returnPressed, this, [this] { mskPreviewPageEnter(); });
    connect(FirstPage, &QToolButton::clicked, this, [this] { ppvPreview->firstPage(); });
    connect(PreviousPage, &QToolButton::clicked, this, [this] { ppvPreview->priorPage(); });
    connect(NextPage, &QToolButton::clicked, this, [this] { ppvPreview->nextPage(); });
    connect(LastPage, &QToolButton::clicked, this, [this] { ppvPreview->lastPage(); });
    connect(Print, &QToolButton::clicked, this, [this] { PrintClick(); });
    connect(B_PDF, &QToolButton::clicked, this, [this] { B_PDFClick(); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { close(); });
}

void TfrmAuswertung::zoomKnoepfe(QToolButton *aUnten)
{
    // At most one button ends up checked. With nullptr none does, which stands for a freely chosen
    // percentage.
    for (QToolButton *b : {ZoomFit, Zoom100, ZoomToWidth})
        b->setChecked(b == aUnten);
}

void TfrmAuswertung::mskPreviewPercentageEnter()
{
    bool ok = false;
    QString text = mskPreviewPercentage->text();
    // The step buttons write the value with a percent sign, so "110%" must read as 110. Text that
    // is no number falls back to 100.
    text.remove(QLatin1Char('%'));
    int prozent = text.trimmed().toInt(&ok);
    if (!ok)
        prozent = 100;
    ppvPreview->setZoomPercentage(prozent);
    zoomKnoepfe(nullptr);
    // Writes back the zoom the preview reports, which replaces unreadable input in the field.
    mskPreviewPercentage->setText(QString::number(ppvPreview->calculatedZoom()));
}

void TfrmAuswertung::mskPreviewPageEnter()
{
    bool ok = false;
    const int seite = mskPreviewPage->text().trimmed().toInt(&ok);
    // Unlike the zoom field there is no fallback value: the input is reported and the preview
    // stays on its page.
    if (!ok) {
        QVRUtils::ShowMessageDialog(QStringLiteral("'%1' ist keine gültige Seitenzahl.").arg(mskPreviewPage->text()),
                                    QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    ppvPreview->gotoPage(seite);
}

void TfrmAuswertung::ppvPreviewPageChange()
{
    mskPreviewPage->setText(QString::number(ppvPreview->absolutePageNo()));
    // In a fitting mode the zoom follows from the page, so the figure is read again. With a fixed
    // percentage the field keeps its text.
    if (ZoomFit->isChecked() || ZoomToWidth->isChecked())
        mskPreviewPercentage->setText(QString::number(ppvPreview->calculatedZoom()));
    stbPanel1->setText(QStringLiteral("Seite") + QString::number(ppvPreview->absolutePageNo()) + QStringLiteral("/")
                       + QString::number(ppvPreview->pageCount()));
}

void TfrmAuswertung::ppvPreviewPrintStateChange(bool aBusy)
{
    // Page and zoom cannot be typed in while the preview is busy, and both fields open again
    // afterwards.
    mskPreviewPage->setEnabled(!aBusy);
    mskPreviewPercentage->setEnabled(!aBusy);
    ppvPreview->setCursor(aBusy ? Qt::WaitCursor : Qt::ArrowCursor);
    QCursor::setPos(QCursor::pos());
}

void TfrmAuswertung::PrintClick()
{
    // Without a report, as after a refused request in a modal window, the button does nothing.
    if (FReportForm)
        ppvPreview->print();
}

void TfrmAuswertung::B_PDFClick()
{
    if (!FReportForm)
        return;
    const QString filter = QStringLiteral(
        "PDF Datei (*.pdf)|*.PDF|Windows Bitmap(*.bmp)|*.BMP|JPEG File Interchange Format(*.jpg)|*.JPG|GIF "
        "Datei(*.gif)|*.GIF|Enhanced Metafiles(*.emf)|*.EMF|Rich Text Format(*.rtf)|*.RTF");
    QString datei = QVRDateiDialog::speichern(this, filter, FReportForm->Titel(), QString(), QDir::homePath());
    // An empty name ends the export before anything is written. Otherwise the ending is checked
    // below: "liste.bmp" becomes "liste.bmp.pdf", while "liste.PDF" stays as it is.
    if (datei.isEmpty())
        return;
    // every format writes a PDF file; ".pdf" is added when the name lacks it
    if (!datei.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        datei += QStringLiteral(".pdf");
    TReport *report = FReportForm->Report();
    // Title and author have to be set before exportPdf writes the file.
    report->setPdfTitle(QStringLiteral("Ausdruck aus dem Vereins - Tolvane"));
    report->setPdfAuthor(QCoreApplication::organizationName());
    const bool geschrieben = report->exportPdf(datei);
    // Logged before the result is checked, so the notes of a failed export are kept as well.
    for (const QString &hinweis : report->pdfNotes())
        TLogger::getInstance().Info(hinweis);
    if (!geschrieben) {
        QVRUtils::ShowMessageDialog(report->errorString(), QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    QVRSystem::openForUser(datei);
}

// --- showing ----------------------------------------------------------------------------

void TfrmAuswertung::showEvent(QShowEvent *event)
{
    // The base class calls FormShow only on the first show, and this method does so on later ones.
    // FormShow thus runs once per show, and the old flag must be read before it is set.
    const bool erstes = !fGezeigt;
    fGezeigt = true;
    TfrmBasicForm::showEvent(event);   // runs FormShow the first time
    if (!erstes)
        FormShow();
}

void TfrmAuswertung::hideEvent(QHideEvent *event)
{
    // FormClose: the window is only hidden, the hook goes
    radAusbauen();
    TfrmBasicForm::hideEvent(event);
    // the input goes back to the window that asked for the report
    if (QWidget *a = fAufrufer.data(); a && a->isVisible()) {
        // Reached only if the caller still exists and is visible. A caller closed in the meantime
        // is passed over.
        a->raise();
        a->activateWindow();
    }
}

void TfrmAuswertung::radEinbauen()
{
    // Keeps a second hook from being installed, which would scroll the preview twice per wheel
    // turn.
    if (fRad)
        return;
    auto *haken = new TRadHaken(ppvPreview, this);
    qApp->installEventFilter(haken);
    fRad = haken;
}

void TfrmAuswertung::radAusbauen()
{
    if (!fRad)
        return;
    qApp->removeEventFilter(fRad);
    // The hook is deleted here and not left to the parent, because the window usually lives on
    // when hidden. The next FormShow installs a new one.
    delete fRad.data();
}

// Turns the request code in kommvon into a handler call, using the fields the DoIt overloads
// filled before. It runs before the window is shown, so a handler must not depend on FormShow.
void TfrmAuswertung::anfrageBearbeiten()
{
    TQVRApplication::runSafely([this] {
        switch (kommvon) {
        case ncInventar: Inventarliste2Click(nullptr); break;
        case ncSpende: SpendQuittungAnzeigen(); break;
        case ncInventarkontenplan: EigenerKontenplan2Click(nullptr); break;
        case ncKontenplan:
        case ncAuswertung: menueKlicken(fBericht); break;
        case ncElsterEUER:
            // Must come first: the manual entries may be disabled, and menueKlicken would then do
            // nothing.
            SteuerMenueZustand(true);
            menueKlicken(fBericht);
            break;
        // The three requests from here on call the display methods directly, skipping the period
        // dialog and the loading done by the menu handlers.
        case ncElsterUStVoranmeldung: UStVoranmeldungZeigen(); break;
        case ncElsterSondervorauszahlung: SondervorauszahlungZeigen(); break;
        case ncElsterDauerfristverlaengerung: DauerfristverlaengerungZeigen(); break;
        // An unknown code builds no report. DoIt with a TBericht then opens nothing, while modal
        // shows the window with an empty preview.
        default: break;
        }
    });
}

void TfrmAuswertung::FormShow()
{
    TfrmBasicForm::FormShow();
    radEinbauen();
    // as large as the screen's free area; its place and its frame's room
    // come from the opening, as for every window
    if (QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    // Replaces the whole-page zoom from the constructor and any zoom left from the last time the
    // window was open. Button and field are set to match.
    ppvPreview->setZoomPercentage(100);
    zoomKnoepfe(Zoom100);
    mskPreviewPercentage->setText(QStringLiteral("100"));
    // Repeated on each show, because the stored statement or the club may have changed while the
    // window was hidden.
    SteuerMenueZustand();
}

// --- reports ---------------------------------------------------------------------------------

void TfrmAuswertung::ZeitraumBerechnen()
{
    // fZeitType and fZeitNr have to be set before the call. The two date fields it fills are the
    // ones the forms are then built with.
    Zeitraum::berechnen(TfrmCustomDruckForm::registerJahr(), fZeitType, fZeitNr, fBeginnDatum, fEndeDatum);
}

// Sets the shared date fields to the full year and so replaces a shorter period left by a VAT
// form.
void TfrmAuswertung::ganzesJahr()
{
    fBeginnDatum = TfrmCustomDruckForm::jahresBeginn();
    fEndeDatum = TfrmCustomDruckForm::jahresEnde();
}

// Has to be called before a new form is built. While the current report is printing it returns
// false and changes nothing, and the handler must stop. After true, preview and FReportForm are
// empty until ReportZeigen.
bool TfrmAuswertung::ReportFormFreigeben()
{
    if (FReportForm && FReportForm->Report()->printing())
        return false;
    // The preview still refers to the report inside the form, so it is cleared before the form is
    // destroyed.
    ppvPreview->reset();
    FReportForm.reset();
    return true;
}

void TfrmAuswertung::ReportZeigen(std::unique_ptr<TfrmCustomDruckForm> aForm)
{
    FReportForm = std::move(aForm);
    // Tells DoIt that this request produced a report, as opposed to one still left over from
    // before.
    ++fReportNr;
    ReportAnzeigen(ppvPreview);
}

void TfrmAuswertung::ReportAnzeigen(TReportPreview *aPreview)
{
    aPreview->reset();
    // Covers a null form handed to ReportZeigen: the preview is already reset and stays empty.
    if (!FReportForm) {
        QVRUtils::ShowMessageDialog(QStringLiteral("No form found."), QVRUtils::mtWarning, QVRUtils::mbOK);
        return;
    }
    // The preview is given the report, but ownership stays with FReportForm, which must live as
    // long as the preview shows it.
    aPreview->setReport(FReportForm->Report());
    aPreview->printToScreen();
    // Called directly so that page field and status bar match the new report, whether or not the
    // preview signals a page change.
    ppvPreviewPageChange();
    aPreview->unsetCursor();
}

void TfrmAuswertung::itelJahresabschluss1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    // Must precede the construction below, which reads both dates.
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdTitel>(nullptr, QStringLiteral("Titel"), fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::Inventarliste2Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdInventar>(
        nullptr, QStringLiteral("Gewinnermittlung nach § 4 Abs. 3 EStG"), fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::EigenerKontenplan1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    // The last argument is the only difference from VollstndigerKontenplan1Click, which passes
    // false to the same form.
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), true));
}

void TfrmAuswertung::VollstndigerKontenplan1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdKontoplan>(nullptr, QStringLiteral("Kontenplan"), false));
}

void TfrmAuswertung::Kostenstelle1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    ganzesJahr();
    ReportZeigen(TfrmCustomDruckForm::Erstellen<TfdKostenstelle>(nullptr, QStringLiteral("Kostenstellenplan"),
                                                                 fBeginnDatum, fEndeDatum));
}

void TfrmAuswertung::Inventarplan1Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    // This form takes no dates, so the shared period fields are left unchanged.
    ReportZeigen(
        TfrmCustomDruckForm::Erstellen<TfdInventarkontenplan>(nullptr, QStringLiteral("Inventarkontenplan"), false));
}

void TfrmAuswertung::EigenerKontenplan2Click(QAction *)
{
    if (!ReportFormFreigeben())
        return;
    // Also reached without the menu through ncInventarkontenplan. It differs from
    // Inventarplan1Click only in the last argument.
    ReportZeigen(
        TfrmCustomDruckForm::Erstellen<TfdInventarkontenplan>(nullptr, QStringLiteral("Inventarkontenplan"), true));
}
