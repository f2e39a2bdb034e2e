/*
 * Builds a board of named tiles and turns mouse movement and clicks on them into menus and report
 * requests. kachelnAufbauen creates all tiles once, many of them in the same grid cell, and from
 * then on hoverKachel only shows and hides them by the name lists below. A click looks up the
 * tile's report in fAnfragen and hands it to the evaluation window through anfrage. DoIt runs the
 * board as a modal dialog and keeps it in frmDrucken, through which instance and hinweisZeigen
 * reach the open window. Tile names tie everything together, so a name must be spelled the same in
 * the lists, in kachelnAufbauen and in the hover rules.
 */
#include "app/auswertung/U_Drucken.h"

#include "app/Hintergrundbild.h"
#include "app/QVRApplication.h"
#include "app/SectionNavigator.h"
#include "app/U_DatenExportieren.h"
#include "app/auswertung/AuswertungMenue.h"
#include "app/auswertung/U_Auswertung.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRButton.h"
#include "data/DTO_Verein.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Set by DoIt for as long as the dialog runs. A QPointer turns null by itself when the window is
// destroyed, for instance together with its parent.
QPointer<TfrmDrucken> frmDrucken;

// Grid of the tiles in pixels: column pitch, tile height and row pitch. A row pitch of 46 with a
// height of 41 leaves 5 pixels between two rows.
constexpr int kSpalte = 240;
constexpr int kHoehe = 41;
constexpr int kZeile = 46;
// Colour of the entries and of the hovered group.
const QColor kHellblau(70, 130, 200);
// Colour of the groups not hovered, and of the label background in two-line tiles.
const QColor kBlasser(150, 190, 235);

// tile names of the groups of tiles the hover rules show and hide
const QStringList kAbschluesse = {"btnTitel",     "btnZusammenstellung", "btnJabschluss",
                                  "btnGewinn",    "btnVermoegen",        "btnInventar",
                                  "btnSpenden",   "btnBetrieb",          "btnHaushalt"};
// Opened by btnGewinn in column 1; btnGewinnRechen in turn opens kGV in column 2.
const QStringList kGewinn = {"btnGewinnRechen", "btnGewinnVerteilen", "btngewinnabschluss"};
const QStringList kGV = {"btnGVM", "btnGVV", "btnGVJ"};
// These tiles and kBetrieb both use rows 8 and 9 of column 1, so the two sets must not be visible
// together.
const QStringList kSpendenTiles = {"btnSpenderliste", "btnSpendenquittung", "btnSammelspendenbescheinigung"};
const QStringList kBetrieb = {"B_EinzelBuchung", "B_Gegenkonto", "B_Einzelkonto"};
const QStringList kJournale = {"btnFkto", "btnAllskto", "btnEUER"};
const QStringList kFkto = {"btnFktom", "btnfKtoV", "btnFktoJ"};
const QStringList kZuteilung = {"btnMitZuteilung", "btnOhneZuteilung"};
// btnSZE belongs to this list so that it is hidden with the rest, but showing it depends on
// mitAnlageSZE.
const QStringList kEuer = {"btnEUERNetto",          "btnAnlageAVEUERAutomatik", "btnAnlageAVEUERManuell",
                           "btnAnlageEUERAutomatik", "btnAnlageEUERManuell",     "btnSZE"};
const QStringList kUmsatz = {"btnmelden",     "btnUSt", "btnVSt", "btnNichtVSt", "btnFreiUmsatz",
                             "btnDauerfristverlaengerung", "btnSondervorauszahlung"};
const QStringList kMelden = {"btnmeldenm", "btnmeldenv", "btnmeldenj"};
const QStringList kUst = {"btnUstM", "btnUstV", "btnUstj"};
const QStringList kVst = {"btnVstm", "btnVstV", "btnVstj"};
const QStringList kPlan = {"btnKontenplan", "btnKostenstellen", "btnInventarkontenplan"};
const QStringList kKontenplan = {"btnEigenerKontenplan", "btnVollstaendigerKontenplan"};
// The group tiles are in none of the lists that hoverKachel shows and hides, so they stay visible
// throughout, as does Panel2.
const QStringList kGruppen = {"btnabschluss", "BtnJournal", "btnUmsatz", "btnPlan"};

// Works on its own copy of aListe, so the constant lists passed in stay unchanged. Names in
// aAusnahmen that the list does not contain are ignored.
QStringList ohne(QStringList aListe, const QStringList &aAusnahmen)
{
    for (const QString &a : aAusnahmen)
        aListe.removeAll(a);
    return aListe;
}

// Legal forms whose club shows the annex SZE.
bool mitAnlageSZE()
{
    // Without a club or its master data the form is 0, which is not in the list, so the annex
    // stays hidden.
    const int form = QVRVerein && QVRVerein->Stammdaten ? QVRVerein->Stammdaten->RechtsformId : 0;
    return QList<int>{11, 12, 13, 14, 15, 16, 19, 27, 29, 79}.contains(form);
}

} // namespace

// --- tile --------------------------------------------------------------------------------

TDruckKachel::TDruckKachel(QWidget *aParent, const QString &aName, const QString &aCaption, bool aZweizeilig)
    : QFrame(aParent), fCaption(aCaption)
{
    setObjectName(aName);
    // Without mouse tracking Qt reports movements only while a button is held down, and hovering
    // would open nothing.
    setMouseTracking(true);
    // Needed for the Window colour of setFarbe to be painted at all.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(aZweizeilig ? 3 : 6, 2, 3, 2);
    // Only the displayed text goes through ohneMarken; fCaption keeps the caption as given.
    fLabel = new QLabel(AuswertungMenue::ohneMarken(aCaption), this);
    fLabel->setObjectName(aName + QStringLiteral("Label"));
    // Mouse events over the text go to the tile itself, so hover and click work on its whole area.
    fLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The flag also serves as the mark of a two-line tile: setFarbe reads it back to choose the
    // label's background.
    fLabel->setAutoFillBackground(aZweizeilig);
    // two lines fit the tile in the normal weight
    QFont f = fLabel->font();
    f.setBold(!aZweizeilig);
    fLabel->setFont(f);
    layout->addWidget(fLabel);
}

// The label has a palette of its own and is coloured separately. In a two-line tile its background
// is always kBlasser, whatever aHintergrund is; in a one-line tile it takes the tile's colour.
void TDruckKachel::setFarbe(const QColor &aHintergrund, const QColor &aSchrift)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, aHintergrund);
    p.setColor(QPalette::WindowText, aSchrift);
    setPalette(p);
    QPalette lp = fLabel->palette();
    lp.setColor(QPalette::Window, fLabel->autoFillBackground() ? kBlasser : aHintergrund);
    lp.setColor(QPalette::WindowText, aSchrift);
    fLabel->setPalette(lp);
}

// Disables only the label, which greys the text. The tile itself stays enabled because a disabled
// widget gets no mouse events, and its hover would be lost; mouseReleaseEvent holds back the click
// instead.
void TDruckKachel::setAktiv(bool aAktiv)
{
    fAktiv = aAktiv;
    fLabel->setEnabled(aAktiv);
    setCursor(aAktiv ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Sent for every single movement, not just on entering, so whatever is connected to hover must
// bear being repeated with the same result.
void TDruckKachel::mouseMoveEvent(QMouseEvent *event)
{
    emit hover();
    QFrame::mouseMoveEvent(event);
}

void TDruckKachel::mouseReleaseEvent(QMouseEvent *event)
{
    // The tile that was pressed also receives the release, even outside its area. The rect check
    // therefore lets the user cancel a click by dragging off the tile before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && fAktiv)
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

// --- print centre ----------------------------------------------------------------------

TfrmDrucken::TfrmDrucken(QWidget *parent) : TfrmCustomDialog(parent)
{
    setObjectName(QStringLiteral("frmDrucken"));
    setWindowTitle(QStringLiteral("Auswertungen"));
    FormCaption.clear();
    setSizeGripEnabled(true);
    lblTitel->setText(QStringLiteral("Auswertungen ansehen & ausdrucken"));
    lblInhalt->setText(QStringLiteral("Klicken Sie rechts auf die gewünschte Auswertung.  \n\nIn der Druckvorschau "
                                      "können Sie die gewünschte Auswertung ansehen und ausdrucken."));
    btnAbbrechen->hide();

    Panel1 = new QScrollArea(panRight);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    // The tile area keeps its fixed size, and the scroll area offers scroll bars when the window
    // is smaller.
    Panel1->setWidgetResizable(false);
    fFlaeche = new QWidget;
    fFlaeche->setObjectName(QStringLiteral("Kacheln"));
    // Five columns and twelve rows with a margin: 5 * 240 + 30 = 1230 by 12 * 46 + 10 = 562
    // pixels. A tile placed beyond column 4 or row 11 would be cut off, so these factors must grow
    // with the grid.
    fFlaeche->setFixedSize(5 * kSpalte + 30, 12 * kZeile + 10);
    // Created before the tiles because later siblings are stacked above earlier ones; the picture
    // thus lies behind them.
    imgDrucken = new QLabel(fFlaeche);
    imgDrucken->setObjectName(QStringLiteral("imgDrucken"));
    imgDrucken->setScaledContents(true);
    imgDrucken->hide();
    imgDrucken->setGeometry(fFlaeche->rect());
    // The scroll area takes ownership of fFlaeche, which was created without a parent.
    Panel1->setWidget(fFlaeche);
    panRightLayout->addWidget(Panel1, 1);

    // Needs fFlaeche, the parent of every tile.
    kachelnAufbauen();

    // Child of the window but in no layout, so that it can float above the tiles. Its size
    // therefore comes from adjustSize below and its position from hinweisZeigen.
    panHinweise = new QFrame(this);
    panHinweise->setObjectName(QStringLiteral("panHinweise"));
    panHinweise->setAutoFillBackground(true);
    QPalette hp = panHinweise->palette();
    hp.setColor(QPalette::Window, QColor(0, 0, 128));
    hp.setColor(QPalette::WindowText, Qt::white);
    panHinweise->setPalette(hp);
    auto *hl = new QVBoxLayout(panHinweise);
    auto *hinweis = new QLabel(QStringLiteral("Der Ausdruck wird geladen, bitte haben Sie einen Augenblick Geduld ..."),
                               panHinweise);
    hinweis->setObjectName(QStringLiteral("lblHinweise"));
    hinweis->setPalette(hp);
    hl->addWidget(hinweis);
    panHinweise->adjustSize();
    panHinweise->hide();

    resize(1100, 720);
}

TfrmDrucken::~TfrmDrucken()
{
    // Clears the pointer before the base class destructors run. The comparison matters because the
    // constructor is public: a window created without DoIt must not clear the pointer to another
    // one.
    if (frmDrucken == this)
        frmDrucken = nullptr;
}

TfrmDrucken *TfrmDrucken::instance() { return frmDrucken; }

int TfrmDrucken::DoIt()
{
    // The window active at the call becomes the parent; if there is none, the dialog has no
    // parent.
    if (!frmDrucken)
        frmDrucken = new TfrmDrucken(QApplication::activeWindow());
    TfrmDrucken *w = frmDrucken;
    // Designed larger than a small screen: there it takes the screen's free area.
    if (const QScreen *bildschirm = w->screen())
        w->aufFlaecheBegrenzen(bildschirm->availableGeometry().size());
    const int ergebnis = w->exec();
    // Cleared before the delete, so that instance() and hinweisZeigen no longer reach a window
    // about to go; w keeps the address for the delete.
    frmDrucken = nullptr;
    delete w;
    return ergebnis;
}

void TfrmDrucken::hinweisZeigen(bool aSichtbar)
{
    if (!frmDrucken)
        return;
    QFrame *p = frmDrucken->panHinweise;
    if (aSichtbar) {
        // Centred anew each time it is shown, since the user can resize the window. With a width
        // of 1100 and a notice of 400 the left edge is (1100 - 400) / 2 = 350.
        p->move((frmDrucken->width() - p->width()) / 2, (frmDrucken->height() - p->height()) / 2);
        p->raise();
    }
    p->setVisible(aSichtbar);
    // Paints at once; update() would wait until control is back in the event loop.
    if (aSichtbar)
        p->repaint();
}

void TfrmDrucken::FormShow()
{
    TfrmCustomDialog::FormShow();
    Hintergrundbild::zeigen(imgDrucken, QVRHitergrundBilder);
}

// Creates a tile, places it on the grid, registers it by name and connects its signals. Column 2,
// row 3 gives x = 2 * 240 + 4 = 484 and y = 3 * 46 + 4 = 142, and a width of 240 becomes 234,
// which leaves 6 pixels to the next column. Names must be unique: a second tile of the same name
// would replace the first in fKacheln.
TDruckKachel *TfrmDrucken::neu(const char *aName, const QString &aCaption, int aSpalte, int aZeile, int aBreite,
                               bool aZweizeilig)
{
    const QString name = QLatin1String(aName);
    auto *k = new TDruckKachel(fFlaeche, name, aCaption, aZweizeilig);
    k->setGeometry(aSpalte * kSpalte + 4, aZeile * kZeile + 4, aBreite - 6, kHoehe);
    k->setFarbe(kHellblau, Qt::white);
    fKacheln.insert(name, k);
    // Keeps the order of creation, which the hash does not.
    fReihenfolge << name;
    connect(k, &TDruckKachel::hover, this, [this, name] { hoverKachel(name); });
    connect(k, &TDruckKachel::clicked, this, [this, name] {
        // The one tile that opens no report; it is recognised by its name and has no entry in
        // fAnfragen.
        if (name == QLatin1String("Panel2")) {
            TfrmDatenExportieren::DoIt();
            return;
        }
        // Groups and submenu tiles have no entry here, so clicking them does nothing; they respond
        // to hovering only.
        if (fAnfragen.contains(name))
            anfrage(fAnfragen.value(name));
    });
    return k;
}

// Several tiles may share a cell, as btnfKtoV, btnMitZuteilung and btnUSt do in column 2, row 2. A
// new tile must therefore also go into one of the name lists, and the hover rules must hide
// whatever else lies in its cell. The closing loops switch off the tiles whose report is not built
// and set the visibility at the start, so they have to follow the last entry.
void TfrmDrucken::kachelnAufbauen()
{
    // Replaces the blue from neu with the window's own colour and black text. The groups look like
    // this until the first hoverGruppe, which from then on gives them only the two blues.
    const auto gruppe = [this](const char *aName, const QString &aCaption, int aSpalte) {
        TDruckKachel *k = neu(aName, aCaption, aSpalte, 0);
        k->setFarbe(palette().color(QPalette::Window), Qt::black);
    };
    gruppe("btnabschluss", QStringLiteral("&Abschlüsse"), 0);
    gruppe("BtnJournal", QStringLiteral("Journale"), 1);
    gruppe("btnUmsatz", QStringLiteral("Umsatzsteuer"), 2);
    gruppe("btnPlan", QStringLiteral("Kontenplan"), 3);
    neu("Panel2", QStringLiteral("CSV Prüfungsdatei - Excel\nzur Außenprüfung fürs Finanzamt"), 4, 0, 240, true);

    // entry: a tile that opens a submenu's tiles, or one that opens its report
    const auto eintrag = [this](const char *aName, const QString &aCaption, int aSpalte, int aZeile,
                                TBericht aBericht = TBericht::Keiner, int aBreite = 240, bool aZweizeilig = false) {
        neu(aName, aCaption, aSpalte, aZeile, aBreite, aZweizeilig);
        if (aBericht != TBericht::Keiner)
            fAnfragen.insert(QLatin1String(aName), aBericht);
    };
    using B = TBericht;

    // &Abschlüsse
    eintrag("btnTitel", QStringLiteral("&Titel Jahresabschluss"), 0, 1, B::TitelJahresabschluss);
    eintrag("btnZusammenstellung", QStringLiteral("&Kontenzusammenstellung"), 0, 2, B::Kontenzusammenstellung);
    eintrag("btnJabschluss", QStringLiteral("&Jahresabschluss"), 0, 3, B::Jahresabschluss);
    eintrag("btnGewinn", QStringLiteral("&Gewinnermittlung  >>"), 0, 4);
    eintrag("btnVermoegen", QStringLiteral("&Vermögensaufstellung"), 0, 5, B::Vermoegensaufstellung);
    eintrag("btnInventar", QStringLiteral("&Inventarliste"), 0, 6, B::Inventarliste);
    eintrag("btnSpenden", QStringLiteral("Spenden  >>"), 0, 7);
    // Keiner is passed only to reach the two parameters behind it; the tile still gets no report.
    eintrag("btnBetrieb", QStringLiteral("Betriebswirtschaftl. Abrechnungen\n>>"), 0, 8, B::Keiner, 240, true);
    eintrag("btnHaushalt", QStringLiteral("Haushaltpläne &drucken"), 0, 9, B::Haushaltplaene);
    eintrag("btnGewinnRechen", QStringLiteral("G&&V Rechnung  >>"), 1, 4);
    eintrag("btnGewinnVerteilen", QStringLiteral("Kostenverteilung 200 - 899"), 1, 5, B::Kostenverteilung);
    eintrag("btngewinnabschluss", QStringLiteral("nicht gemeinnütziger\nJahresabschluss "), 1, 6,
            B::NichtGemeinnuetzigerJahresabschluss, 240, true);
    eintrag("btnGVM", QStringLiteral("monatlich"), 2, 4, B::GVRechnungMonatlich);
    eintrag("btnGVV", QStringLiteral("vierteljährlich"), 2, 5, B::GVRechnungVierteljaehrlich);
    eintrag("btnGVJ", QStringLiteral("jährlich"), 2, 6, B::GVRechnungJaehrlich);
    // Wider than a column: 265 - 6 = 259 pixels from x = 244 end at 503, which is 19 pixels into
    // column 2. In rows 7 to 9 that column holds only journal and VAT tiles, which hovering
    // "Abschlüsse" hides.
    eintrag("btnSpenderliste", QStringLiteral("Spenderliste"), 1, 7, B::Spenderliste, 265);
    eintrag("btnSpendenquittung", QStringLiteral("Zuwendungsbescheinigung"), 1, 8, B::Zuwendungsbescheinigung, 265);
    eintrag("btnSammelspendenbescheinigung", QStringLiteral("Sammelbestätigung über\nGeldzuwendungen/Mitgliedsbeiträge"),
            1, 9, B::Sammelbestaetigung, 265, true);
    eintrag("B_EinzelBuchung", QStringLiteral("Sortierung nach Beleg und\nDatum, Betrag"), 1, 8, B::AbrechnungNachBeleg,
            240, true);
    eintrag("B_Gegenkonto", QStringLiteral("Sortierung nach Gegenkonto"), 1, 9, B::AbrechnungNachGegenkonto);
    eintrag("B_Einzelkonto", QStringLiteral("Vergleich mit letzter Planung"), 1, 10, B::AbrechnungVergleichPlanung);

    // Journale
    eintrag("btnFkto", QStringLiteral("&Finanzkonten 100 - 199  >>"), 1, 1);
    eintrag("btnAllskto", QStringLiteral("Sachkonten  200 - 899 >>"), 1, 2);
    eintrag("btnEUER", QStringLiteral("EÜR >>"), 1, 3);
    eintrag("btnFktom", QStringLiteral("monatlich"), 2, 1, B::FinanzkontenMonatlich);
    eintrag("btnfKtoV", QStringLiteral("vierteljährlich"), 2, 2, B::FinanzkontenVierteljaehrlich);
    eintrag("btnFktoJ", QStringLiteral("jährlich"), 2, 3, B::FinanzkontenJaehrlich);
    eintrag("btnMitZuteilung", QStringLiteral("mit Zuteilung"), 2, 2, B::SachkontenMitZuteilung);
    eintrag("btnOhneZuteilung", QStringLiteral("ohne Zuteilung"), 2, 3, B::SachkontenOhneZuteilung);
    eintrag("btnEUERNetto", QStringLiteral("EÜR Journal"), 2, 3, B::EuerJournal);
    eintrag("btnAnlageAVEUERAutomatik", QStringLiteral("Anlage AVEÜR automatik"), 2, 4, B::AnlageAVEuerAutomatik);
    eintrag("btnAnlageAVEUERManuell", QStringLiteral("Anlage AVEÜR manuell"), 2, 5, B::AnlageAVEuerManuell);
    eintrag("btnAnlageEUERAutomatik", QStringLiteral("Anlage EÜR automatik"), 2, 6, B::AnlageEuerAutomatik);
    eintrag("btnAnlageEUERManuell", QStringLiteral("Anlage EÜR manuell"), 2, 7, B::AnlageEuerManuell);
    eintrag("btnSZE", QStringLiteral("Anlage SZE"), 2, 8, B::AnlageSZE);

    // Umsatzsteuer: the period tiles one column right of their entries
    eintrag("btnmelden", QStringLiteral("Umsatzsteuervoranmeldung  >>"), 2, 1);
    eintrag("btnUSt", QStringLiteral("Umsatzsteuerjournale   >>"), 2, 2);
    eintrag("btnVSt", QStringLiteral("Vorsteuerjournale  >>"), 2, 3);
    eintrag("btnNichtVSt", QStringLiteral("nichtabzugfähige Vorsteuer"), 2, 4, B::NichtabzugsfaehigeVorsteuer);
    eintrag("btnFreiUmsatz", QStringLiteral("steuerfreie Umsätze"), 2, 5, B::SteuerfreieUmsaetze);
    eintrag("btnDauerfristverlaengerung", QStringLiteral("Dauerfristverlängerung"), 2, 6, B::Dauerfristverlaengerung);
    eintrag("btnSondervorauszahlung", QStringLiteral("Sondervorauszahlung"), 2, 7, B::Sondervorauszahlung);
    // Each set of period tiles starts in the row of the entry that opens it: row 1 for btnmelden,
    // row 2 for btnUSt, row 3 for btnVSt. All three sets have a tile in row 3.
    eintrag("btnmeldenm", QStringLiteral("monatlich"), 3, 1, B::UStVoranmeldungMonatlich);
    eintrag("btnmeldenv", QStringLiteral("vierteljährlich"), 3, 2, B::UStVoranmeldungVierteljaehrlich);
    eintrag("btnmeldenj", QStringLiteral("jährlich"), 3, 3, B::UStVoranmeldungJaehrlich);
    eintrag("btnUstj", QStringLiteral("jährlich"), 3, 2, B::UStJournalJaehrlich);
    eintrag("btnUstV", QStringLiteral("vierteljährlich"), 3, 3, B::UStJournalVierteljaehrlich);
    eintrag("btnUstM", QStringLiteral("monatlich"), 3, 4, B::UStJournalMonatlich);
    eintrag("btnVstj", QStringLiteral("jährlich"), 3, 3, B::VStJournalJaehrlich);
    eintrag("btnVstV", QStringLiteral("vierteljährlich"), 3, 4, B::VStJournalVierteljaehrlich);
    eintrag("btnVstm", QStringLiteral("monatlich"), 3, 5, B::VStJournalMonatlich);

    // Kontenplan
    eintrag("btnKontenplan", QStringLiteral("Kontenplan >>"), 3, 1);
    eintrag("btnKostenstellen", QStringLiteral("Kostenstellenplan"), 3, 2, B::Kostenstellenplan);
    eintrag("btnInventarkontenplan", QStringLiteral("Inventarkontenplan"), 3, 3, B::Inventarkontenplan);
    eintrag("btnEigenerKontenplan", QStringLiteral("Eigener Kontenplan"), 4, 1, B::EigenerKontenplan);
    eintrag("btnVollstaendigerKontenplan", QStringLiteral("Vollständiger Kontenplan"), 4, 2, B::VollstaendigerKontenplan);

    // a tile is active once its report is built
    for (auto it = fAnfragen.cbegin(); it != fAnfragen.cend(); ++it)
        fKacheln.value(it.key())->setAktiv(AuswertungMenue::gebaut(it.value()));

    // at start the entries of "&Abschlüsse" are visible, every other entry and sub-entry is not
    for (const QString &name : fReihenfolge)
        if (!kGruppen.contains(name) && name != QLatin1String("Panel2"))
            fKacheln.value(name)->setVisible(kAbschluesse.contains(name));
}

// A name without a tile is skipped silently, so a misspelled list entry shows up only as a tile
// that does not react.
void TfrmDrucken::zeigen(const QStringList &aNamen, bool aSichtbar)
{
    for (const QString &n : aNamen)
        if (TDruckKachel *k = fKacheln.value(n))
            k->setVisible(aSichtbar);
}

// Recolours all groups, so exactly one is highlighted. Unlike zeigen it does not check the lookup:
// each name in kGruppen must have a tile.
void TfrmDrucken::hoverGruppe(TDruckKachel *aGruppe)
{
    for (const QString &g : kGruppen)
        fKacheln.value(g)->setFarbe(fKacheln.value(g) == aGruppe ? kHellblau : kBlasser, Qt::white);
}

// Runs on every mouse movement over a tile and changes visibility by the tile's name. A name
// without a branch, such as btnGVM or btnSpenderliste, changes nothing; that keeps a submenu open
// while the mouse moves about on its tiles.
void TfrmDrucken::hoverKachel(const QString &aName)
{
    const QStringList abschlussUnter = kGewinn + kGV + kSpendenTiles + kBetrieb;
    const QStringList journalAlle = kJournale + kFkto + kZuteilung + kEuer;
    const QStringList umsatzAlle = kUmsatz + kMelden + kUst + kVst;
    const QStringList alle = kAbschluesse + abschlussUnter + journalAlle + umsatzAlle + kPlan + kKontenplan;
    // Hides everything except aSichtbar and aAusnahmen, then shows aSichtbar. Leaving aSichtbar
    // out of the hiding keeps tiles already visible from being hidden and shown again at each
    // movement. The tiles in aAusnahmen keep the state they have.
    const auto nur = [&](const QStringList &aSichtbar, const QStringList &aAusnahmen = {}) {
        zeigen(ohne(ohne(alle, aSichtbar), aAusnahmen), false);
        zeigen(aSichtbar, true);
    };
    if (aName == QLatin1String("btnabschluss")) {
        hoverGruppe(fKacheln.value(aName));
        zeigen(ohne(journalAlle + umsatzAlle + kPlan, kKontenplan), false);
        zeigen(kGewinn + kSpendenTiles, false);
        zeigen(kAbschluesse, true);
    } else if (aName == QLatin1String("BtnJournal")) {
        hoverGruppe(fKacheln.value(aName));
        nur(kJournale);
    } else if (aName == QLatin1String("btnUmsatz")) {
        hoverGruppe(fKacheln.value(aName));
        nur(kUmsatz, kKontenplan);
    } else if (aName == QLatin1String("btnPlan") || aName == QLatin1String("Panel2")) {
        // Panel2 shows the same entries as btnPlan but is no group, so the group colours stay as
        // they are.
        if (aName == QLatin1String("btnPlan"))
            hoverGruppe(fKacheln.value(aName));
        nur(kPlan);
    } else if (aName == QLatin1String("btnGewinn")) {
        zeigen(kGewinn, true);
        zeigen(kBetrieb + kGV, false);
    } else if (aName == QLatin1String("btnGewinnRechen")) {
        zeigen(kGV, true);
    } else if (aName == QLatin1String("btnGewinnVerteilen") || aName == QLatin1String("btngewinnabschluss")) {
        zeigen(kGV, false);
    } else if (aName == QLatin1String("btnSpenden")) {
        zeigen(kSpendenTiles, true);
        // kBetrieb must go because its tiles lie in the same cells: btnSpendenquittung and
        // B_EinzelBuchung are both in column 1, row 8.
        zeigen(kBetrieb + kGV + kGewinn, false);
    } else if (aName == QLatin1String("btnBetrieb")) {
        zeigen(kBetrieb, true);
        zeigen(kGV + kGewinn + kSpendenTiles, false);
    } else if (QStringList{"btnTitel", "btnZusammenstellung", "btnJabschluss", "btnVermoegen", "btnInventar",
                           "btnHaushalt"}
                   .contains(aName)) {
        // These entries have no submenu, so hovering one closes those left open by its neighbours.
        zeigen(abschlussUnter, false);
    } else if (aName == QLatin1String("btnFkto")) {
        zeigen(kFkto, true);
        zeigen(kZuteilung + kEuer, false);
    } else if (aName == QLatin1String("btnAllskto")) {
        zeigen(kZuteilung, true);
        zeigen(kFkto + kEuer, false);
    } else if (aName == QLatin1String("btnEUER")) {
        // btnSZE is left out here and set by the next line alone; otherwise it would be shown and
        // hidden again at each movement for clubs without the annex.
        zeigen(ohne(kEuer, {QStringLiteral("btnSZE")}), true);
        zeigen({QStringLiteral("btnSZE")}, mitAnlageSZE());
        zeigen(kFkto + kZuteilung, false);
    } else if (aName == QLatin1String("btnmelden")) {
        // The period tiles of the three VAT entries overlap in column 3: btnmeldenj, btnUstV and
        // btnVstj all lie in row 3. Each of the three branches therefore hides the other two sets.
        zeigen(kUst + kVst, false);
        zeigen(kMelden, true);
    } else if (aName == QLatin1String("btnUSt")) {
        zeigen(kMelden + kVst, false);
        zeigen(kUst, true);
    } else if (aName == QLatin1String("btnVSt")) {
        zeigen(kMelden + kUst, false);
        zeigen(kVst, true);
    } else if (QStringList{"btnNichtVSt", "btnFreiUmsatz", "btnDauerfristverlaengerung", "btnSondervorauszahlung"}
                   .contains(aName)) {
        // Entries that open their report directly; the period tiles of the other entries are
        // closed.
        zeigen(kMelden + kUst + kVst, false);
    } else if (aName == QLatin1String("btnKontenplan")) {
        zeigen(kKontenplan, true);
        zeigen(ohne(abschlussUnter, {QStringLiteral("btnSammelspendenbescheinigung")}), false);
    } else if (aName == QLatin1String("btnKostenstellen") || aName == QLatin1String("btnInventarkontenplan")) {
        zeigen(kKontenplan + ohne(abschlussUnter, {QStringLiteral("btnSammelspendenbescheinigung")}), false);
    }
}

void TfrmDrucken::anfrage(TBericht aBericht)
{
    TQVRApplication::runSafely([&] {
        // Result 2 leaves the freeing to the caller; on any other result the evaluation window is
        // left alone. The print centre is not closed in either case.
        if (TfrmAuswertung::DoIt(ncAuswertung, aBericht) == 2)
            TfrmAuswertung::Freigeben();
    });
}
