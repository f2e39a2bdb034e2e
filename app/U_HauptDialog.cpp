/*
 * Builds and runs the main window, from the start of the program through the choice of the
 * club-year and the way into the sections to an orderly end. Construction opens the database while
 * the unseen window paints its widgets, registers the section dialogs with fNavigator and then
 * calls aktualisieren to fill the selector. The global QVRVerein is the shared state: a switch
 * writes the data file of the old club-year first, then replaces it, then refreshes. fBeendet and
 * fStartErfolgreich decide whether closing asks the user. The destructor frees the database
 * factory first and shuts the logger down last.
 */
#include "app/U_HauptDialog.h"

#include "app/AfterFirstPaint.h"
#include "app/AktuellerVerein.h"
#include "app/FensterPlatz.h"
#include "app/Hintergrundbild.h"
#include "app/QVRApplication.h"
#include "app/SignalBeenden.h"
#include "app/StatusLeiste.h"
#include "app/auswertung/AuswertungAbschnitt.h"
#include "app/auswertung/U_Drucken.h"
#include "app/buchung/BuchungAbschnitt.h"
#include "app/buchung/U_Buchung.h"
#include "app/U_Daten.h"
#include "app/kontenplan/KontenplanAbschnitt.h"
#include "app/kontenplan/U_KontenplanPDF.h"
#include "app/stammdaten/U_Stammdaten.h"
#include "app/U_DatenExportieren.h"
#include "app/U_DatenImportieren.h"
#include "app/U_DatenSichern.h"
#include "app/U_DatenUebernehmen.h"
#include "app/U_Datenzuruecksichern.h"
#include "app/U_Info.h"
#include "app/steuer/SteuerAbschnitt.h"
#include "app/steuer/U_BMFInfo.h"
#include "app/U_Register.h"
#include "app/U_UpdateCheck.h"
#include "app/U_Vereinsverwalten.h"
#include "app/inventar/InventarAbschnitt.h"
#include "app/steuer/EuerAbschnitt.h"
#include "app/kosten/KostenAbschnitt.h"
#include "app/kosten/KostenDialoge.h"
#include "app/kosten/U_AbrechnungAusBuchhaltung.h"
#include "app/spenden/SpendenAbschnitt.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/QVRButton.h"
#include "common/QVRLogger.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "data/DTO_UpdateInfo.h"
#include "data/DTO_Verein.h"
#include "data/DorvoIni.h"
#include "platform/dataset/FirebirdEarlyStart.h"
#include "platform/ui/ShownText.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Designed client area; the section buttons keep their offsets from bvlCenter.
constexpr int kCenterLeft = 300;
constexpr int kCenterTop = 190;
constexpr int kCenterWidth = 400;
constexpr int kCenterHeight = 270;
constexpr int kButtonWidth = 128;
constexpr int kButtonHeight = 82;
// 190 - 82 - 70 = 38. The lower row mirrors this distance: it starts 70 pixels below the panel, at
// 190 + 270 + 70 = 530.
constexpr int kObereReihe = kCenterTop - kButtonHeight - 70;   // designed top of the upper button row
constexpr int kKopfAbstand = 8;                                 // gap between header and upper row

// Log text of a club-year. VereinType may be null; its part of the text is then empty.
QString vereinText(const VereinDTO &v)
{
    return QStringLiteral("QVRVerein<< name: ") + v.Name + QStringLiteral(", nummer: ") + v.Nummer
           + QStringLiteral(", register jahr: ") + QString::number(v.RegisterJahr) + QStringLiteral(", type: ")
           + (v.VereinType ? v.VereinType->Bezeichnung : QString()) + QStringLiteral(" >>");
}

QPixmap logoBild()
{
    QPixmap bild(72, 72);
    // A new pixmap has undefined pixels, so the corners outside the circle must be cleared before
    // drawing.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(31, 78, 140));
    p.setPen(QPen(Qt::white, 3));
    // The circle of 64 pixels leaves 4 pixels on each side of the 72, enough for the half of the 3
    // pixel pen that falls outside the shape.
    p.drawEllipse(4, 4, 64, 64);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(22);
    p.setFont(f);
    p.drawText(bild.rect(), Qt::AlignCenter, QStringLiteral("QVR"));
    return bild;
}
} // namespace

// Start without an engine running ahead: FormCreate passes the null pointer on to the factory.
TfrmHauptDialog::TfrmHauptDialog(QWidget *parent)
    : TfrmHauptDialog(nullptr, parent)
{
}

TfrmHauptDialog::TfrmHauptDialog(std::unique_ptr<TFirebirdEarlyStart> pVorstart, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmHauptDialog"));
    ShownText::install();
    FormCreate(std::move(pVorstart));
}

TfrmHauptDialog::~TfrmHauptDialog()
{
    FormDestroy();
}

// Runs the whole start, and the order of its steps matters. If the database cannot be opened it
// returns early: no section is registered, no button is collected for FormResize, and closeEvent
// later lets the window go without a question because fStartErfolgreich is false.
void TfrmHauptDialog::FormCreate(std::unique_ptr<TFirebirdEarlyStart> pVorstart)
{
    TLogger::getInstance().Info(QStringLiteral("create haupt dialog..."));

    // A request to end (SIGTERM, SIGINT) may come at any time from here on.
    if (TSignalBeenden *signale = TSignalBeenden::instanz())
        connect(signale, &TSignalBeenden::beendenAngefordert, this, &TfrmHauptDialog::beendenOhneFrage);
    TDBXDAOFacotry *factory = TDBXDAOFacotry::createInstance();
    // The widgets are built while the engine started ahead opens the
    // database; they are shown only after a successful start.
    factory->setVorstart(std::move(pVorstart));
    // The widgets need only the name of the ini file, not the database, so they can be built
    // before DataModuleCreate.
    komponentenErzeugen(factory->iniDateiName());
    // The engine started ahead may still attach when the connection asks
    // for it: meanwhile the window paints its controls unseen, one a step,
    // so that its first paint on the screen takes no slow first steps.
    for (QWidget *w : panHaupt->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // isHidden is true only for widgets hidden on purpose, here imgHinterground and bvlCenter.
        // isVisible would be no use, as it is false for every child until the window itself is
        // shown.
        if (!w->isHidden())
            fVorzuwaermen << w;
    }
    fVorzuwaermen << stbHauptmenue;
    // The callback paints one widget a call and returns whether more are waiting. Widgets not
    // reached by the time the database is open are dropped by the clear below and get their first
    // paint on the screen.
    fStartErfolgreich = factory->DataModuleCreate([this] { return vorwaermen(); });
    fVorzuwaermen.clear();
    // The embedded engine took the signals when it opened the database.
    TSignalBeenden::handlerSetzen();
    if (!fStartErfolgreich) {
        // An end asked for during the start ends it in order.
        if (TSignalBeenden::angefordert())
            beendenOhneFrage();
        return;
    }
    // The engine started ahead reads the club-year ahead once the first
    // window (this one, or a dialog of the start) is painted and the program
    // waits for the user; a window that opened at once beside it reads what
    // it needs itself, without the read in its way.
    fVorlesenStart = std::make_unique<TAfterFirstPaint>([](int pGezeigteFenster) {
        // This runs after a later paint, so it asks the global pointer again instead of capturing
        // the local one.
        if (!DBXDAOFacotry)
            return;
        if (pGezeigteFenster > 1)
            DBXDAOFacotry->vorlesenAuslassen();
        else
            DBXDAOFacotry->vorlesenBeginnen();
    });
    AktuellerVerein::laden(*factory);

    btnupdateClick(false);
    // FormResize moves the centre panel and the buttons only while this is set. The loop below
    // must still find the buttons at their designed places, because fButtonPos is the base of
    // every later move.
    fResize = true;
    FormCaption = QStringLiteral("Hauptmenue");
    fCenterPos = QPoint(kCenterLeft, kCenterTop);
    for (QWidget *w : panHaupt->findChildren<TQVRSpeedButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The update button belongs to the header and must stay there; in the list it would travel
        // with the centre panel. That leaves the 14 buttons of the two rows.
        if (w->objectName() == QLatin1String("btnupdate"))
            continue;
        fButtonList << w;
        fButtonPos << w->pos();
    }
    abschnitteEintragen();
    QVRNeueVersion = false;
    // Comes after the sections are registered, since it can open the dialog for a new club-year
    // when the database has none.
    aktualisieren();
    // applicationDirPath gives no slash at the end, so one is added for joining file names.
    QVRProgrammPfad = QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// Creates the widgets at their designed coordinates, based on a width of 1000 pixels. The header
// keeps its places; the logo, the centre panels and the two button rows are placed anew by
// FormResize. Nothing here may use the database or QVRVerein, because neither is ready yet.
void TfrmHauptDialog::komponentenErzeugen(const QString &pIniDatei)
{
    panHaupt = new QWidget(this);
    panHaupt->setObjectName(QStringLiteral("panHaupt"));
    panHaupt->setAutoFillBackground(true);
    QPalette pal = panHaupt->palette();
    pal.setColor(QPalette::Window, QColor(166, 202, 240));
    panHaupt->setPalette(pal);
    setCentralWidget(panHaupt);
    setMinimumSize(1000, 700);

    imgHinterground = new QLabel(panHaupt);
    imgHinterground->setObjectName(QStringLiteral("imgHinterground"));
    imgHinterground->setScaledContents(true);
    imgHinterground->hide();

    lblVerein = new QLabel(QStringLiteral("Verein / Jahr:"), panHaupt);
    lblVerein->setObjectName(QStringLiteral("lblVerein"));
    lblVerein->setGeometry(20, 14, 100, 22);
    cmbVerein = new QComboBox(panHaupt);
    cmbVerein->setObjectName(QStringLiteral("cmbVerein"));
    cmbVerein->setGeometry(120, 12, 300, 26);
    // activated comes only from a choice by the user, not from code. aktualisieren can therefore
    // clear and refill the combo without starting a switch of the club-year.
    connect(cmbVerein, &QComboBox::activated, this, [this](int index) { abschnitt([this, index] { cmbVereinChange(index); }); });
    lblVereinsType = new QLabel(panHaupt);
    lblVereinsType->setObjectName(QStringLiteral("lblVereinsType"));
    lblVereinsType->setGeometry(430, 14, 260, 22);
    btnupdate = new TQVRSpeedButton(panHaupt);
    btnupdate->setObjectName(QStringLiteral("btnupdate"));
    btnupdate->setCaption(QStringLiteral("Update"));
    btnupdate->setToolTip(QStringLiteral("Internet Update"));
    btnupdate->setAlignment(taCenter);
    btnupdate->setGeometry(700, 10, 90, 30);
    connect(btnupdate, &TQVRSpeedButton::clicked, this, [this] { btnupdateClick(true); });
    imglogo = new QLabel(panHaupt);
    imglogo->setObjectName(QStringLiteral("imglogo"));
    imglogo->setPixmap(logoBild());
    imglogo->resize(72, 72);
    // A QLabel has no signal for a double click, so the event filter watches the logo, as it does
    // the web and mail labels below.
    imglogo->installEventFilter(this);

    bvlCenterOld = new QFrame(panHaupt);
    bvlCenterOld->setObjectName(QStringLiteral("bvlCenterOld"));
    bvlCenterOld->setFrameShape(QFrame::StyledPanel);
    bvlCenterOld->setGeometry(kCenterLeft, kCenterTop, kCenterWidth, kCenterHeight);
    auto *alt = new QVBoxLayout(bvlCenterOld);
    lblVereinsdorvo = new QLabel(bvlCenterOld);
    lblVereinsdorvo->setObjectName(QStringLiteral("lblVereinsdorvo"));
    QFont titel = lblVereinsdorvo->font();
    titel.setPointSize(20);
    titel.setBold(true);
    lblVereinsdorvo->setFont(titel);
    lblVereinsdorvo->setAlignment(Qt::AlignCenter);
    alt->addStretch(1);
    alt->addWidget(lblVereinsdorvo);
    for (const QString &text : {QStringLiteral("Innovative Buchhaltung nach § 4 Abs. 3 EStG"),
                                QStringLiteral("für Vereine und andere Unternehmen")}) {
        auto *l = new QLabel(text, bvlCenterOld);
        l->setAlignment(Qt::AlignCenter);
        alt->addWidget(l);
    }
    alt->addStretch(1);

    bvlCenter = new QFrame(panHaupt);
    bvlCenter->setObjectName(QStringLiteral("bvlCenter"));
    bvlCenter->setFrameShape(QFrame::Box);
    bvlCenter->setAutoFillBackground(true);
    // The panel has the same geometry as bvlCenterOld and covers it when shown; FormResize moves
    // both together.
    bvlCenter->setGeometry(kCenterLeft, kCenterTop, kCenterWidth, kCenterHeight);
    auto *mitte = new QVBoxLayout(bvlCenter);
    btnClose = new TQVRButton(bvlCenter);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setCaption(QStringLiteral("X"));
    btnClose->setColorStyle(lcsAqua);
    btnClose->setFixedSize(28, 24);
    connect(btnClose, &TQVRButton::clicked, bvlCenter, &QWidget::hide);
    mitte->addWidget(btnClose, 0, Qt::AlignRight);
    lblKalenderJahrVersion = new QLabel(bvlCenter);
    lblKalenderJahrVersion->setObjectName(QStringLiteral("lblKalenderJahrVersion"));
    lblAktuelleVersion = new QLabel(QStringLiteral("Der installierte Vereins-Dorvo ist aktuell!"), bvlCenter);
    lblAktuelleVersion->setObjectName(QStringLiteral("lblAktuelleVersion"));
    lblNeuVersion = new QLabel(QStringLiteral("Für Ihren Vereins - Dorvo liegt eine neue Version vor!\n"
                                              "Wollen Sie die neue Version jetzt installieren?"),
                               bvlCenter);
    lblNeuVersion->setObjectName(QStringLiteral("lblNeuVersion"));
    lblNeuVersion->hide();
    btnupdate1 = new TQVRButton(bvlCenter);
    btnupdate1->setObjectName(QStringLiteral("btnupdate1"));
    btnupdate1->setCaption(QStringLiteral("OK"));
    btnupdate1->setColorStyle(lcsAqua);
    btnupdate1->hide();
    connect(btnupdate1, &TQVRButton::clicked, this, [this] { btnupdateClick(true); });
    mitte->addWidget(lblKalenderJahrVersion);
    mitte->addWidget(lblAktuelleVersion);
    mitte->addWidget(lblNeuVersion);
    mitte->addWidget(btnupdate1, 0, Qt::AlignLeft);
    auto *kontakt = new QLabel(TfrmInfo::kontaktText(), bvlCenter);
    kontakt->setObjectName(QStringLiteral("lblKontakt"));
    mitte->addWidget(kontakt);
    // The web and mail texts come from the ini file. A missing key gives an empty label, which
    // eventFilter does not open on a click.
    QSettings ini(pIniDatei, QSettings::IniFormat);
    lblWeb = new QLabel(ini.value(QStringLiteral("Kontakt/Web")).toString(), bvlCenter);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblMail = new QLabel(ini.value(QStringLiteral("Kontakt/EMail")).toString(), bvlCenter);
    lblMail->setObjectName(QStringLiteral("lblMail"));
    for (QLabel *l : {lblWeb, lblMail}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        mitte->addWidget(l);
    }
    mitte->addStretch(1);
    bvlCenter->hide();

    // One entry of the button table. ziel is the address of the member that receives the button,
    // so the loop below can fill all the members; the connects after it rely on that.
    struct Knopf {
        TQVRSpeedButton **ziel;
        const char *name;
        QString caption;
    };
    // Captions break lines with "\n"; the painted face centres one line by its width,
    // so the designed trailing line breaks are left out.
    const QList<QList<Knopf>> reihen = {
        {{&btnBuchhaltung, "btnBuchhaltung", QStringLiteral("Buchhaltung")},
         {&btnInventar, "btnInventar", QStringLiteral("&Inventar\nverwalten")},
         {&btnAbrechnung, "btnAbrechnung", QStringLiteral("Betriebs-\n&wirtschaft")},
         {&btnSpend, "btnSpend", QStringLiteral("&Spenden\nverwalten")},
         {&btnAuswertung, "btnAuswertung", QStringLiteral("&Auswertungen")},
         {&btnStammdaten, "btnStammdaten", QStringLiteral("Sta&mmdaten")},
         {&btnQVR, "btnQVR", QStringLiteral("Version &&\n&Kontakt")}},
        {{&btnJahrverwalten, "btnJahrverwalten", QStringLiteral("&Vereine\nverwalten")},
         {&btnSicherung, "btnSicherung", QStringLiteral("&Daten\nverwalten")},
         {&btnKontenplaene, "btnKontenplaene", QStringLiteral("&Kontenpläne")},
         {&btnElster, "btnElster", QStringLiteral("&Elster")},
         {&btnInfo, "btnInfo", QStringLiteral("Wichtige\n&Infos")},
         {&btnHilfe, "btnHilfe", QStringLiteral("Programm-\n&hilfe")},
         {&btnBeenden, "btnBeenden", QStringLiteral("Be&enden")}},
    };
    const int oben[2] = {kObereReihe, kCenterTop + kCenterHeight + 70};
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < reihen[r].size(); ++i) {
            const Knopf &k = reihen[r][i];
            auto *b = new TQVRSpeedButton(panHaupt);
            b->setObjectName(QString::fromLatin1(k.name));
            b->setCaption(k.caption);
            b->setAlignment(taCenter);
            // A row is 7 * 128 + 6 * 12 = 968 pixels wide. Centred on 500 it starts at 500 - 484 =
            // 16, each button is 140 further right, and the last one ends at 856 + 128 = 984. This
            // leaves 16 pixels on both sides at the minimum width of 1000, so a wider button or
            // gap needs a larger minimum.
            b->setGeometry(500 - (7 * kButtonWidth + 6 * 12) / 2 + i * (kButtonWidth + 12), oben[r], kButtonWidth,
                           kButtonHeight);
            *k.ziel = b;
        }
    }
    // Clicks that open a section or a dialog of one go through abschnitt. Version, help and end
    // call their handlers directly.
    connect(btnBuchhaltung, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { fNavigator.btnBuchhaltungClick(); }); });
    connect(btnAbrechnung, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { fNavigator.btnAbrechnungClick(); }); });
    connect(btnInventar, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { fNavigator.btnInventarClick(); }); });
    connect(btnStammdaten, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { fNavigator.btnStammdatenClick(); }); });
    connect(btnSpend, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { fNavigator.btnSpendClick(); }); });
    connect(btnSicherung, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { fNavigator.btnSicherungClick(); }); });
    connect(btnElster, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { fNavigator.btnElsterClick(); }); });
    connect(btnJahrverwalten, &TQVRSpeedButton::clicked, this, [this] { abschnitt([this] { btnJahrverwaltenClick(); }); });
    connect(btnQVR, &TQVRSpeedButton::clicked, this, [this] { btnQVRClick(); });
    connect(btnKontenplaene, &TQVRSpeedButton::clicked, this, [this] { abschnitt([] { TfrmKontenplanPDF::DoIt(); }); });
    connect(btnHilfe, &TQVRSpeedButton::clicked, this, [this] { btnHilfeClick(); });
    connect(btnBeenden, &TQVRSpeedButton::clicked, this, [this] { btnBeendenClick(); });
    connect(btnInfo, &TQVRSpeedButton::clicked, this, [this] { abschnitt([] { TfrmBMFInfo::DoIt(); }); });
    connect(btnAuswertung, &TQVRSpeedButton::clicked, this, [this] { abschnitt([] { TfrmDrucken::DoIt(); }); });

    stbHauptmenue = new TStatusLeiste(QStringLiteral("gagHauptDialog"), this);
    stbHauptmenue->setObjectName(QStringLiteral("stbHauptmenue"));
    setStatusBar(stbHauptmenue);
    // The gauge belongs to the status bar. It is kept here because datenDateiSchreiben shows the
    // progress of saving in it.
    gagHauptDialog = stbHauptmenue->gauge();
}

// Paints the next waiting widget into an image that is thrown away and returns true while more are
// left. With three widgets waiting the calls return true, true and false. DataModuleCreate gets
// this method as its callback, so one call must stay short.
bool TfrmHauptDialog::vorwaermen()
{
    while (!fVorzuwaermen.isEmpty()) {
        const QPointer<QWidget> w = fVorzuwaermen.takeFirst();
        // A widget that is gone is skipped without using up the step; the loop goes on to the next
        // one.
        if (!w)
            continue;
        QImage bild(w->size(), QImage::Format_ARGB32_Premultiplied);
        w->render(&bild);
        // The render delivered the window's pending move and resize; they
        // are due again when it is shown and places its buttons (FormResize).
        setAttribute(Qt::WA_PendingMoveEvent);
        setAttribute(Qt::WA_PendingResizeEvent);
        break;
    }
    return !fVorzuwaermen.isEmpty();
}

// Fills the table of dialogs that fNavigator opens. The buttons must exist already, as the last
// call enables them according to the table. Entries that capture this are held by fNavigator, a
// member of the window.
void TfrmHauptDialog::abschnitteEintragen()
{
    TSectionEntries &e = fNavigator.entries();
    BuchungAbschnitt::eintragen(e);
    KontenplanAbschnitt::eintragen();
    e.Daten = [] { return TfrmDaten::DoIt(); };
    e.DatenSichern = [] { return TfrmDatenSichern::DoIt(); };
    e.DatenZuruecksichern = [this] {
        const int r = TfrmDatenzuruecksichern::DoIt();
        // The refresh runs whatever the dialog returned, so the selector and the title follow the
        // database even after a restore that was broken off.
        aktualisieren();
        return r;
    };
    e.DatenUebernehmen = [this] {
        const int r = TfrmDatenUebernehmen::DoIt();
        aktualisieren();
        return r;
    };
    // Imported club-years appear in the selector once the dialog closes.
    e.DatenImportieren = [this] {
        const int r = TfrmDatenImportieren::DoIt();
        aktualisieren();
        return r;
    };
    e.DatenExportieren = [] { return TfrmDatenExportieren::DoIt(); };
    e.Stammdaten = [](int &pKommvon) { return TfrmStammdaten::DoIt(pKommvon); };
    InventarAbschnitt::eintragen(e);
    KostenAbschnitt::eintragen(e);
    // The booking window's cost-centre panel opens the settlement section's dialogs.
    TBuchungDialoge &buchung = TfrmBuchung::dialoge();
    // These two functions capture nothing, so the booking window can keep them without depending
    // on the life of this window.
    buchung.AbrechnungAusBuchhaltung = [](int pKostenstelleNummer, int pBuchungID) {
        return TfrmAbrechnungAusBuchhaltung::DoIt(pKostenstelleNummer, pBuchungID);
    };
    buchung.BKontoAuswaehlen = [](int pArt, int &pNummer) {
        // The picker is looked up at each call, not now. If none is set, the result is 2, which
        // differs from the 1 that this window takes as a confirmed dialog.
        const auto &picker = KostenDialoge::BKontoAuswaehlen();
        return picker ? picker(pArt, pNummer) : 2;
    };
    SpendenAbschnitt::eintragen(e);
    EuerAbschnitt::eintragen(e);
    SteuerAbschnitt::eintragen(e);
    AuswertungAbschnitt::eintragen();
    fNavigator.setAktualisieren([this] { aktualisieren(); });
    // Must come after all the entries above; asked earlier, the navigator would not know them yet.
    abschnitteFreigeben();
}

// Buttons of sections that the navigator cannot open are greyed out. Those for club-years, account
// plans, reports, information, help, version and end are not in its table and stay enabled.
void TfrmHauptDialog::abschnitteFreigeben()
{
    using S = TSectionNavigator::TSection;
    btnBuchhaltung->setEnabled(fNavigator.isAvailable(S::Buchhaltung));
    btnAbrechnung->setEnabled(fNavigator.isAvailable(S::Abrechnung));
    btnInventar->setEnabled(fNavigator.isAvailable(S::Inventar));
    btnStammdaten->setEnabled(fNavigator.isAvailable(S::Stammdaten));
    btnSpend->setEnabled(fNavigator.isAvailable(S::Spenden));
    btnSicherung->setEnabled(fNavigator.isAvailable(S::Daten));
    btnElster->setEnabled(fNavigator.isAvailable(S::Elster));
}

// Single way for the window's own calls into sections, so that they all run under
// TQVRApplication::runSafely.
void TfrmHauptDialog::abschnitt(const std::function<void()> &aufruf)
{
    TQVRApplication::runSafely(aufruf);
}

// Brings the window in line with the database: refills the selector, makes sure QVRVerein is a
// club-year that exists and updates title, labels and background. Without any club-year it asks
// for a new one and ends the program if the user declines. Callers run it after each action that
// may have changed the list or the current club-year.
void TfrmHauptDialog::aktualisieren()
{
    // The second flag blocks a nested refresh while the dialog for a new club-year is open, which
    // would otherwise open that dialog again. After the end has begun nothing is refreshed.
    if (fBeendet || fInAktualisieren)
        return;
    TLogger &log = TLogger::getInstance();
    VereinBO *bo = VereinBO::getInstance();
    // The combo lists the rows alone; only a club-year that becomes current is read complete.
    const QList<VereinEintrag> liste = bo->getVereinEintraege();
    cmbVerein->clear();
    for (const VereinEintrag &e : liste)
        cmbVerein->addItem(e.Text, e.ID);
    // Has to stay the last entry: cmbVereinChange recognises it by its position.
    cmbVerein->addItem(QStringLiteral("Neuer Verein"), -1);

    // The test compares IDs, not pointers, and is false when no club-year is current.
    const bool bekannt = QVRVerein && std::any_of(liste.cbegin(), liste.cend(), [](const VereinEintrag &e) {
                             return e.ID == QVRVerein->ID;
                         });
    // A deleted current club-year is replaced like a missing one.
    std::shared_ptr<VereinDTO> erster = bekannt || liste.isEmpty() ? nullptr : bo->getVerein(liste.front().ID);
    if (bekannt || erster) {
        log.Info(QString::number(liste.size()) + QStringLiteral(" vereinen werden in qvr dorvo gefunden "));
        if (erster) {
            log.Debug(QStringLiteral("QVRVerein ist nil, das erst verein in der list wird als QVRVerein definiert."));
            QVRVerein = erster;
            log.Debug(vereinText(*QVRVerein));
        }
        // Needed in both cases, because refilling the combo has lost the selection.
        vereinImComboWaehlen();
        log.Debug(vereinText(*QVRVerein));
    } else {
        log.Info(QStringLiteral("Kein Verein vorhanden, ein neuer Verein muss angelegt werden."));
        QVRVerein.reset();
        // Filled by the dialog with the ID of the new club-year; used only when the dialog returns
        // 1.
        int id = -1;
        fInAktualisieren = true;
        const int ergebnis = TfrmRegister::DoIt(id);
        fInAktualisieren = false;
        if (ergebnis != 1) {
            log.Info(QStringLiteral("Kein Verein angelegt, das Programm wird beendet."));
            // Set before the window hides, so that closing it from now on asks no question and a
            // late refresh does nothing.
            fBeendet = true;
            hide();
            QCoreApplication::quit();
            return;
        }
        QVRVerein = bo->getVerein(id);
        // Starts again from the top, as the list read above does not contain the new club-year.
        // The guard was reset before, otherwise this call would return at once.
        aktualisieren();
        return;
    }

    // QVRVerein is set from here on: the branch without a club-year has returned.
    lblVereinsType->setText(QVRVerein->VereinType ? QVRVerein->VereinType->Bezeichnung : QString());
    setWindowTitle(QStringLiteral("QVR Vereins-Dorvo ") + QString::number(QVRVerein->RegisterJahr)
                   + QStringLiteral(" - ") + QVRVerein->Name + QStringLiteral(" - ") + FormCaption);
    lblKalenderJahrVersion->setText(TfrmInfo::kalenderjahrText());
    lblVereinsdorvo->setText(QStringLiteral("Vereins - Dorvo ") + QString::number(QVREditionYear));
    stbHauptmenue->setText(QStringLiteral("QVR Dorvo auswählen"));
    gagHauptDialog->setValue(0);
    Hintergrundbild::zeigen(imgHinterground, QVRHitergrundBilder);
}

// Selects the current club-year by its ID. An ID that is not in the list leaves the selection
// alone. This also undoes the choice of "Neuer Verein" when its dialog is cancelled.
void TfrmHauptDialog::vereinImComboWaehlen()
{
    if (!QVRVerein)
        return;
    const int index = cmbVerein->findData(QVRVerein->ID);
    if (index >= 0)
        cmbVerein->setCurrentIndex(index);
}

// Writes the data file of the current club-year, before a switch and at the end. A failure is
// logged and shown, but the caller goes on.
void TfrmHauptDialog::datenDateiSchreiben()
{
    if (!QVRVerein)
        return;
    VereinBO *bo = VereinBO::getInstance();
    // A deleted club-year has no data left: its last data file stays as it is.
    if (!bo->getVerein(QVRVerein->ID))
        return;
    // An empty string means success; otherwise it is the message for the user.
    const QString fehler = bo->saveToFile(QVRVerein->ID, QVRUtils::GaugeProgress(gagHauptDialog));
    if (!fehler.isEmpty()) {
        TLogger::getInstance().Error(fehler);
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtWarning, QVRUtils::mbOK);
    }
}

// Makes another club-year current. The old data file must be written first, since
// datenDateiSchreiben works on QVRVerein. The two texts frame the saving, which moves the gauge.
// The caller has to run aktualisieren afterwards, because title and selector are not touched here.
void TfrmHauptDialog::vereinWechseln(int id, const QString &laden, const QString &geladen)
{
    stbHauptmenue->setText(laden);
    datenDateiSchreiben();
    stbHauptmenue->setText(geladen);
    gagHauptDialog->setValue(0);
    // If the ID cannot be read, the old club-year stays current instead of QVRVerein becoming
    // null.
    if (auto verein = VereinBO::getInstance()->getVerein(id))
        QVRVerein = verein;
}

// Handles a choice in the selector: an existing club-year is switched to, the last entry creates a
// new one.
void TfrmHauptDialog::cmbVereinChange(int index)
{
    const int id = cmbVerein->itemData(index).toInt();
    // With three club-years the combo has 4 entries: 0 to 2 are existing ones, and 3 is "Neuer
    // Verein".
    if (index < cmbVerein->count() - 1) {
        // Choosing the current club-year again would only write its data file and read it anew.
        if (QVRVerein && id == QVRVerein->ID)
            return;
        vereinWechseln(id, QStringLiteral("Vereinsdaten werden geladen..."),
                       QStringLiteral("Vereinsdaten wurden erfolgreich geladen"));
        aktualisieren();
        return;
    }
    int neueID = -1;
    if (TfrmRegister::DoIt(neueID) != 1) {
        // The combo already shows "Neuer Verein", so a cancelled dialog has to put the selection
        // back.
        vereinImComboWaehlen();
        return;
    }
    vereinWechseln(neueID, QStringLiteral("Vereinsdaten werden geladen..."),
                   QStringLiteral("Vereinsdaten wurden erfolgreich geladen"));
    aktualisieren();
}

void TfrmHauptDialog::btnJahrverwaltenClick()
{
    std::shared_ptr<VereinDTO> verein;
    // A switch needs a confirmed dialog and a club-year other than the current one. The refresh
    // below runs in any case, since club-years may have been changed or deleted in the dialog.
    if (TfrmVereinsverwalten::DoIt(verein) == 1 && verein && (!QVRVerein || verein->ID != QVRVerein->ID))
        vereinWechseln(verein->ID, QStringLiteral("Vereinsdaten wird geladen..."),
                       QStringLiteral("Vereinsdaten wird erfolgreich geladen"));
    aktualisieren();
}

void TfrmHauptDialog::btnQVRClick()
{
    bvlCenter->setVisible(!bvlCenter->isVisible());
    // Raised above its siblings, because the section buttons were created later and would
    // otherwise lie on top where they overlap.
    if (bvlCenter->isVisible())
        bvlCenter->raise();
}

// byClick is false for the check at the start and true for both update buttons. The labels and the
// button are handed over in the view, so that the check itself can switch the texts of the version
// panel.
void TfrmHauptDialog::btnupdateClick(bool byClick)
{
    QSettings ini(DorvoIni::dateiName(QVRInstallpfad), QSettings::IniFormat);
    TUpdateCheck check(ini.value(QStringLiteral("QVR_Dorvo/UpdateServer")).toString());
    TUpdateView view;
    view.lblNeuVersion = lblNeuVersion;
    view.btnupdate1 = btnupdate1;
    view.lblAktuelleVersion = lblAktuelleVersion;
    view.showCurrentVersion = [] { TfrmInfo::DoIt(false); };
    check.btnupdateClick(byClick, view);
    // check ends with this method, so its result is kept in the window.
    fUpdateInfo = check.fUpdateInfo;
}

void TfrmHauptDialog::btnHilfeClick()
{
    // The parts are joined without a separator, so QVRInstallpfad has to end in a slash.
    QVRUtils::OpenForUser(QVRInstallpfad + QStringLiteral("Hilfe/Qvr_Hilfe.htm"));
}

void TfrmHauptDialog::btnBeendenClick()
{
    // Takes the same way as the window's close button, through closeEvent and its question.
    close();
}

// End on request of the system. It opens no dialog, as nobody may be there to answer: the data
// file is written without a gauge and an error goes only to the log.
void TfrmHauptDialog::beendenOhneFrage()
{
    if (fBeendet)
        return;
    TLogger::getInstance().Info(QStringLiteral("Das Programm wird auf Anforderung des Systems beendet."));
    // Set before saving, so that a second request returns at once and closeEvent asks nothing.
    fBeendet = true;
    fAufAnforderungBeendet = true;
    // After a failed start there is no database to read from. As in datenDateiSchreiben, a deleted
    // club-year is not written.
    if (fStartErfolgreich && QVRVerein) {
        VereinBO *bo = VereinBO::getInstance();
        if (bo->getVerein(QVRVerein->ID)) {
            const QString fehler = bo->saveToFile(QVRVerein->ID);
            if (!fehler.isEmpty())
                TLogger::getInstance().Error(fehler);
        }
    }
    QCoreApplication::exit(0);
}

// Brings the window to the front from any state. Only the minimized bit is cleared, so a maximized
// window comes back maximized.
void TfrmHauptDialog::AppMessage()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raise();
    activateWindow();
}

// Gives the plain labels their mouse behaviour. The double click on the logo is consumed; events
// of the web and mail labels are passed on after handling.
bool TfrmHauptDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imglogo && event->type() == QEvent::MouseButtonDblClick) {
        QVRUtils::OpenForUser(QStringLiteral("Änderungen.txt"));
        return true;
    }
    if (watched == lblWeb || watched == lblMail) {
        auto *label = static_cast<QLabel *>(watched);
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, event->type() == QEvent::Enter ? QColor(255, 0, 0) : QColor(255, 255, 0));
            label->setPalette(pal);
        } else if (event->type() == QEvent::MouseButtonRelease && !label->text().isEmpty()) {
            const QString text = label->text().trimmed();
            if (watched == lblMail)
                QVRUtils::OpenForUser(QStringLiteral("mailto:") + text);
            else
                QVRUtils::OpenForUser(text.startsWith(QLatin1String("http")) ? text : QStringLiteral("http://") + text);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmHauptDialog::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // its frame inside the screen's free area, centred where it fits
    if (!event->spontaneous())
        FensterPlatz::oeffnen(this, !testAttribute(Qt::WA_Moved));
}

void TfrmHauptDialog::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// Places everything that depends on the size of the window. The background and the logo always
// follow; the panels and button rows only while fResize is set.
void TfrmHauptDialog::FormResize()
{
    // A resize may arrive before the widgets exist. komponentenErzeugen builds them in one go, so
    // panHaupt stands for all of them.
    if (!panHaupt)
        return;
    imgHinterground->setGeometry(panHaupt->rect());
    // The picture fills the whole area and must stay behind the other widgets.
    imgHinterground->lower();
    imglogo->move(panHaupt->width() - imglogo->width() - 16, 8);
    if (!fResize)
        return;
    // The centre panel stays centred; the buttons keep their designed offsets from it.
    // On a low window the panel moves down just enough for the upper row to clear the
    // header (selector and logo).
    QPoint mitte((panHaupt->width() - kCenterWidth) / 2, (panHaupt->height() - kCenterHeight) / 2);
    // With the header ending at 80, the panel starts no higher than 80 + 8 + 190 - 38 = 240, which
    // puts the upper row at 88. Centring alone reaches 240 at a height of 750, as (750 - 270) / 2
    // = 240; below that the minimum applies.
    mitte.setY(std::max(mitte.y(), kopfUnten() + kKopfAbstand + kCenterTop - kObereReihe));
    bvlCenter->move(mitte);
    bvlCenterOld->move(mitte);
    // Each button keeps its designed distance from the panel. The first one was designed at (16,
    // 38), which is (284, 152) before the panel's (300, 190); with the panel at (300, 240) it
    // moves to (16, 88).
    for (int i = 0; i < fButtonList.size(); ++i)
        fButtonList[i]->move(mitte - (fCenterPos - fButtonPos[i]));
}

// First free pixel row below the header. QRect::bottom is the last row inside, hence the + 1: the
// logo at 8 with a height of 72 gives 80 and is the lowest part.
int TfrmHauptDialog::kopfUnten() const
{
    int unten = 0;
    for (const QWidget *w : {static_cast<const QWidget *>(lblVerein), static_cast<const QWidget *>(cmbVerein),
                             static_cast<const QWidget *>(lblVereinsType), static_cast<const QWidget *>(btnupdate),
                             static_cast<const QWidget *>(imglogo)})
        unten = std::max(unten, w->geometry().bottom() + 1);
    return unten;
}

// The question is asked only when the program is running normally; after a begun end or a failed
// start the window closes at once. Ignoring the event keeps the window open.
void TfrmHauptDialog::closeEvent(QCloseEvent *event)
{
    if (fBeendet || !fStartErfolgreich || FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// Asks about a backup and returns whether the window may close. Yes and No both close it and write
// the data file; only Yes opens the backup dialog first.
bool TfrmHauptDialog::FormCloseQuery()
{
    // Holds the panel and buttons in place while the program is closing; a cancelled question must
    // set it again, or they would no longer follow the window.
    fResize = false;
    const int antwort = QVRUtils::ShowMessageDialog(
        QStringLiteral("Das Programm wird beendet!\r\rWollen Sie eine Datensicherung erstellen?"),
        QVRUtils::mtConfirmation, QVRUtils::mbYesNoCancel);
    // Tested against Yes and No instead of Cancel, so any other answer also keeps the program
    // open.
    if (antwort != QVRUtils::mrYes && antwort != QVRUtils::mrNo) {
        fResize = true;
        return false;
    }
    if (antwort == QVRUtils::mrYes)
        abschnitt([] { TfrmDatenSichern::DoIt(); });
    stbHauptmenue->setText(QStringLiteral("Das QVR Vereins-Dorvo wird geschloß..."));
    // A call of its own, separate from the backup above. It has to happen here, while the database
    // is still open, since FormDestroy closes the connection.
    abschnitt([this] { datenDateiSchreiben(); });
    return true;
}

// Cleans up after every start, also a failed one, because the constructor finishes in both cases.
// The settings are written after the connection is closed, and a failure there can only be
// reported, not stop the end.
void TfrmHauptDialog::FormDestroy()
{
    // The factory goes first, closing the connection, as at the end of the program.
    TDBXDAOFacotry::freeInstance();

    TLogger &log = TLogger::getInstance();
    QString fehler;
    if (!DorvoIni::schreibenZumSchliessen(&fehler)) {
        log.Error(fehler);
        QVRUtils::ShowMessageDialog(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\r")
                                        + fehler,
                                    QVRUtils::mtError, QVRUtils::mbOK);
    }
    DorvoIni::vergissStart();

    log.Info(QStringLiteral("****************************************************"));
    log.Info(QStringLiteral("************>>QVR Dorvo wurd geschlossen<<**********"));
    log.Info(QStringLiteral("****************************************************"));
    log.Info(QString());
    // Last step, as the lines above still write to the log.
    TLogger::shutdown();
}
