#include "app/U_CustomMainForm.h"

#include "app/U_CustomGridDialog.h"
#include "app/U_DatenSichern.h"
#include "app/U_Grid.h"
#include "app/SectionNavigator.h"
#include "common/ui/QVRButton.h"
#include "common/ui/QVRSpeedButton.h"
#include "common/QVRUtils.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "common/ui/QVRUtilsUi.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

std::function<int()> &TfrmCustomMainForm::auswertungEntry()
{
    static std::function<int()> entry;
    return entry;
}

namespace {
const QSize kKleinsteGroesse(800, 600);
} // namespace

TfrmCustomMainForm::TfrmCustomMainForm(QWidget *parent, const QSqlDatabase &db)
    : TfrmBasicForm(parent)
    , m_protokoll(editing, {
          .enableEdit = [this] { EnableEdit(); },
          .disableEdit = [this] { DisableEdit(); },
          .verwerfen = [this] { verwerfen(); },
          .erzeugen = [this] { erzeugen(); },
          .aenderen = [this] { aenderen(); },
          .requitedField = [this] { return requitedField(); },
          .speichern = [this] { return speichern(); },
          .ketteRel = [this] { KetteRel(); },
          .vorSpeichern = [this](EditProtokoll::Anlass a) { return vorSpeichern(a); },
          .gespeichert = [this] { gespeichert(); },
          .neuLaden =
              [this] {
                  if (cdsDaten->active())
                      cdsDaten->refresh();
              },
          .neuerEintrag = [this] { fokusAufNeuenEintrag(); },
      })
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    tlbTop = new QFrame(this);
    tlbTop->setObjectName(QStringLiteral("tlbTop"));
    tlbTop->setFixedHeight(81);
    tlbTop->setAutoFillBackground(true);
    QPalette pal = tlbTop->palette();
    pal.setColor(QPalette::Window, QVRUtils::DelphiColor(QVRUtils::clQVRBackground));
    tlbTop->setPalette(pal);
    outer->addWidget(tlbTop);
    buildToolBar();

    panMittel = new QFrame(this);
    panMittel->setObjectName(QStringLiteral("panMittel"));
    // narrow margins: a screen of 768 lines holds the tool bar, the list and the edit area
    auto *mittel = new QVBoxLayout(panMittel);
    mittel->setContentsMargins(6, 4, 6, 2);
    mittel->setSpacing(4);
    fraGrid = new TfraGrid(panMittel);
    fraGrid->setObjectName(QStringLiteral("fraGrid"));
    fraGrid->btnSuchen->hide();
    // a section's record list is wider than the window: it scrolls sideways
    fraGrid->dbgDaten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mittel->addWidget(fraGrid);
    outer->addWidget(panMittel, 1);

    buildEditArea();
    outer->addWidget(panBottom);

    stbBottom = new QStatusBar(this);
    stbBottom->setObjectName(QStringLiteral("stbBottom"));
    outer->addWidget(stbBottom);

    qryDaten = std::make_unique<TSQLQuery>(db.isValid() ? db : TfrmCustomGridDialog::mainConnection());
    dspDaten = std::make_unique<TDataSetProvider>(qryDaten.get());
    cdsDaten = new TClientDataSet(this);
    cdsDaten->setObjectName(QStringLiteral("cdsDaten"));
    cdsDaten->setProvider(dspDaten.get());
    dscDaten = new TDataSource(cdsDaten, this);
    dscDaten->setObjectName(QStringLiteral("dscDaten"));
    fraGrid->dbgDaten->setDataSource(dscDaten);
    connect(fraGrid->dbgDaten, &TDBGrid::rowDoubleClicked, this, [this] { fraGriddbgDatenDblClick(); });
    connect(fraGrid->dbgDaten, &TDBGrid::titleClick, this,
            [this](const QString &field) { fraGriddbgDatenTitleClick(field); });

    // Full screen at the top left corner, never below 800 x 600.
    setMinimumSize(kKleinsteGroesse);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(QPoint(0, 0), screen->size().expandedTo(QSize(800, 600))));
    else
        resize(800, 600);
}

bool TfrmCustomMainForm::event(QEvent *event)
{
    const bool handled = TfrmBasicForm::event(event);
    if (event->type() == QEvent::LayoutRequest && layout()) {
        const QSize needed = layout()->totalMinimumSize().expandedTo(kKleinsteGroesse);
        if (needed != minimumSize())
            setMinimumSize(needed);
    }
    return handled;
}

TfrmCustomMainForm::~TfrmCustomMainForm()
{
    delete dscDaten;
    delete cdsDaten;
}

TQVRButton *TfrmCustomMainForm::makeToolButton(const char *name, const QString &caption)
{
    auto *b = new TQVRButton(tlbTop);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    // 75 wide where the bar has room, narrower down to the caption where it has not
    b->setDesignedSize(QSize(75, 65));
    b->setFixedHeight(65);
    return b;
}

void TfrmCustomMainForm::setWerkzeugAktion(TQVRButton *button, std::function<void()> action)
{
    button->show();
    m_werkzeugAktionen.insert(button, std::move(action));
}

TQVRButton *TfrmCustomMainForm::addToolButton(const char *name, const QString &caption)
{
    auto *bar = static_cast<QHBoxLayout *>(tlbTop->layout());
    TQVRButton *b = makeToolButton(name, caption);
    bar->insertWidget(bar->indexOf(btnHilfe) - 1, b);   // in front of the stretch
    return b;
}

void TfrmCustomMainForm::buildToolBar()
{
    auto *bar = new QHBoxLayout(tlbTop);
    // narrow gaps: a section's buttons share the 800 pixels of the smallest window
    bar->setContentsMargins(4, 8, 4, 8);
    bar->setSpacing(2);
    auto makeButton = [this, bar](const char *name, const QString &caption) {
        TQVRButton *b = makeToolButton(name, caption);
        bar->addWidget(b);
        return b;
    };
    btnBuchung = makeButton("btnBuchung", QStringLiteral("&Buch-\rhaltung"));
    btnAbrechnung = makeButton("btnAbrechnung", QStringLiteral("Betriebs-\r&wirtschaft"));
    btnInventar = makeButton("btnInventar", QStringLiteral("&Inventar\rverwalten"));
    btnSpend = makeButton("btnSpend", QStringLiteral("Spenden-\r&quittung"));
    btnStammdaten = makeButton("btnStammdaten", QStringLiteral("Sta&mm-\rdaten"));
    btnAuswertung = makeButton("btnAuswertung", QStringLiteral("&Auswert-\rungen"));
    btnSicherung = makeButton("btnSicherung", QStringLiteral("&Daten-\rsicherung"));
    btnFunction1 = makeButton("btnFunction1", QString());
    btnFunction2 = makeButton("btnFunction2", QString());
    btnFunction3 = makeButton("btnFunction3", QString());
    bar->addStretch(1);
    btnHilfe = makeButton("btnHilfe", QStringLiteral("Programm\r&Hilfe"));
    btnEnden = makeButton("btnEnden", QStringLiteral("zurück zum\rHauptm&enü"));
    btnFunction1->hide();
    btnFunction2->hide();
    btnFunction3->hide();

    const std::pair<TQVRButton *, int> codes[] = {
        {btnFunction1, ncAbrechnung}, {btnFunction2, ncAbrechnung}, {btnFunction3, ncAbrechnung},
        {btnAbrechnung, ncAbrechnung}, {btnBuchung, ncBuchung}, {btnInventar, ncInventar},
        {btnSpend, ncSpende}, {btnStammdaten, ncStammdaten}, {btnEnden, ncHauptmenue}};
    for (const auto &[button, code] : codes) {
        const int result = code;
        connectClick(button, [this, button, result] {
            // a section may give a function button work of its own
            if (const auto eigene = m_werkzeugAktionen.constFind(button); eigene != m_werkzeugAktionen.constEnd())
                eigene.value()();
            else
                done(result);
        });
    }
    btnAuswertung->setEnabled(bool(auswertungEntry()));
    connectClick(btnAuswertung, [] {
        if (auswertungEntry())
            auswertungEntry()();
    });
    // the backup dialog over the section window, which stays open
    connectClick(btnSicherung, [] { TfrmDatenSichern::DoIt(); });
    connectClick(btnHilfe, [] { QVRUtils::OpenForUser(QVRInstallpfad + QStringLiteral("Hilfe/Qvr_Hilfe.htm")); });
}

void TfrmCustomMainForm::buildEditArea()
{
    panBottom = new QFrame(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    panBottom->setAutoFillBackground(true);
    auto *area = new QVBoxLayout(panBottom);
    area->setContentsMargins(6, 2, 6, 2);
    area->setSpacing(2);
    panBottomLayout = new QVBoxLayout;
    area->addLayout(panBottomLayout);

    panButton = new QFrame(panBottom);
    panButton->setObjectName(QStringLiteral("panButton"));
    auto *buttons = new QHBoxLayout(panButton);
    buttons->setContentsMargins(6, 4, 6, 4);
    auto makeButton = [this, buttons](const char *name, const QString &caption) {
        auto *b = new TQVRButton(panButton);
        b->setObjectName(QLatin1String(name));
        b->setCaption(caption);
        b->setDesignedSize(QSize(110, 23));
        buttons->addWidget(b);
        return b;
    };
    btnNeu = makeButton("btnNeu", QStringLiteral("&Neu"));
    btnAendern = makeButton("btnAendern", QStringLiteral("&Ändern"));
    btnSpeichern = makeButton("btnSpeichern", QStringLiteral("&Speichern"));
    btnVerwerfen = makeButton("btnVerwerfen", QStringLiteral("&Verwerfen"));
    btnLoeschen = makeButton("btnLoeschen", QStringLiteral("&Löschen"));
    buttons->addStretch(1);
    btnOK = makeButton("btnOK", QStringLiteral("&OK"));
    btnAbbrechen = makeButton("btnAbbrechen", QStringLiteral("&Abbrechen"));
    area->addWidget(panButton);

    connectClick(btnNeu, [this] { btnNeuClick(); });
    connectClick(btnAendern, [this] { actAendern(); });
    connectClick(btnSpeichern, [this] { actSpeichern(); });
    connectDiscard(btnVerwerfen, [this] { actVerwerfen(); });
    connectClick(btnLoeschen, [this] { btnLoeschenClick(); });
    connectClick(btnOK, [this] { btnOKClick(); });
    connect(btnAbbrechen, &TQVRButton::clicked, this, [this] { btnAbbrechenClick(); });

    btnVerwerfen->setEnabled(false);
    btnSpeichern->setEnabled(false);
}

void TfrmCustomMainForm::Aktualisieren()
{
    if (QVRVerein)
        setWindowTitle(QStringLiteral("QVR Vereins-Dorvo ") + QString::number(QVRVerein->RegisterJahr)
                       + QStringLiteral(" - ") + QVRVerein->Name + QStringLiteral(" - ") + formCaption);
}

void TfrmCustomMainForm::EnableEdit()
{
    tlbTop->setEnabled(false);
    editing = true;
    btnNeu->setCaption(QStringLiteral("Speichern && &Neu"));
    btnAendern->setEnabled(false);
    btnLoeschen->setEnabled(false);
    btnVerwerfen->setEnabled(true);
    btnSpeichern->setEnabled(true);
    TfrmBasicForm::enableEdit(panBottom);
}

void TfrmCustomMainForm::DisableEdit()
{
    tlbTop->setEnabled(true);
    editing = false;
    btnNeu->setCaption(QStringLiteral("&Neu"));
    btnAendern->setEnabled(true);
    btnLoeschen->setEnabled(true);
    btnVerwerfen->setEnabled(false);
    btnSpeichern->setEnabled(false);
    TfrmBasicForm::disableEdit(panBottom);
}

void TfrmCustomMainForm::fokusAufNeuenEintrag() { fokusAufErsten({btnNeu, btnAendern, fraGrid->dbgDaten}); }

void TfrmCustomMainForm::actNeu() { m_protokoll.neu(); }

void TfrmCustomMainForm::actAendern() { m_protokoll.aendern(); }

bool TfrmCustomMainForm::actSpeichern() { return m_protokoll.speichern(); }

bool TfrmCustomMainForm::actSeichernNeu() { return m_protokoll.speichernNeu(); }

void TfrmCustomMainForm::actVerwerfen() { m_protokoll.verwerfen(); }

void TfrmCustomMainForm::actLoeschen()
{
    Aktualisieren();
}

void TfrmCustomMainForm::btnNeuClick() { m_protokoll.neuOderSpeichernNeu(); }

void TfrmCustomMainForm::btnLoeschenClick()
{
    actLoeschen();
}

void TfrmCustomMainForm::btnOKClick()
{
    if (m_protokoll.ok())
        done(1);
}

void TfrmCustomMainForm::btnAbbrechenClick()
{
    if (eingabeVerlassen())
        done(2);
}

void TfrmCustomMainForm::reject()
{
    btnAbbrechenClick();
}

void TfrmCustomMainForm::done(int result)
{
    m_protokoll.schliessen();
    if (cdsDaten->active())
        cdsDaten->close();
    TfrmBasicForm::done(result);
}

void TfrmCustomMainForm::fraGriddbgDatenDblClick()
{
    if (cdsDaten->active() && !cdsDaten->isEmpty() && !editing)
        actAendern();
}

void TfrmCustomMainForm::fraGriddbgDatenTitleClick(const QString &fieldName)
{
    GridDialogs::sortByTitle(cdsDaten, fieldName, fDescending);
}
