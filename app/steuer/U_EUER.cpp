/*
 * Runs the income-surplus window: four form pages and an asset page stacked in one scroll area,
 * with the tab bar deciding which one is visible. Form amounts come from EuerBO and asset figures
 * from EinnahmenueberschussrechnungXDBA; both are written into fields found by object name, "Edit"
 * plus Kennzahl. A request to change a line leads either to the assignment dialog or to an entry
 * in place, whose state is held in one Eingabe per Kennzahl and driven by an EditProtokoll. Test
 * and preview build the declaration through a callback, while printing goes to the evaluation
 * window.
 */
#include "app/steuer/U_EUER.h"

#include "app/EditProtokoll.h"
#include "app/QVRApplication.h"
#include "app/SectionNavigator.h"
#include "app/auswertung/U_Auswertung.h"
#include "app/steuer/ElsterUebermittlungsAblauf.h"
#include "app/steuer/EuerFormularSeite.h"
#include "app/steuer/U_EUERKonto.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVREdit.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTO_EUERKonto.h"
#include "data/DTO_Stammdaten.h"
#include "data/DTO_Verein.h"
#include "platform/format/QVRFormat.h"
#include "tax/BO_EUER.h"
#include "tax/XDBA_Einnahmenueberschussrechnung.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <stdexcept>

namespace {

using K = TEuerKnopf;
using F = TEuerSeite::Feld;

// The pages of the form with their lines and what may be changed in them.
const TEuerSeite &seite801()
{
    // Built on the first call and then shared. A Kennzahl must have seven characters, because the
    // refresh code cuts it out of the field's name, and must be unique over the four form pages,
    // because feld returns the first match.
    static const TEuerSeite s{
        "panelAnlage01", "Anlage EÜR", "801",
        {F{"6000101", K::Eingabe}, F{"6000201", K::Eingabe}, F{"6000301", K::Eingabe}, F{"6000401", K::Keiner},
         F{"6000501", K::Keiner}, F{"6000601", K::Keiner}, F{"6000701", K::Aendern}, F{"6000801", K::Aendern},
         F{"6000901", K::Aendern}, F{"6001001", K::Aendern}, F{"6001101", K::Keiner}, F{"6001201", K::Keiner},
         F{"6001401", K::Aendern}, F{"6001501", K::Eingabe}, F{"6001601", K::Aendern}, F{"6001701", K::Aendern},
         F{"6001801", K::Aendern}, F{"6001901", K::Keiner}, F{"6002001", K::Keiner}, F{"6002101", K::Keiner}},
        {{11, "1. Gewinnermittlung – Betriebseinnahmen"}, {25, "2. Betriebsausgaben"},
         {31, "Absetzung für Abnutzung (AfA)"}}};
    return s;
}

const TEuerSeite &seite802()
{
    static const TEuerSeite s{
        "PanelAnlage02", "Anlage EÜR", "802",
        {F{"6002201", K::Keiner}, F{"6002301", K::Keiner}, F{"6002401", K::Keiner}, F{"6002701", K::Aendern},
         F{"6003101", K::Aendern}, F{"6003102", K::Eingabe}, F{"6003201", K::Aendern}, F{"6003301", K::Aendern},
         F{"6003302", K::Keiner}, F{"6003702", K::Eingabe}, F{"6003703", K::Eingabe}, F{"6003901", K::Aendern},
         F{"6004001", K::Aendern}, F{"6004002", K::Aendern}, F{"6004003", K::Aendern}, F{"6004004", K::Aendern},
         F{"6004101", K::Aendern}, F{"6004102", K::Aendern}, F{"6004202", K::Aendern}, F{"6004301", K::Eingabe},
         F{"6004302", K::Eingabe}, F{"6004303", K::Aendern}, F{"6004304", K::Aendern}, F{"6004402", K::Aendern},
         F{"6004501", K::Aendern}, F{"6004801", K::Aendern}, F{"6004901", K::Keiner}, F{"6005001", K::Aendern},
         F{"6005002", K::Aendern}, F{"6005101", K::Aendern}, F{"6005102", K::Eingabe}, F{"6005201", K::Keiner},
         F{"6005301", K::Keiner}, F{"6005302", K::Aendern}, F{"6005303", K::Aendern}, F{"6005801", K::Aendern},
         F{"6005903", K::Aendern}, F{"6006003", K::Aendern}, F{"6006103", K::Aendern}},
        {{34, "Absetzung für Abnutzung (Fortsetzung)"},
         {40, "Raumkosten und sonstige Grundstücksaufwendungen"},
         {44, "Sonstige unbeschränkt abziehbare Betriebsausgaben"},
         {56, "Beschränkt abziehbare Betriebsausgaben und Gewerbesteuer (links nicht abziehbar, rechts abziehbar)"},
         {64, "Kraftfahrzeugkosten und andere Fahrtkosten"},
         {69, "Umsatzsteuer, Rücklagen und Summe der Betriebsausgaben"}}};
    return s;
}

const TEuerSeite &seite803()
{
    static const TEuerSeite s{
        "panelAnlage03", "Anlage EÜR", "803",
        {F{"6004804", K::Eingabe}, F{"6005401", K::Eingabe}, F{"6005402", K::Eingabe}, F{"6005501", K::Keiner},
         F{"6005601", K::Keiner}, F{"6005901", K::Eingabe}, F{"6005902", K::Eingabe}, F{"6006301", K::Keiner},
         F{"6006302", K::Keiner}, F{"6006401", K::Eingabe}, F{"6006601", K::Eingabe}, F{"6006701", K::Eingabe},
         F{"6006702", K::Eingabe}, F{"6006703", K::Eingabe}, F{"6006801", K::Keiner}, F{"6006901", K::Eingabe},
         F{"6006902", K::Eingabe}, F{"6006903", K::Eingabe}, F{"6007002", K::Keiner}, F{"6007102", K::Keiner},
         F{"6007202", K::Keiner}, F{"6007302", K::Eingabe}, F{"6007402", K::Eingabe}, F{"6007502", K::Eingabe},
         F{"6008906", K::Eingabe}, F{"6009001", K::Eingabe}, F{"6009102", K::Eingabe}},
        {{74, "3. Ermittlung des Gewinns"},
         {89, "4. Rücklagen und stille Reserven (links Bildung, rechts Auflösung)"},
         {94, "5. Entnahmen und Einlagen"},
         {97, "6. Ergänzende Angaben"}}};
    return s;
}

const TEuerSeite &seiteSZE()
{
    // This page is built for each window, even when the legal form gives it no tab.
    static const TEuerSeite s{
        "panelSZE", "Anlage SZE", "SZE",
        {F{"6012201", K::Keiner}, F{"6012202", K::Keiner}, F{"6012301", K::Keiner}, F{"6012302", K::Eingabe},
         F{"6012403", K::Keiner}, F{"6012501", K::Keiner}, F{"6012502", K::Eingabe}, F{"6012601", K::Keiner},
         F{"6012602", K::Eingabe}, F{"6012702", K::Eingabe}, F{"6012802", K::Keiner}, F{"6012901", K::Keiner},
         F{"6013001", K::Eingabe}, F{"6013201", K::Keiner}, F{"6013202", K::Keiner}, F{"6013301", K::Keiner},
         F{"6013401", K::Keiner}, F{"6013502", K::Keiner}, F{"6013602", K::Eingabe}, F{"6013702", K::Keiner},
         F{"6013801", K::Keiner}, F{"6013802", K::Eingabe}, F{"6013901", K::Keiner}},
        {{1, "Ermittlung der Über- und Unterentnahmen"}, {21, "Ermittlung der nicht abziehbaren Schuldzinsen"}}};
    return s;
}

// Group headings of the asset page, before the row of that index.
const QHash<int, QString> &aveuerGruppen()
{
    // The keys are indexes into aveuerZeilen, counted with the rows that get no field. Key 4 puts
    // its heading before the fifth entry, so inserting an entry there means moving the later keys.
    static const QHash<int, QString> g{{0, QStringLiteral("Grundstuecke und grundstueck")},
                                       {4, QStringLiteral("Haeusliches Arbeitszimmer")},
                                       {8, QStringLiteral("Bewegliche Wirtschafttsgueter (ohne GWG)")},
                                       {18, QStringLiteral("Finanzanlagen")}};
    return g;
}

// Without a club the lookup gets -1 as its ID instead of reading through a null pointer.
int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

} // namespace

// The editing state of one form line. Its callbacks capture this, so the object must stay at its
// address; the window therefore holds it through a unique_ptr and never by value.
struct TfrmEUER::Eingabe
{
    Eingabe(TfrmEUER *f, const QString &k)
        : protokoll(offen, {
              .enableEdit =
                  [this, f, k] {
                      // PanelAktualisieren looks at this flag: while it is set, a refresh of the
                      // page, for example after another line was stored, leaves the amount typed
                      // here alone.
                      offen = true;
                      f->eingabeOeffnen(k, true);
                  },
              .disableEdit =
                  [this, f, k] {
                      // With the flag cleared, the next refresh may write the stored amount into
                      // the field again.
                      offen = false;
                      f->eingabeOeffnen(k, false);
                  },
              .verwerfen = [f, k] { f->betragZeigen(k); },
              .erzeugen = [] {},   // a line is never new
              .aenderen = [] {},
              .requitedField = [] { return true; },
              .speichern =
                  [f, k] {
                      // a refused store throws; the protocol shows it and
                      // keeps the line open with the typed amount
                      if (TQVREdit *e = f->feld(k))
                          EuerBO::getInstance()->betragSpeichern(k, e->value());
                      // Reached unless the store threw, so a refused amount is reported by the
                      // exception and not by a false result.
                      return true;
                  },
              .gespeichert = [f] { f->PanelAktualisieren(f->aktuellesPanel()); },
              .neuerEintrag =
                  [f, k] {
                      // Puts the focus on the line's change button, which is looked up among the
                      // siblings of the amount field because both are direct children of the page.
                      if (TQVREdit *e = f->feld(k))
                          fokusAufErsten({e->parentWidget()->findChild<QWidget *>(QStringLiteral("btnAendern") + k,
                                                                                   Qt::FindDirectChildrenOnly)});
                  },
          })
    {
    }

    // Must stay declared before protokoll: members are initialised in this order, and protokoll
    // receives offen in its constructor.
    bool offen = false;
    EditProtokoll protokoll;
};

QString &TfrmEUER::teamName()
{
    // Returned by reference, so a caller can replace the name that the notice in FormShow shows.
    static QString name = QStringLiteral("Entwicklerteam");
    return name;
}

TfrmEUER::TfrmEUER(QWidget *parent) : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmEUER"));
    FormCaption = QStringLiteral("Einnahmenüberschussrechnung");
    panLeft->hide();
    const QString jahr = QVRVerein ? QString::number(QVRVerein->RegisterJahr) : QString();

    TabEuer = new QTabBar(panRight);
    TabEuer->setObjectName(QStringLiteral("TabEuer"));
    TabEuer->setExpanding(false);
    TabEuer->setDrawBase(true);
    panRightLayout->addWidget(TabEuer);
    scbEUER = new QScrollArea(panRight);
    scbEUER->setObjectName(QStringLiteral("scbEUER"));
    scbEUER->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scbEUER->setWidgetResizable(false);
    panRightLayout->addWidget(scbEUER, 1);
    auto *traeger = new QWidget(scbEUER);
    traeger->setObjectName(QStringLiteral("EuerSeiten"));
    auto *stapel = new QVBoxLayout(traeger);
    stapel->setContentsMargins(0, 0, 0, 0);

    EuerBO *bo = EuerBO::getInstance();
    // Captures the EuerBO pointer by value, since a page may use the function after this
    // constructor has ended. The club ID is read anew at each call.
    const auto zeile = [bo](const QString &k) { return bo->getEuerKonto(k, vereinID()); };
    // Creates one form page, adds it to the stack and connects its three signals. The page sends
    // the Kennzahl along, so one handler of each kind serves all lines of all four pages.
    const auto seite = [&](const TEuerSeite &s) {
        auto *p = new TEuerFormularSeite(s, zeile, jahr, traeger);
        stapel->addWidget(p);
        // an error a page button raises is shown in the program's error box
        connect(p, &TEuerFormularSeite::aendern, this,
                [this](const QString &k) { TQVRApplication::runSafely([&] { btnAendernClick(k); }); });
        connect(p, &TEuerFormularSeite::speichern, this,
                [this](const QString &k) { TQVRApplication::runSafely([&] { btnSpeichernClick(k); }); });
        connect(p, &TEuerFormularSeite::verwerfen, this,
                [this](const QString &k) { TQVRApplication::runSafely([&] { btnVerwerfenClick(k); }); });
        return p;
    };
    panelAnlage01 = seite(seite801());
    PanelAnlage02 = seite(seite802());
    panelAnlage03 = seite(seite803());
    // The asset page is not a TEuerFormularSeite and has no change signals: its fields only
    // display figures.
    panelInventar = aveuerSeite(traeger);
    stapel->addWidget(panelInventar);
    // Created whether or not its tab is added below, so the loops over the pages and
    // panelDesTabs(4) always have a widget to work on.
    panelSZE = seite(seiteSZE());
    scbEUER->setWidget(traeger);
    // Wheel events arrive at the viewport and not at the scroll area itself, so the filter has to
    // sit there.
    scbEUER->viewport()->installEventFilter(this);

    // A child of the window outside any layout, so it can lie over the pages. That is also why
    // resizeEvent has to place it by hand.
    panWarten = new QFrame(this);
    panWarten->setObjectName(QStringLiteral("panWarten"));
    panWarten->setAutoFillBackground(true);
    QPalette pw = panWarten->palette();
    pw.setColor(QPalette::Window, QVRUtils::DelphiColor(QVRUtils::clYellow));
    panWarten->setPalette(pw);
    panWarten->setFrameShape(QFrame::Box);
    auto *wl = new QVBoxLayout(panWarten);
    wl->addWidget(new QLabel(QStringLiteral("Bitte warten Sie ......"), panWarten), 0, Qt::AlignCenter);
    panWarten->resize(320, 80);
    panWarten->hide();
    sdgSave = new QFileDialog(this);
    sdgSave->setObjectName(QStringLiteral("sdgSave"));
    sdgSave->setNameFilter(QStringLiteral("PDF Datei (*.pdf *.PDF)"));
    sdgSave->setAcceptMode(QFileDialog::AcceptSave);

    // Bottom bar from the left: reset, test, send (never enabled), preview, print, then OK and Abbrechen.
    auto *unten = qobject_cast<QHBoxLayout *>(panBottom->layout());
    // Counting from 0 inserts the new buttons ahead of those already in the bar: "Zurücksetzen"
    // gets position 0, "Drucken" position 4, and the existing ones move to the right.
    int stelle = 0;
    const auto knopf = [this, unten, &stelle](const char *name, const QString &caption) {
        auto *b = new TQVRButton(panBottom);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setColorStyle(lcsAqua);
        unten->insertWidget(stelle++, b);
        return b;
    };
    btnzuruecksetzen = knopf("btnzuruecksetzen", QStringLiteral("Zurücksetzen"));
    BtnTest = knopf("BtnTest", QStringLiteral("Senden &testen "));
    btnSend = knopf("btnSend", QStringLiteral("Senden an FA "));
    btnSend->setEnabled(false);
    btnSeitenansicht = knopf("btnSeitenansicht", QStringLiteral("&Seitenansicht"));
    btnDrucken = knopf("btnDrucken", QStringLiteral("&Drucken"));
    connectClick(btnzuruecksetzen, [this] { btnzuruecksetzenClick(); });
    connectClick(BtnTest, [this] { BtnTestClick(); });
    connectClick(btnSeitenansicht, [this] { btnSeitenansichtClick(); });
    connectClick(btnDrucken, [this] { btnDruckenClick(); });

    // The order of the tabs has to match the indexes in panelDesTabs and the report choice in
    // btnDruckenClick.
    TabEuer->addTab(QStringLiteral("EÜR – Seite  801"));
    TabEuer->addTab(QStringLiteral("EÜR – Seite  802"));
    TabEuer->addTab(QStringLiteral("EÜR – Seite  803"));
    TabEuer->addTab(QStringLiteral("EÜR - Anlageverzeichnis"));
    // The optional tab comes last, so leaving it out does not shift indexes 0 to 3. Without a club
    // the condition stops before Stammdaten is read.
    if (QVRVerein && EuerBO::hatSonderRechtsform(QVRVerein->Stammdaten->RechtsformId))
        TabEuer->addTab(QStringLiteral("EÜR - SZE"));
    // Connected after the tabs were added, because adding the first one already changes the
    // current index. The first switch of pages is made by FormShow instead.
    connect(TabEuer, &QTabBar::currentChanged, this, [this] { TabEuerChange(); });
    resize(1000, 720);
}

// Defined here because destroying the unique_ptr entries needs the complete Eingabe type, which
// only this source file has.
TfrmEUER::~TfrmEUER() = default;

// Builds the asset page from the column and row tables of EinnahmenueberschussrechnungXDBA. Grid
// column 0 takes the row text and columns 1 to 7 the fields; the title is in row 0 and the column
// headings in row 1.
QWidget *TfrmEUER::aveuerSeite(QWidget *parent)
{
    auto *p = new QFrame(parent);
    p->setObjectName(QStringLiteral("panelInventar"));
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p->setPalette(pal);
    auto *g = new QGridLayout(p);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    auto *titel = new QLabel(QStringLiteral("Anlageverzeichnis zur Anlage EÜR (Anlage AVEÜR)"), p);
    QFont f = titel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titel->setFont(f);
    g->addWidget(titel, 0, 0, 1, 8);
    const QStringList &spalten = EinnahmenueberschussrechnungXDBA::aveuerSpalten();
    for (int s = 0; s < spalten.size(); ++s) {
        auto *l = new QLabel(spalten[s], p);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        g->addWidget(l, 1, s + 1);
    }
    // Counts grid rows separately from the table index, since headings take a row of their own and
    // entries without a field take none. With the heading for index 0 in row 2, the first entry
    // with a field lands in row 3.
    int reihe = 2;
    const auto &zeilen = EinnahmenueberschussrechnungXDBA::aveuerZeilen();
    for (int i = 0; i < zeilen.size(); ++i) {
        const auto &z = zeilen[i];
        if (aveuerGruppen().contains(i)) {
            auto *l = new QLabel(aveuerGruppen().value(i), p);
            QFont b = l->font();
            b.setBold(true);
            l->setFont(b);
            g->addWidget(l, reihe++, 0, 1, 8);
        }
        bool hatFeld = false;
        for (int s = 0; s < 7; ++s) {
            // The home-office sum has no field on this page.
            if (z.Kennzahlen[s].isEmpty() || z.Kennzahlen[s] == QLatin1String("6007151"))
                continue;
            auto *e = new TQVREdit(p);
            e->setObjectName(QStringLiteral("Edit") + z.Kennzahlen[s]);
            e->setAlignment(Qt::AlignRight);
            e->setToolTip(z.Kennzahlen[s]);
            e->setFixedWidth(96);
            QVRUtils::SetReadOnlyLook(e, true);
            g->addWidget(e, reihe, s + 1);
            hatFeld = true;
        }
        // The row counter is not advanced here, so the next entry reuses this grid row and no gap
        // appears.
        if (!hatFeld)
            continue;
        g->addWidget(new QLabel(z.Bezeichnung, p), reihe, 0);
        ++reihe;
    }
    // The empty row after the last entry takes up spare height, which keeps the rows above it
    // together at the top.
    g->setRowStretch(reihe, 1);
    // The same width as the form pages, so the view does not jump sideways when the tab changes.
    p->setFixedWidth(TEuerFormularSeite::Breite);
    return p;
}

// Refreshes EuerBO first, so that both the check and the pages built afterwards work on current
// data. Returns 2 when the statement cannot be calculated and no window was opened, otherwise the
// dialog's result.
int TfrmEUER::DoIt()
{
    EuerBO::getInstance()->refresh();
    // Without a club area the statement would count expenses without income: it is not shown.
    if (const QString grund = EuerBO::nichtBerechenbar(); !grund.isEmpty()) {
        QVRUtils::ShowMessageDialog(grund, QVRUtils::mtWarning, QVRUtils::mbOK);
        return 2;
    }
    TfrmEUER frm(QApplication::activeWindow());
    return frm.exec();
}

// Maps a tab index to its page. An index outside 0 to 4, such as the -1 of a tab bar without a
// current tab, gives nullptr, which PanelAktualisieren accepts.
QWidget *TfrmEUER::panelDesTabs(int pTab) const
{
    switch (pTab) {
    case 0: return panelAnlage01;
    case 1: return PanelAnlage02;
    case 2: return panelAnlage03;
    case 3: return panelInventar;
    case 4: return panelSZE;
    default: return nullptr;
    }
}

QWidget *TfrmEUER::aktuellesPanel() const
{
    return panelDesTabs(TabEuer->currentIndex());
}

// Shows the notice first, then fills all pages at once, including the hidden ones, so that a later
// tab change mostly just switches visibility.
void TfrmEUER::FormShow()
{
    QVRUtils::ShowMessageDialog(QStringLiteral("Hinweis zur EÜR 2015\r\rDas Formular für die EÜR 2015 steht noch "
                                               "nicht zur Verfügung.\rDas ")
                                    + teamName()
                                    + QStringLiteral(" wird diese Auswertungen einbauen,\rsobald die "
                                                     "Finanzverwaltung das Formular für die EÜR 2015\rentwickelt "
                                                     "und zur Verfügung gestellt hat."),
                                QVRUtils::mtInformation, QVRUtils::mbOK);
    TfrmCustomDialog::FormShow();
    TabEuerChange();
    // The declaration data must be loaded before AVEUERAktualisieren reads the asset figures from
    // the same object.
    EinnahmenueberschussrechnungXDBA::getInstance()->load();
    AVEUERAktualisieren();
    for (QWidget *p : {static_cast<QWidget *>(panelAnlage01), static_cast<QWidget *>(PanelAnlage02),
                       static_cast<QWidget *>(panelAnlage03), static_cast<QWidget *>(panelSZE)})
        PanelAktualisieren(p);
    disableEdit();
}

// Gives the fields of all five pages the read-only look. It leaves the offen flags alone, so it
// does not end an entry in progress; that is the job of the line's protocol.
void TfrmEUER::disableEdit()
{
    for (QWidget *p : {static_cast<QWidget *>(panelAnlage01), static_cast<QWidget *>(PanelAnlage02),
                       static_cast<QWidget *>(panelAnlage03), panelInventar, static_cast<QWidget *>(panelSZE)})
        for (TQVREdit *e : p->findChildren<TQVREdit *>(Qt::FindDirectChildrenOnly))
            QVRUtils::SetReadOnlyLook(e, true);
}

// Fills the asset page. initAVEUER has to run before the first getFigur, and the Kennzahl is taken
// from each field's object name.
void TfrmEUER::AVEUERAktualisieren()
{
    EinnahmenueberschussrechnungXDBA *x = EinnahmenueberschussrechnungXDBA::getInstance();
    x->initAVEUER();
    // the figures shown as the declaration and the printed form round them
    for (TQVREdit *e : panelInventar->findChildren<TQVREdit *>(Qt::FindDirectChildrenOnly))
        e->setValue(QVRFormat::roundCents(x->getFigur(e->objectName().mid(4, 7))));
}

// Refreshes the amounts of one form page. It does not serve the asset page, since betragZeigen
// writes through feld, which searches the four form pages only.
void TfrmEUER::PanelAktualisieren(QWidget *pPanel)
{
    if (!pPanel)
        return;
    for (TQVREdit *e : pPanel->findChildren<TQVREdit *>(Qt::FindDirectChildrenOnly)) {
        // Skips the four letters of "Edit" and takes the seven characters after them:
        // "Edit6000701" gives "6000701".
        const QString k = e->objectName().mid(4, 7);
        // a line open in place keeps what is typed in it
        if (const auto it = m_eingaben.find(k); it == m_eingaben.end() || !it->second->offen)
            betragZeigen(k);
    }
}

// Writes the stored sum into the field without asking whether the line is open. Discarding relies
// on this, as the typed amount has to be overwritten; a refresh checks for open lines before
// calling it.
void TfrmEUER::betragZeigen(const QString &pKennzahl)
{
    // shown as the declaration and the printed form round it
    if (TQVREdit *e = feld(pKennzahl))
        e->setValue(QVRFormat::roundCents(EuerBO::getInstance()->getEuerSumme(pKennzahl)));
}

void TfrmEUER::TabEuerChange()
{
    const int tab = TabEuer->currentIndex();
    // Runs over all five pages and not over the tabs, so the SZE page is hidden as well when it
    // has no tab.
    for (int i = 0; i < 5; ++i)
        panelDesTabs(i)->setVisible(i == tab);
    // The SZE page shows its own lines anew.
    if (tab == 4)
        PanelAktualisieren(panelSZE);
    // The scroll area does not resize its widget, so the carrier has to be fitted to the page now
    // visible. Otherwise the scroll range would still be that of the page shown before.
    scbEUER->widget()->adjustSize();
}

// Finds the amount field of a line on whichever form page has it. Returns nullptr for a Kennzahl
// without a field, so callers have to check the result.
TQVREdit *TfrmEUER::feld(const QString &pKennzahl) const
{
    for (QWidget *p : {static_cast<QWidget *>(panelAnlage01), static_cast<QWidget *>(PanelAnlage02),
                       static_cast<QWidget *>(panelAnlage03), static_cast<QWidget *>(panelSZE)})
        if (auto *e = p->findChild<TQVREdit *>(QStringLiteral("Edit") + pKennzahl, Qt::FindDirectChildrenOnly))
            return e;
    return nullptr;
}

// Switches one line between display and entry: the change button is visible exactly when the save
// and discard buttons are hidden. A button the page does not have is passed over.
void TfrmEUER::eingabeOeffnen(const QString &pKennzahl, bool pOffen)
{
    TQVREdit *e = feld(pKennzahl);
    if (!e)
        return;
    QWidget *p = e->parentWidget();
    QVRUtils::SetReadOnlyLook(e, !pOffen);
    const auto zeigen = [p](const QString &name, bool sichtbar) {
        if (auto *b = p->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
            b->setVisible(sichtbar);
    };
    zeigen(QStringLiteral("btnAendern") + pKennzahl, !pOffen);
    zeigen(QStringLiteral("btnSpeichern") + pKennzahl, pOffen);
    zeigen(QStringLiteral("btnVerwerfen") + pKennzahl, pOffen);
    // Selecting the whole amount lets the first key typed replace it.
    if (pOffen) {
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
    }
}

// Chooses how a line is changed by its RechnungsWeise: 1 to 4 open the assignment dialog, 9 opens
// the field in place, and any other value does nothing, as does a line EuerBO does not know.
void TfrmEUER::btnAendernClick(const QString &pKennzahl)
{
    EuerBO *bo = EuerBO::getInstance();
    const auto zeile = bo->getEuerKonto(pKennzahl, vereinID());
    if (!zeile)
        return;
    if (zeile->RechnungsWeise >= 1 && zeile->RechnungsWeise <= 4) {
        const int result = TfrmEuerKonto::DoIt(pKennzahl);
        // Abbrechen put the stored assignments back: the page shows those amounts too.
        if (result == 1)
            bo->updateEuerSumme(pKennzahl);
        // Comes after the sum was brought up to date, because the refresh reads its amounts from
        // EuerBO. The whole page is shown again, not just the changed line.
        PanelAktualisieren(aktuellesPanel());
        return;
    }
    // A line entered by hand opens in place where its page has the buttons for it.
    if (zeile->RechnungsWeise == 9) {
        TQVREdit *e = feld(pKennzahl);
        if (e && e->parentWidget()->findChild<QWidget *>(QStringLiteral("btnSpeichern") + pKennzahl))
            eingabe(pKennzahl).protokoll.aendern();
    }
}

// Returns the line's editing state and creates it on first use. The map lookup inserts an empty
// pointer for a new Kennzahl, which is filled before the reference is handed out.
TfrmEUER::Eingabe &TfrmEUER::eingabe(const QString &pKennzahl)
{
    std::unique_ptr<Eingabe> &e = m_eingaben[pKennzahl];
    if (!e)
        e = std::make_unique<Eingabe>(this, pKennzahl);
    return *e;
}

// Lists the protocols of the lines that have an Eingabe, closed ones included, so the caller has
// to ask bearbeitet. The pointers belong to m_eingaben and are valid as long as its entries.
QList<EditProtokoll *> TfrmEUER::protokolle()
{
    QList<EditProtokoll *> zeilen;
    for (const auto &[k, e] : m_eingaben)
        zeilen << &e->protokoll;
    return zeilen;
}

// The protocol calls the speichern callback of the line's Eingabe, which hands the field's value
// to EuerBO.
void TfrmEUER::btnSpeichernClick(const QString &pKennzahl)
{
    eingabe(pKennzahl).protokoll.speichern();
}

void TfrmEUER::btnVerwerfenClick(const QString &pKennzahl)
{
    eingabe(pKennzahl).protokoll.verwerfen();
}

// Stores line by line and stops at the first refusal. With three lines open and the second
// refused, the first stays stored, the third is not tried and the window remains open.
void TfrmEUER::btnOKClick()
{
    // each line still open is stored as by its own button, its page
    // following; a refused one keeps the window open
    for (EditProtokoll *zeile : protokolle())
        if (zeile->bearbeitet() && !zeile->speichern())
            return;
    TfrmCustomDialog::btnOKClick();
}

// Asks first; without consent neither the stored data nor the pages change. Afterwards all four
// form pages are refreshed, because the reset affects every line and not just the visible page.
void TfrmEUER::btnzuruecksetzenClick()
{
    if (!QVRUtils::AskDelete(QStringLiteral("Sollen alle eingegebenen Beträge der EÜR gelöscht und alle "
                                            "Zeilen den Vereinsbereichen der Stammdaten zugeordnet werden?")))
        return;
    EuerBO::getInstance()->zuruecksetzen();
    for (QWidget *p : {static_cast<QWidget *>(panelAnlage01), static_cast<QWidget *>(PanelAnlage02),
                       static_cast<QWidget *>(panelAnlage03), static_cast<QWidget *>(panelSZE)})
        PanelAktualisieren(p);
}

// Builds the declaration document for the given test marker. An empty result means failure, with
// the reason in pFehler.
QByteArray TfrmEUER::erklaerung(const QString &pTestmerker, QString *pFehler)
{
    return EinnahmenueberschussrechnungXDBA::getInstance()->newEinnahmenueberschussrechnung(pTestmerker, pFehler);
}

// Common path of test and preview, which differ only in pVorgang. The document is built in a
// callback because the test marker is supplied by the procedure that runs it.
void TfrmEUER::uebermitteln(ElsterUebermittlung::TVorgang pVorgang)
{
    TElsterUebermittlungsAblauf::TFenster f;
    f.fenster = this;
    f.panWarten = panWarten;
    f.bauen = [this](const QString &pTestmerker) {
        QString fehler;
        const QByteArray dokument = erklaerung(pTestmerker, &fehler);
        // nothing goes to the library without a document; the reason is shown
        if (dokument.isEmpty())
            throw std::runtime_error(fehler.toStdString());
        return dokument;
    };
    TElsterUebermittlungsAblauf::ausfuehren(ElsterUebermittlung::TErklaerung::EUER, pVorgang, f);
}

void TfrmEUER::BtnTestClick() { uebermitteln(ElsterUebermittlung::TVorgang::Test); }

void TfrmEUER::btnSeitenansichtClick() { uebermitteln(ElsterUebermittlung::TVorgang::Seitenansicht); }

void TfrmEUER::btnDruckenClick()
{
    const int tab = TabEuer->currentIndex();
    // Tabs 0 to 2 are pages of one form and share a report; tab 3 prints the asset list and tab 4
    // the SZE page.
    const TBericht bericht = tab <= 2   ? TBericht::AnlageEuerManuell
                             : tab == 3 ? TBericht::AnlageAVEuerManuell
                                        : TBericht::AnlageSZE;
    // A result of 2 asks the caller to free the evaluation window.
    if (TfrmAuswertung::DoIt(ncElsterEUER, bericht) == 2)
        TfrmAuswertung::Freigeben();
}

void TfrmEUER::resizeEvent(QResizeEvent *event)
{
    TfrmCustomDialog::resizeEvent(event);
    // Centres the waiting panel again after each change of size: at 1000 by 720 the 320 by 80
    // panel goes to 340, 320.
    panWarten->move((width() - panWarten->width()) / 2, (height() - panWarten->height()) / 2);
}

// Handles wheel events of the scroll area's viewport and leaves everything else to the base class.
// The pointer is tested first, so an event arriving before scbEUER exists does no harm.
bool TfrmEUER::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls the page by lines; with Shift sideways. Turning it
    // away from the user moves towards the top, as everywhere else.
    if (scbEUER && event->type() == QEvent::Wheel && watched == scbEUER->viewport()) {
        auto *w = static_cast<QWheelEvent *>(event);
        // The vertical turn counts first; the horizontal one is used when there is none, as some
        // platforms report a wheel turned with a modifier key on the other axis.
        const int delta = w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x();
        QScrollBar *bar = (w->modifiers() & Qt::ShiftModifier) ? scbEUER->horizontalScrollBar()
                                                               : scbEUER->verticalScrollBar();
        if (delta == 0)
            return true;
        // Only the sign of delta matters, not its size. With a setting of 3 lines, a delta of -120
        // makes three single steps down.
        const int schritte = QApplication::wheelScrollLines();
        for (int i = 0; i < schritte; ++i)
            bar->triggerAction(delta >= 0 ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
        // Consumes the event, so the scroll area does not scroll a second time for the same turn.
        return true;
    }
    return TfrmCustomDialog::eventFilter(watched, event);
}
