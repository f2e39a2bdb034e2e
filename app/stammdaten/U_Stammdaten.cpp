#include "app/stammdaten/U_Stammdaten.h"

#include "app/QVRDateiDialog.h"
#include "app/SectionNavigator.h"
#include "app/U_CustomGridDialog.h"
#include "app/U_Daten.h"
#include "app/U_DatenImportieren.h"
#include "app/U_DatenSichern.h"
#include "app/U_DatenUebernehmen.h"
#include "app/U_Datenzuruecksichern.h"
#include "app/U_Vereinsverwalten.h"
#include "app/inventar/U_Inventar.h"
#include "app/kontenplan/U_Kontenplan.h"
#include "app/kontenplan/U_Kontenverwalten.h"
#include "app/kontenplan/U_Inventarplan.h"
#include "app/kontenplan/U_Kostenstellen.h"
#include "bookkeeping/BO_Verein.h"
#include "common/ui/PinFeld.h"
#include "common/ui/QVRButton.h"
#include "common/QVRUtils.h"
#include "common/ui/QVRUtilsUi.h"
#include "common/QVRVariable.h"
#include "data/DTOA_Adresse.h"
#include "data/DTOA_Stammdaten.h"
#include "data/DTOA_Vorsitzende.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/system/ZertifikatDatei.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/GanzAuswahl.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SQLQuery.h"
#include "tax/BO_Elster.h"
#include "app/steuer/ElsterStammdatenFelder.h"
#include "tax/ElsterZeichen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kZertifikatFehlt = QStringLiteral(
    "Authentifizierungsdatei für Elster kann nicht gefunden werden.\r"
    "Bitte suchen Sie Ihre Elster - Zertifizierungsdatei und laden Sie diese Datei in Elster Zertifikat hoch.\r"
    "Danach muss die Änderung unter - \"Speichern\" - gespeichert werden.");

const QString kWarnungIdeeller = QStringLiteral(
    "Achtung: Mit dieser Änderung wird zukünftig im ideellen Vereinsbereich\rIdeeller der Vorsteuerabzug und die "
    "Umsatzsteuerzahllast geändert.\rMüssen schon gebuchte Buchungen wieder geändert werden,\rsind diese Buchungen "
    "\"einzeln\" auf dem jeweiligen Finanzkonto\rzu ändern.\r\rDie an die Finanzverwaltung abgegebenen "
    "Umsatzsteuervoranmeldungen\rund abgegebene Auswertungen sind zu berichtigen.\rSchon erstellte Abrufe sind durch "
    "neue Auswertungen zu ersetzen.\r\r-------------------------------------------------------------------------------"
    "\r\rSie haben Umsatzsteuerpflicht im ideellen Vereinsbereich ausgewählt.\rDamit die Umsatzsteuer aus den "
    "Buchungen im ideellen Bereich richtig\rberechnet und in der Umsatzsteuervoranmeldung richtig eingetragen wird, "
    "\rmüssen von Ihnen im Kontenplan die richtigen Umsatzsteuer- und Vorsteuerkonten\rhinterlegt werden.\r\rBitte "
    "ändern Sie im Kontenplan zwischen den Konten 200 und 259 folgende\rUmsatzsteuer- und Vorsteuerkonten.\r\rBei "
    "Buchungen mit Umsatzsteuerzahllast auf den Konten zwischen 200 und 259\rmuss das UStKonto 925 herausgenommen und "
    "ein Umsatzsteuerkonto 910 oder 911\rusw. (siehe Kontenplan ab Konten 900) eingetragen werden.\r\rBei Buchungen "
    "mit Vorsteuerabzug auf den Konten zwischen 200 und 259\rmuss das VStKonto 939 herausgenommen und ein "
    "Vorsteuerkonto ab 930 usw.\r(siehe Kontenplan ab Konten 930) eingetragen werden.\r\rDiese Umsatzsteuer- und "
    "Vorsteuerkonten können auch direkt beim Buchen, bei\rjeder Buchung geändert werden.\r\rBitte überprüfen Sie "
    "jede Buchung und alle Einträge auf deren Richtigkeit.");

QString warnungBereich(const QString &bereich)
{
    return QStringLiteral("Achtung: Mit dieser Änderung werden zukünftig ") + bereich
           + QStringLiteral(" der Vorsteuerabzug und die Umsatzsteuerzahllast geändert.\rMüssen schon gebuchte "
                            "Buchungen wieder geändert werden,\rsind diese Buchungen \"einzeln\" auf dem jeweiligen "
                            "Finanzkonto,\rzu ändern.\r\rDie an die Finanzverwaltung abgegebenen "
                            "Umsatzsteuervoranmeldungen\rund abgegebene Auswertungen sind zu berichtigen.\rSchon "
                            "erstellte Abrufe sind durch neue Auswertungen zu ersetzen.");
}

const QString kWarnungPauschal = QStringLiteral(
    "Achtung: Mit dieser Änderung werden \"zukünftig\" Buchungen nach den Regeln \rder Umsatzsteuerpauschalierung "
    "der §§ 23 und 23a UStG vorgeschlagen. \rBitte alle Buchungen überprüfen.\rMüssen schon gebuchte Buchungen wieder "
    "geändert werden,\rsind diese Buchungen \"einzeln\" auf dem jeweiligen Finanzkonto\rzu ändern.\r\rDie an die "
    "Finanzverwaltung abgegebenen Umsatzsteuervoranmeldungen\rund abgegebene Auswertungen sind zu berichtigen.\r"
    "Schon erstellte Abrufe sind durch neue Auswertungen zu ersetzen.");

// The widgets of one row in a holder that keeps its height whichever of them
// shows, so that Ändern and Speichern, which swap them, move nothing below;
// with platzBehalten a hidden one keeps its room too.
QWidget *halter(std::initializer_list<QWidget *> teile, bool platzBehalten)
{
    auto *h = new QWidget;
    auto *reihe = new QHBoxLayout(h);
    reihe->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : teile) {
        if (platzBehalten) {
            QSizePolicy platz = w->sizePolicy();
            platz.setRetainSizeWhenHidden(true);
            w->setSizePolicy(platz);
        }
        reihe->addWidget(w);
    }
    if (platzBehalten)
        reihe->addStretch(1);
    return h;
}

} // namespace

// One lookup list: query, provider, dataset and source of a table of choices.
struct TfrmStammdaten::TLookup
{
    TLookup(const QSqlDatabase &db, const QString &sql, QObject *owner)
        : qry(std::make_unique<TSQLQuery>(db)), dsp(std::make_unique<TDataSetProvider>(qry.get()))
    {
        qry->setSQL(sql);
        cds = new TClientDataSet(owner);
        cds->setProvider(dsp.get());
        dsc = new TDataSource(cds, owner);
    }
    std::unique_ptr<TSQLQuery> qry;
    std::unique_ptr<TDataSetProvider> dsp;
    TClientDataSet *cds = nullptr;
    TDataSource *dsc = nullptr;
};

TfrmStammdaten::TfrmStammdaten(QWidget *parent, const QSqlDatabase &db)
    : TfrmCustomMainForm(parent, db)
{
    FormID = 13;
    formCaption = QStringLiteral("Stammdaten verwalten");
    const QSqlDatabase verbindung = db.isValid() ? db : TfrmCustomGridDialog::mainConnection();
    qryVorsitzende = std::make_unique<TSQLQuery>(verbindung);
    dspVorsitzende = std::make_unique<TDataSetProvider>(qryVorsitzende.get());
    cdsVorsitzende = new TClientDataSet(this);
    cdsVorsitzende->setObjectName(QStringLiteral("cdsVorsitzende"));
    cdsVorsitzende->setProvider(dspVorsitzende.get());
    dscVorsitzende = new TDataSource(cdsVorsitzende, this);
    for (const char *tabelle : {"RECHTSFORMS", "EINKUNFTSARTS", "BETRIEBSINHABERS"})
        fLookups.push_back(std::make_unique<TLookup>(verbindung, QStringLiteral("SELECT * FROM ") + QLatin1String(tabelle), this));
    aufbauen();
    DisableEdit();
}

TfrmStammdaten::~TfrmStammdaten()
{
    delete dscVorsitzende;
    delete cdsVorsitzende;
}

void TfrmStammdaten::kontenplaeneVerwalten()
{
    int plan = 0;
    if (TfrmKontenverwalten::DoIt(plan) != 1)
        return;
    switch (plan) {
    case TfrmKontenverwalten::kKontenplan:
        TfrmKontenplan::DoIt();
        break;
    case TfrmKontenverwalten::kInventarkontenplan:
        TfrmInventarplan::DoIt();
        break;
    case TfrmKontenverwalten::kKostenstellenplan:
        TfrmKostenstellen::DoIt();
        break;
    default:
        break;
    }
}

int TfrmStammdaten::DoIt(int &pKommvon)
{
    TfrmStammdaten frm;
    frm.kommvon = pKommvon;
    frm.Aktualisieren();
    const int result = frm.exec();
    pKommvon = ncStammdaten;
    return result;
}

QString TfrmStammdaten::logoDatei()
{
    return VereinBO::getDatenOrdner() + QString::number(QVRVerein ? QVRVerein->ID : -1)
           + QStringLiteral(".jpg");
}

QString TfrmStammdaten::zeile(const QString &feld) const
{
    return cdsDaten->active() ? cdsDaten->fieldByName(feld)->asString() : QString();
}

QFormLayout *TfrmStammdaten::gruppe(QWidget *page, const QString &caption)
{
    auto *box = new QGroupBox(caption, page);
    page->layout()->addWidget(box);
    return new QFormLayout(box);
}

TDBEdit *TfrmStammdaten::dbEdit(QFormLayout *form, const QString &label, TDataSource *source, const QString &field)
{
    auto *e = new TDBEdit(form->parentWidget());
    e->setObjectName(QStringLiteral("dbe") + field + (source == dscVorsitzende ? QStringLiteral("_V") : QString()));
    e->setDataSource(source);
    e->setDataField(field);
    form->addRow(label, e);
    return e;
}

QGroupBox *TfrmStammdaten::bereichGruppe(const QString &caption, const QString &feld, const QString &warnung)
{
    auto *box = new QGroupBox(caption);
    box->setProperty("feld", feld);
    box->setProperty("warnung", warnung);
    auto *lay = new QVBoxLayout(box);
    auto *gruppe = new QButtonGroup(box);
    gruppe->setObjectName(QStringLiteral("grp"));
    const QStringList texte{QStringLiteral("umsatzsteuerfrei"), QStringLiteral("umsafzsteuerpflichtig")};
    for (int i = 0; i < texte.size(); ++i) {
        auto *r = new QRadioButton(texte[i], box);
        gruppe->addButton(r, i);
        lay->addWidget(r);
    }
    connect(gruppe, &QButtonGroup::idClicked, this, [this, box](int id) { bereichGewaehlt(box, id); });
    return box;
}

void TfrmStammdaten::aufbauen()
{
    panMittel->hide();
    sbxSeite = new QScrollArea(panBottom);
    sbxSeite->setObjectName(QStringLiteral("sbxSeite"));
    sbxSeite->setWidgetResizable(true);
    auto *page = new QWidget;
    page->setLayout(new QVBoxLayout);
    sbxSeite->setWidget(page);
    panBottomLayout->addWidget(sbxSeite, 1);
    btnNeu->hide();
    btnLoeschen->hide();
    btnStammdaten->hide();

    // Finanzamt
    QFormLayout *fa = gruppe(page, QStringLiteral("Finanzamt"));
    cmbBundesLand = new QComboBox;
    cmbBundesLand->setObjectName(QStringLiteral("cmbBundesLand"));
    fa->addRow(QStringLiteral("Bundesland:"), cmbBundesLand);
    cmbFinanzamt = new QComboBox;
    cmbFinanzamt->setObjectName(QStringLiteral("cmbFinanzamt"));
    fa->addRow(QStringLiteral("Finanzamt:"), cmbFinanzamt);
    dbEdit(fa, QStringLiteral("Bezeichnung:"), dscDaten, QStringLiteral("BEZEICHNUNG"));
    dbEdit(fa, QStringLiteral("Straße:"), dscDaten, QStringLiteral("STRASSE"));
    dbEdit(fa, QStringLiteral("Hausnummer:"), dscDaten, QStringLiteral("HAUSENUMMER"));
    dbEdit(fa, QStringLiteral("Zusatz:"), dscDaten, QStringLiteral("HAUSENUMMER_ZUSATZ"));
    dbEdit(fa, QStringLiteral("PLZ: D-"), dscDaten, QStringLiteral("PLZ"));
    dbEdit(fa, QStringLiteral("Ort:"), dscDaten, QStringLiteral("ORT"));
    connect(cmbBundesLand, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbBundesLandChange(); });
    connect(cmbFinanzamt, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbFinanzamtChange(); });

    // Vorsitzende
    QFormLayout *vs = gruppe(page, QStringLiteral("Anschrift der/des 1. Vorsitzenden"));
    cmbSchlecht = new QComboBox;
    cmbSchlecht->setObjectName(QStringLiteral("cmbSchlecht"));
    cmbSchlecht->addItems({QStringLiteral("Vorsitzende"), QStringLiteral("Vorsitzender"), QStringLiteral("Geschäftsführerin"),
                           QStringLiteral("Geschäftsführer"), QStringLiteral("Frau"), QStringLiteral("Herr")});
    vs->addRow(QStringLiteral("Anrede:"), cmbSchlecht);
    connect(cmbSchlecht, qOverload<int>(&QComboBox::activated), this, [this] { cmbSchlechtChange(); });
    for (const auto &[label, feld] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Name:", "NAME"}, {"Vorname:", "VORNAME"}, {"Straße:", "STRASSE"}, {"Hausnummer:", "HAUSENUMMER"},
             {"Zusatz:", "HAUSENUMMER_ZUSATZ"}, {"PLZ: D-", "PLZ"}, {"Ort:", "ORT"}, {"Telefon Vorwahl:", "TELEFON_VORWAHL"},
             {"/ Telefon:", "TELEFON_NUMMER"}, {"Fax Vorwahl:", "FAX_VORWAHL"}, {"/ Fax:", "FAX_NUMMER"}, {"E-Mail:", "EMAIL"}})
        dbEdit(vs, QString::fromUtf8(label), dscVorsitzende, QLatin1String(feld));

    // Zuwendungsbestätigungen
    QFormLayout *zw = gruppe(page, QStringLiteral("Angaben für Zuwendungsbescheinigungen"));
    dbeFreistellungAm = new TDBEdit(zw->parentWidget());
    dbeFreistellungAm->setObjectName(QStringLiteral("dbeFREISTELLUNG_ERSTELLT_AM"));
    dbeFreistellungAm->setDataSource(dscDaten);
    dbeFreistellungAm->setDataField(QStringLiteral("FREISTELLUNG_ERSTELLT_AM"));
    medFreistellungAm = new QLineEdit;
    medFreistellungAm->setObjectName(QStringLiteral("medFreistellungAm"));
    medFreistellungAm->setInputMask(QStringLiteral("09.09.9999;_"));
    new TGanzAuswahl(medFreistellungAm);
    zw->addRow(QStringLiteral("Datum vom"), halter({dbeFreistellungAm, medFreistellungAm}, false));
    dbEdit(zw, QStringLiteral("für den letzten Veranlagungszeitraum"), dscDaten, QStringLiteral("GUELTIGT_FOR"));
    dbEdit(zw, QStringLiteral("Vereinszweck"), dscDaten, QStringLiteral("VEREINSZWECK"));

    // Verein
    QFormLayout *ve = gruppe(page, QStringLiteral("Verein"));
    lblVereinName = new QLabel;
    lblVereinType = new QLabel;
    lblVereinNummer = new QLabel;
    lblJahr = new QLabel;
    ve->addRow(QStringLiteral("Verein:"), lblVereinName);
    ve->addRow(QStringLiteral("Vereinsart:"), lblVereinType);
    ve->addRow(QStringLiteral("Vereinsnummer:"), lblVereinNummer);
    ve->addRow(QStringLiteral("Kalenderjahr:"), lblJahr);
    imgLogo = new QLabel;
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(160, 100);
    imgLogo->setScaledContents(true);
    btnLogoLaden = new TQVRButton;
    btnLogoLaden->setObjectName(QStringLiteral("btnLogoLaden"));
    btnLogoLaden->setCaption(QStringLiteral("&Laden"));
    btnLogoLoeschen = new TQVRButton;
    btnLogoLoeschen->setObjectName(QStringLiteral("btnLogoLoeschen"));
    btnLogoLoeschen->setCaption(QStringLiteral("&Löschen"));
    ve->addRow(QStringLiteral("Logo:"), imgLogo);
    ve->addRow(halter({btnLogoLaden}, true), halter({btnLogoLoeschen}, true));
    connectClick(btnLogoLaden, [this] {
        const QString pfad = QVRDateiDialog::oeffnen(this, QStringLiteral("JPG(*.jpg)|*.jpg"));
        if (!pfad.isEmpty())
            logoGewaehlt(pfad);
    });
    connectClick(btnLogoLoeschen, [this] { btnLogoLoeschenClick(); });
    chkHintergrundBilder = new QCheckBox(QStringLiteral("Hintergrundbilder anzeigen"));
    chkHintergrundBilder->setObjectName(QStringLiteral("chkHintergrundBilder"));
    connect(chkHintergrundBilder, &QCheckBox::clicked, this, [](bool on) { QVRHitergrundBilder = on; });
    ve->addRow(chkHintergrundBilder);
    dbEdit(ve, QStringLiteral("USt ID Nr.:"), dscDaten, QStringLiteral("UST_ID_NR"));
    editSteuerNummer = dbEdit(ve, QStringLiteral("Steuernummer:"), dscDaten, QStringLiteral("STEUERNUMMER"));
    editElsterSteuerNummer = dbEdit(ve, QStringLiteral("Elster-Steuernummer:"), dscDaten, QStringLiteral("ELSTERSTEUERNUMMER"));
    btnSteuerNummer = new TQVRButton;
    btnSteuerNummer->setObjectName(QStringLiteral("btnSteuerNummer"));
    btnSteuerNummer->setCaption(QStringLiteral("Elster-Steuernummer &berechnen"));
    ve->addRow(QString(), halter({btnSteuerNummer}, true));
    connectClick(btnSteuerNummer, [this] { btnSteuerNummerClick(); });
    editZertifikatPfad = dbEdit(ve, QStringLiteral("Zertifikatspfad:"), dscDaten, QStringLiteral("ZERTIFIKAT_PFAD"));
    editZertifikatPfad->hide();
    editZertifikatName = new QLineEdit;
    editZertifikatName->setObjectName(QStringLiteral("editZertifikatName"));
    editZertifikatName->setReadOnly(true);
    btnZertifikat = new TQVRButton;
    btnZertifikat->setObjectName(QStringLiteral("btnZertifikat"));
    btnZertifikat->setCaption(QStringLiteral("&Zertifikat wählen"));
    ve->addRow(QStringLiteral("Elster Zertifikat:"), editZertifikatName);
    ve->addRow(QString(), halter({btnZertifikat}, true));
    connectClick(btnZertifikat, [this] {
        const QString pfad = QVRDateiDialog::oeffnen(this, QStringLiteral("Zertifikat (*.pfx)|*.pfx"));
        if (!pfad.isEmpty())
            zertifikatGewaehlt(pfad);
    });
    // The PIN lives in the club-year's master data in clear only in memory; it is shown masked.
    editZertifikatPin = new QLineEdit;
    editZertifikatPin->setObjectName(QStringLiteral("editZertifikatPin"));
    editZertifikatPin->setEchoMode(QLineEdit::Password);
    ve->addRow(QStringLiteral("Zertifikat Pin:"), editZertifikatPin);
    chkPinSpeichern = new QCheckBox(QStringLiteral("Pin Speichern"));
    chkPinSpeichern->setObjectName(QStringLiteral("chkPinSpeichern"));
    ve->addRow(chkPinSpeichern);
    const char *const lookups[][2] = {{"Rechtsform:", "RECHTSFORM_ID"}, {"Einkunftsart:", "EINKUNFTSART"},
                                      {"Betriebsinhaber:", "BETRIEBSINHABER"}};
    for (int i = 0; i < 3; ++i) {
        auto *c = new TDBLookupComboBox;
        c->setObjectName(QStringLiteral("luc") + QLatin1String(lookups[i][1]));
        c->setDataSource(dscDaten);
        c->setDataField(QLatin1String(lookups[i][1]));
        c->setListSource(fLookups[static_cast<size_t>(i)]->dsc);
        c->setKeyField(QStringLiteral("ID"));
        c->setListField(QStringLiteral("BEZEICHNUNG"));
        ve->addRow(QLatin1String(lookups[i][0]), c);
    }

    // Voreinstellungen
    auto *vb = new QGroupBox(QStringLiteral("Voreinstellungen in der Umsatzsteuer und Vorsteuerberechnung!"), page);
    page->layout()->addWidget(vb);
    auto *vbl = new QVBoxLayout(vb);
    auto *text = new QLabel(QStringLiteral(
        "Die hier eingestellten Berechnungen zur Umsatz- und Vorsteuer gelten ab sofort und werden, sofern diese nicht "
        "mehr geändert werden, ins neue Jahr übernommen. Bitte alle Klicks und alle Buchungen und deren Berechnungen "
        "auf Richtigkeit überprüfen!  Im laufenden Jahr schon gebuchte Umsätze noch einmal überprüfen, wenn nötig, "
        "noch einmal ändern und neu speichern."));
    text->setWordWrap(true);
    vbl->addWidget(text);
    rgIdeeller = bereichGruppe(QStringLiteral("Ideeller"), QStringLiteral("IS_I_ABZUGFAEHIG"), kWarnungIdeeller);
    rgVermoegen = bereichGruppe(QStringLiteral("Vermögensverwaltung"), QStringLiteral("IS_V_ABZUGFAEHIG"),
                                warnungBereich(QStringLiteral("im Bereich Vermögensverwaltung\rVermögensverwaltung")));
    rgZweck = bereichGruppe(QStringLiteral("Zweckbetrieb"), QStringLiteral("IS_Z_ABZUGFAEHIG"),
                            warnungBereich(QStringLiteral("im Zweckbetriebsbereich\rZweckbetrieb")));
    rgIdeeller->setObjectName(QStringLiteral("rgIdeeller"));
    rgVermoegen->setObjectName(QStringLiteral("rgVermoegen"));
    rgZweck->setObjectName(QStringLiteral("rgZweck"));
    rgWirtschaft = new QGroupBox(QStringLiteral("W. Geschäftsbetrieb"));
    auto *w = new QRadioButton(QStringLiteral("umsafzsteuerpflichtig"), rgWirtschaft);
    w->setChecked(true);
    (new QVBoxLayout(rgWirtschaft))->addWidget(w);
    for (QGroupBox *g : {rgIdeeller, rgVermoegen, rgZweck, rgWirtschaft})
        vbl->addWidget(g);
    chkPauschal = new QCheckBox;
    chkPauschal->setObjectName(QStringLiteral("chkPauschal"));
    connect(chkPauschal, &QCheckBox::clicked, this, [this] { chkPauschalClick(); });
    vbl->addWidget(chkPauschal);
    auto *ge = new QFormLayout;
    vbl->addLayout(ge);
    dbeErstelltAm = new TDBEdit(vb);
    dbeErstelltAm->setObjectName(QStringLiteral("dbeERSTELLT_AM"));
    dbeErstelltAm->setDataSource(dscDaten);
    dbeErstelltAm->setDataField(QStringLiteral("ERSTELLT_AM"));
    medErstelltAm = new QLineEdit(vb);
    medErstelltAm->setObjectName(QStringLiteral("medErstelltAm"));
    medErstelltAm->setInputMask(QStringLiteral("09.09.9999;_"));
    new TGanzAuswahl(medErstelltAm);
    ge->addRow(QStringLiteral("Die vorliegende Gewinnermittlung wurde erstellt am:"),
               halter({dbeErstelltAm, medErstelltAm}, false));
    auto *vom = new TDBEdit(vb);
    vom->setDataSource(dscDaten);
    vom->setDataField(QStringLiteral("ERSTELLT_VOM"));
    ge->addRow(QStringLiteral("von:"), vom);
    setExitCheck(medFreistellungAm, [this] { return datumVerlassen(medFreistellungAm, QStringLiteral("FREISTELLUNG_ERSTELLT_AM")); });
    setExitCheck(medErstelltAm, [this] { return datumVerlassen(medErstelltAm, QStringLiteral("ERSTELLT_AM")); });

    // Tool bar: the club-year data menu and the club-year administration.
    btnFunction1->setCaption(QStringLiteral("Daten\rver&walten"));
    btnFunction2->setCaption(QStringLiteral("&Vereinsdaten\rverwalten"));
    btnFunction3->setCaption(QStringLiteral("&Kontenpläne\rverwalten"));
    setWerkzeugAktion(btnFunction3, [] { kontenplaeneVerwalten(); });
    setWerkzeugAktion(btnFunction1, [] {
        switch (TfrmDaten::DoIt()) {
        case ncDatenSichern: TfrmDatenSichern::DoIt(); break;
        case ncDatenZuruecksichern: TfrmDatenzuruecksichern::DoIt(); break;
        case ncDatenUebernehmen: TfrmDatenUebernehmen::DoIt(); break;
        case ncDatenImportieren: TfrmDatenImportieren::DoIt(); break;
        default: break;
        }
    });
    setWerkzeugAktion(btnFunction2, [this] {
        std::shared_ptr<VereinDTO> gewaehlt;
        if (TfrmVereinsverwalten::DoIt(gewaehlt) == 1 && gewaehlt) {
            if (QVRVerein)
                VereinBO::getInstance()->saveToFile(QVRVerein->ID);
            QVRVerein = gewaehlt;
            done(1);
        }
    });
}

void TfrmStammdaten::Aktualisieren()
{
    formCaption = QStringLiteral("Stammdaten verwalten");
    for (const auto &l : fLookups) {
        if (!l->cds->active())
            l->cds->open();
    }
    TfrmCustomMainForm::Aktualisieren();
    const int id = QVRVerein ? QVRVerein->ID : -1;
    qryDaten->setSQL(QStringList{QStringLiteral("SELECT * FROM STAMMDATEN S, VEREIN V, ADRESSE A, FINANZAMT F "),
                                 QStringLiteral("WHERE S.VEREIN_ID=V.ID "), QStringLiteral("AND A.VEREIN_ID=V.ID "),
                                 QStringLiteral("AND V.ID = F.VEREIN_ID "), QStringLiteral("AND A.ID = F.ADRESSE_ID "),
                                 QStringLiteral("AND V.ID = ") + QString::number(id)});
    qryVorsitzende->setSQL(QStringList{QStringLiteral(" SELECT * FROM VORSITZENDE V, ADRESSE A "),
                                       QStringLiteral(" WHERE V.VEREIN_ID=A.VEREIN_ID "),
                                       QStringLiteral(" AND V.ADRESSE_ID=A.ID "),
                                       QStringLiteral(" AND V.VEREIN_ID = ") + QString::number(id)});
    for (TClientDataSet *cds : {cdsDaten, cdsVorsitzende}) {
        if (cds->active())
            cds->refresh();
        else
            cds->open();
    }
    fFuellen = true;
    cmbSchlecht->setCurrentIndex(cdsVorsitzende->isEmpty() ? -1
                                                           : cdsVorsitzende->fieldByName(QStringLiteral("GESCHLECHT"))->asInteger());
    bereicheAusZeile();
    pauschalAusZeile();

    const auto &fa = QVRVerein ? QVRVerein->Finanzamt : std::make_shared<FinanzamtDTO>();
    fLandNummer = fa->LandNummer;
    fLandName = fa->LandName;
    fFinanzamtNummer = fa->Nummer;
    cmbBundesLand->clear();
    int land = -1;
    for (const auto &[text, dto] : ElsterBO::getInstance()->getLands()) {
        cmbBundesLand->addItem(text, QStringList{dto->Nummer, dto->Name});
        if (land < 0 && dto->Nummer == fa->LandNummer)
            land = cmbBundesLand->count() - 1;
    }
    fFuellen = false;
    cmbBundesLand->setCurrentIndex(land);
    cmbBundesLandChange();
    fFuellen = true;
    cmbFinanzamt->setCurrentIndex(cmbFinanzamt->findData(fa->Nummer, Qt::UserRole));
    fFinanzamtNummer = fa->Nummer;
    fFuellen = false;

    if (QVRVerein) {
        lblVereinName->setText(QVRVerein->Name);
        lblVereinType->setText(QVRVerein->VereinType->Bezeichnung);
        lblVereinNummer->setText(QVRVerein->Nummer);
        lblJahr->setText(QString::number(QVRVerein->RegisterJahr));
    }
    fLogo = QImage(logoDatei());
    fLogoGeaendert = false;
    logoZeigen();
    chkHintergrundBilder->setChecked(QVRHitergrundBilder);
    zertifikatZeigen(zeile(QStringLiteral("ZERTIFIKAT_PFAD")));
    const bool pinGemerkt = zeile(QStringLiteral("IS_ZERTIFIKAT_PIN_SPEICHERT")) == QStringLiteral("1");
    chkPinSpeichern->setChecked(pinGemerkt);
    PinFeld::zeigen(editZertifikatPin,
                    pinGemerkt && QVRVerein ? QVRVerein->Stammdaten->ElsterZertifikatPasswort : GuardedPin());
}

void TfrmStammdaten::EnableEdit()
{
    TfrmCustomMainForm::EnableEdit();
    TfrmBasicForm::enableEdit(sbxSeite->widget());
    for (QWidget *w : std::initializer_list<QWidget *>{cmbSchlecht, rgIdeeller, rgVermoegen, rgZweck, chkPauschal,
                                                      cmbBundesLand, cmbFinanzamt, chkPinSpeichern})
        w->setEnabled(true);
    for (auto *c : sbxSeite->findChildren<TDBLookupComboBox *>())
        c->setEnabled(true);
    rgWirtschaft->setEnabled(true);
    dbeFreistellungAm->hide();
    dbeErstelltAm->hide();
    medFreistellungAm->show();
    medErstelltAm->show();
    for (TQVRButton *b : {btnLogoLaden, btnLogoLoeschen, btnSteuerNummer, btnZertifikat})
        b->show();
    editZertifikatName->setReadOnly(true);
    editZertifikatPin->setReadOnly(false);
    for (QLabel *l : {lblVereinName, lblVereinType, lblVereinNummer, lblJahr})
        l->setEnabled(true);
}

void TfrmStammdaten::DisableEdit()
{
    TfrmCustomMainForm::DisableEdit();
    if (!sbxSeite)
        return;
    TfrmBasicForm::disableEdit(sbxSeite->widget());
    for (QWidget *w : std::initializer_list<QWidget *>{cmbSchlecht, rgIdeeller, rgVermoegen, rgZweck, chkPauschal,
                                                      cmbBundesLand, cmbFinanzamt, chkPinSpeichern})
        w->setEnabled(false);
    for (auto *c : sbxSeite->findChildren<TDBLookupComboBox *>())
        c->setEnabled(false);
    dbeFreistellungAm->show();
    dbeErstelltAm->show();
    medFreistellungAm->hide();
    medErstelltAm->hide();
    for (TQVRButton *b : {btnLogoLaden, btnLogoLoeschen, btnSteuerNummer, btnZertifikat})
        b->hide();
    editZertifikatPin->setReadOnly(true);
    btnNeu->hide();
    btnLoeschen->hide();
}

void TfrmStammdaten::aenderen()
{
    cdsDaten->edit();
    if (!cdsVorsitzende->isEmpty())
        cdsVorsitzende->edit();
    const auto datum = [this](const QString &feld) {
        TField *f = cdsDaten->fieldByName(feld);
        const QDate d = f->asDate();
        return d.isValid() && f->asDateTime() != 0 ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    };
    medFreistellungAm->setText(datum(QStringLiteral("FREISTELLUNG_ERSTELLT_AM")));
    medErstelltAm->setText(datum(QStringLiteral("ERSTELLT_AM")));
}

void TfrmStammdaten::verwerfen()
{
    for (TClientDataSet *cds : {cdsDaten, cdsVorsitzende}) {
        if (!cds->active())
            continue;
        cds->cancel();
        cds->cancelUpdates();
    }
    if (!cdsDaten->active())
        return;
    // Back to what is stored: lists, logo, certificate and PIN as well.
    Aktualisieren();
}

bool TfrmStammdaten::zeichenPruefen()
{
    using ElsterZeichen::TAngabe;
    using ElsterZeichen::TWer;
    // The chairman's edits and the tax number, which the declarations carry.
    struct TBindung
    {
        const char *edit;
        TWer wer;
        TAngabe angabe;
    };
    static const TBindung bindungen[] = {
        {"dbeNAME_V", TWer::Vorsitzender, TAngabe::Name},
        {"dbeVORNAME_V", TWer::Vorsitzender, TAngabe::Vorname},
        {"dbeSTRASSE_V", TWer::Vorsitzender, TAngabe::Strasse},
        {"dbeHAUSENUMMER_V", TWer::Vorsitzender, TAngabe::Hausnummer},
        {"dbeHAUSENUMMER_ZUSATZ_V", TWer::Vorsitzender, TAngabe::HausnummerZusatz},
        {"dbePLZ_V", TWer::Vorsitzender, TAngabe::PLZ},
        {"dbeORT_V", TWer::Vorsitzender, TAngabe::Ort},
        {"dbeTELEFON_VORWAHL_V", TWer::Vorsitzender, TAngabe::TelefonVorwahl},
        {"dbeTELEFON_NUMMER_V", TWer::Vorsitzender, TAngabe::TelefonNummer},
        {"dbeEMAIL_V", TWer::Vorsitzender, TAngabe::Email},
        {"dbeELSTERSTEUERNUMMER", TWer::Verein, TAngabe::ElsterSteuerNummer},
    };
    // The adviser of the club-year decides who delivers the data.
    return TElsterStammdatenFelder::eingabePruefen([this](TWer wer, TAngabe angabe) -> QLineEdit * {
        for (const TBindung &b : bindungen) {
            if (b.wer == wer && b.angabe == angabe)
                return findChild<TDBEdit *>(QLatin1String(b.edit));
        }
        return nullptr;
    });
}

bool TfrmStammdaten::requitedField()
{
    if (!zeichenPruefen())
        return false;
    const QString pfad = zeile(QStringLiteral("ZERTIFIKAT_PFAD"));
    if (!chkPinSpeichern->isChecked())
        return true;
    if (const QString fehler = ElsterBO::pinFehler(PinFeld::lesen(editZertifikatPin)); !fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        editZertifikatPin->setFocus();
        return false;
    }
    if (pfad.isEmpty())
        return true;
    if (const QString fehler = ZertifikatDatei::pruefe(pfad); !fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        return false;
    }
    ElsterBO *bo = ElsterBO::getInstance();
    ElsterBO::TCertHandle handle = 0;
    int pinNoetig = 0;
    if (bo->GetHandleToCert(pfad, handle, pinNoetig) != 0) {
        QVRUtils::ShowMessageDialog(kZertifikatFehlt, QVRUtils::mtError, QVRUtils::mbOK);
        return false;
    }
    // The PIN typed in this window is the one to prove.
    const bool ok = pinNoetig <= 0 || bo->getPublicKey(handle, PinFeld::lesen(editZertifikatPin)) == 0;
    bo->CloseHandleToCert(handle);
    if (!ok)
        QVRUtils::ShowMessageDialog(QStringLiteral("Zertifikat Pin ist nicht richtig."), QVRUtils::mtError, QVRUtils::mbOK);
    return ok;
}

bool TfrmStammdaten::speichern()
{
    if (!QVRVerein)
        return false;
    for (TClientDataSet *cds : {cdsDaten, cdsVorsitzende}) {
        if (cds->state() != TDataSetState::Browse)
            cds->post();
    }
    auto v = std::make_shared<VereinDTO>(*QVRVerein);
    auto fa = std::make_shared<FinanzamtDTO>();
    fa->ID = cdsDaten->fieldByName(QStringLiteral("ID_3"))->asInteger();
    fa->Nummer = fFinanzamtNummer;
    fa->Bezeichnung = zeile(QStringLiteral("BEZEICHNUNG"));
    fa->LandNummer = fLandNummer;
    fa->LandName = fLandName;
    fa->Adresse = AdresseDTOA::toAdresseDTO(*cdsDaten);
    fa->Adresse->ID = 1;
    v->Finanzamt = fa;
    auto stamm = StammdatenDTOA::toStammdatenDTO(*cdsDaten);
    stamm->IsZertifikatPinSpeihert = chkPinSpeichern->isChecked() ? 1 : 0;
    stamm->ElsterZertifikatPasswort = chkPinSpeichern->isChecked() ? PinFeld::lesen(editZertifikatPin) : GuardedPin();
    v->Stammdaten = stamm;
    v->Adresse = std::make_shared<AdresseDTO>(*QVRVerein->Adresse);
    v->Adresse->ID = 0;
    if (!cdsVorsitzende->isEmpty()) {
        auto vs = VorsitzendeDTOA::toVorsitzendeDTO(*cdsVorsitzende);
        vs->Adresse = AdresseDTOA::toAdresseDTO(*cdsVorsitzende);
        vs->Adresse->ID = cdsVorsitzende->fieldByName(QStringLiteral("ID_1"))->asInteger();
        v->Vorsetzende = vs;
    }
    VereinBO::getInstance()->updateVerein(v);
    // The club-year read anew: what is stored is what is current.
    const auto gelesen = VereinBO::getInstance()->getVerein(v->ID);
    QVRVerein = gelesen ? gelesen : v;

    if (fLogoGeaendert) {
        if (fLogo.isNull())
            QFile::remove(logoDatei());
        else if (!fLogo.save(logoDatei(), "JPG"))
            QVRUtils::ShowMessageDialog(QStringLiteral("Das Logo kann nicht gespeichert werden: ") + logoDatei(),
                                        QVRUtils::mtError, QVRUtils::mbOK);
        fLogoGeaendert = false;
    }
    for (TClientDataSet *cds : {cdsDaten, cdsVorsitzende})
        cds->cancelUpdates();
    Aktualisieren();
    return true;
}

void TfrmStammdaten::bereicheAusZeile()
{
    for (QGroupBox *g : {rgIdeeller, rgVermoegen, rgZweck}) {
        auto *grp = g->findChild<QButtonGroup *>(QStringLiteral("grp"));
        const int wert = zeile(g->property("feld").toString()).toInt();
        if (QAbstractButton *b = grp->button(wert))
            b->setChecked(true);
    }
}

void TfrmStammdaten::bereichGewaehlt(QGroupBox *gruppe, int index)
{
    const QString feld = gruppe->property("feld").toString();
    if (!editing || zeile(feld).toInt() == index)
        return;
    if (QVRUtils::ShowMessageDialog(gruppe->property("warnung").toString(), QVRUtils::mtConfirmation,
                                    QVRUtils::mbOKCancel) == QVRUtils::mrOk)
        cdsDaten->fieldByName(feld)->setAsInteger(index);
    else
        bereicheAusZeile();
}

void TfrmStammdaten::pauschalAusZeile()
{
    const bool an = zeile(QStringLiteral("IS_PAUSCHAL")) == QStringLiteral("1");
    chkPauschal->setChecked(an);
    chkPauschal->setText((an ? QStringLiteral("aktive") : QStringLiteral("inaktive"))
                         + QStringLiteral(" Pauschalierung nach §§ 23 und 23a UStG"));
}

void TfrmStammdaten::chkPauschalClick()
{
    if (!editing)
        return;
    if (QVRUtils::ShowMessageDialog(kWarnungPauschal, QVRUtils::mtConfirmation, QVRUtils::mbOKCancel) != QVRUtils::mrOk) {
        pauschalAusZeile();
        return;
    }
    const bool an = chkPauschal->isChecked();
    cdsDaten->fieldByName(QStringLiteral("IS_PAUSCHAL"))->setAsInteger(an ? 1 : 0);
    chkPauschal->setText((an ? QStringLiteral("Aktive") : QStringLiteral("Inaktive"))
                         + QStringLiteral(" Pauschalierung nach §§ 23 und 23a UStG"));
}

void TfrmStammdaten::cmbBundesLandChange()
{
    if (fFuellen)
        return;
    const QStringList land = cmbBundesLand->currentData().toStringList();
    fFuellen = true;
    cmbFinanzamt->clear();
    fFuellen = false;
    if (land.size() != 2)
        return;
    fLandNummer = land[0];
    fLandName = land[1];
    fFuellen = true;
    for (const auto &[text, dto] : ElsterBO::getInstance()->getFinanzamts(fLandNummer)) {
        cmbFinanzamt->addItem(text, dto->Nummer);
        cmbFinanzamt->setItemData(cmbFinanzamt->count() - 1, dto->Name, Qt::UserRole + 1);
    }
    cmbFinanzamt->setCurrentIndex(-1);
    fFuellen = false;
    if (editing && cdsDaten->state() != TDataSetState::Browse) {
        cdsDaten->fieldByName(QStringLiteral("LAND_NR"))->setAsString(fLandNummer);
        cdsDaten->fieldByName(QStringLiteral("LAND_NAME"))->setAsString(fLandName);
    }
}

void TfrmStammdaten::cmbFinanzamtChange()
{
    if (fFuellen || !editing || cmbFinanzamt->currentIndex() < 0 || cdsDaten->state() == TDataSetState::Browse)
        return;
    fFinanzamtNummer = cmbFinanzamt->currentData().toString();
    // The office's own name, not the list's "number name" text.
    cdsDaten->fieldByName(QStringLiteral("BEZEICHNUNG"))
        ->setAsString(cmbFinanzamt->currentData(Qt::UserRole + 1).toString());
}

void TfrmStammdaten::cmbSchlechtChange()
{
    if (!editing || cdsVorsitzende->isEmpty())
        return;
    cdsVorsitzende->fieldByName(QStringLiteral("GESCHLECHT"))->setAsInteger(cmbSchlecht->currentIndex());
    cdsVorsitzende->fieldByName(QStringLiteral("NAME_VORSATZ"))->setAsString(cmbSchlecht->currentText());
}

bool TfrmStammdaten::datumVerlassen(QLineEdit *edit, const QString &feld)
{
    if (!editing)
        return true;
    const QString text = edit->text();
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    TField *f = cdsDaten->fieldByName(feld);
    if (d.isValid()) {
        f->setAsDate(d);
        QVRUtils::MarkFieldRed(edit, QString());
    } else if (QString(text).remove(u'.').trimmed().isEmpty()) {
        f->clear();
        QVRUtils::MarkFieldRed(edit, QString());
    } else {
        QVRUtils::MarkFieldRed(edit, QStringLiteral("Die Eingabe \"") + edit->text()
                                         + QStringLiteral("\" ist kein gültiges Datum. "));
    }
    const QDate wert = f->asDate();
    edit->setText(wert.isValid() ? wert.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    return true;
}

void TfrmStammdaten::btnSteuerNummerClick()
{
    if (!editing)
        return;
    const QString ergebnis = ElsterBO::getInstance()
                                 ->getElsterNummer(editSteuerNummer->text(), fLandNummer, fFinanzamtNummer)
                                 .trimmed();
    if (ergebnis.isEmpty())
        return;
    TField *f = cdsDaten->fieldByName(QStringLiteral("ELSTERSTEUERNUMMER"));
    if (ergebnis.size() == 13) {
        f->setAsString(ergebnis);
        return;
    }
    f->setAsString(QString());
    QVRUtils::ShowMessageDialog(ergebnis, QVRUtils::mtError, QVRUtils::mbOK);
}

void TfrmStammdaten::zertifikatGewaehlt(const QString &pfad)
{
    if (!editing)
        return;
    if (const QString fehler = ZertifikatDatei::pruefe(pfad); !fehler.isEmpty()) {
        QVRUtils::ShowMessageDialog(fehler, QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    cdsDaten->fieldByName(QStringLiteral("ZERTIFIKAT_PFAD"))->setAsString(pfad);
    zertifikatZeigen(pfad);
}

void TfrmStammdaten::zertifikatZeigen(const QString &pfad)
{
    editZertifikatName->setToolTip(pfad);
    editZertifikatName->setText(pfad.isEmpty() ? QString() : QFileInfo(pfad).fileName());
}

void TfrmStammdaten::logoGewaehlt(const QString &pfad)
{
    const QImage bild(pfad);
    if (bild.isNull()) {
        QVRUtils::ShowMessageDialog(QStringLiteral("Die Datei ") + pfad + QStringLiteral(" ist kein lesbares Bild."),
                                    QVRUtils::mtError, QVRUtils::mbOK);
        return;
    }
    fLogo = bild;
    fLogoGeaendert = true;
    logoZeigen();
}

void TfrmStammdaten::btnLogoLoeschenClick()
{
    // Removed from the data folder only when the master data are saved.
    fLogo = QImage();
    fLogoGeaendert = true;
    logoZeigen();
}

void TfrmStammdaten::logoZeigen()
{
    imgLogo->setPixmap(fLogo.isNull() ? QPixmap() : QPixmap::fromImage(fLogo));
    imgLogo->setVisible(!fLogo.isNull());
}
