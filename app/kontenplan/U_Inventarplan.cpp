#include "app/kontenplan/U_Inventarplan.h"

#include "app/QVRApplication.h"
#include "app/U_Grid.h"
#include "app/kontenplan/KontenSuche.h"
#include "bookkeeping/BO_Inventar.h"
#include "common/QVRVariable.h"
#include "common/ui/QVRUtilsUi.h"
#include "data/DTOA_InventarKonto.h"
#include "data/DTO_InventarKonto.h"
#include "data/DTO_Verein.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/format/QVRFormat.h"
#include "platform/ui/DBControls.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace {

int vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

bool bearbeitet(const TClientDataSet *ds)
{
    return ds->state() == TDataSetState::Edit || ds->state() == TDataSetState::Insert;
}

// Asset accounts of these numbers are written off in equal parts only.
bool nurLinear(int nummer) { return nummer >= 100 && nummer <= 149; }

} // namespace

const QString TfrmInventarplan::kNummerUnmoeglich = QStringLiteral("Die Inventarnummer ist nicht möglich!");
const QString TfrmInventarplan::kProzentUnmoeglich = QStringLiteral("Die Prozentzahl ist nicht möglich!");
const QString TfrmInventarplan::kJahreUnmoeglich = QStringLiteral("Diese Nutzungsdauer ist nicht möglich!");

TfrmInventarplan::TfrmInventarplan(QWidget *parent)
    : TfrmCustomGridEditDialog(parent)
{
    setObjectName(QStringLiteral("frmInventarplan"));
    FormCaption = QStringLiteral("Inventarkontenplan");
    lblTitel->setText(QStringLiteral("Inventarkontenplan"));
    lblInhalt->setText(QStringLiteral("Inventarkonten:\n\nInventarnummern 100 - 5050"));
    fraGrid->grbGrid->setTitle(QStringLiteral("Inventarkontoliste"));
    grbInhalt->setTitle(QStringLiteral("Inventrkonto"));

    auto *felder = new QGridLayout;
    const auto edit = [this](const char *name, const char *feld) {
        auto *e = new TDBEdit(grbInhalt);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dscDaten);
        e->setDataField(QLatin1String(feld));
        return e;
    };
    editNummer = edit("editNummer", "NUMMER");
    editBezeichnung = edit("editBezeichnung", "BEZEICHNUNG");
    editAfa = edit("editAfa", "AFA");
    editJahre = edit("editJahre", "JAHRE");
    lblGruppe = new QLabel(grbInhalt);
    lblGruppe->setObjectName(QStringLiteral("lblGruppe"));
    felder->addWidget(new QLabel(QStringLiteral("Inventar Nr."), grbInhalt), 0, 0);
    felder->addWidget(editNummer, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Gruppe"), grbInhalt), 0, 2);
    felder->addWidget(lblGruppe, 0, 3);
    felder->addWidget(new QLabel(QStringLiteral("Bezeichnung"), grbInhalt), 1, 0);
    felder->addWidget(editBezeichnung, 1, 1, 1, 3);
    felder->addWidget(new QLabel(QStringLiteral("Afa %"), grbInhalt), 2, 0);
    felder->addWidget(editAfa, 2, 1);
    felder->addWidget(new QLabel(QStringLiteral("Jahre"), grbInhalt), 2, 2);
    felder->addWidget(editJahre, 2, 3);
    grbInhaltLayout->addLayout(felder);

    auto *methode = new QHBoxLayout;
    const auto radio = [this, methode](const char *name, const QString &text) {
        auto *r = new QRadioButton(text, grbInhalt);
        r->setObjectName(QLatin1String(name));
        methode->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] {
            TQVRApplication::runSafely([this] { artClick(); });
        });
        return r;
    };
    rbtLinear = radio("rbtLinear", QStringLiteral("linear"));
    rbtDegressiv = radio("rbtDegressiv", QStringLiteral("degressiv"));
    rbtManuell = radio("rbtManuell", QStringLiteral("manuell"));
    methode->addStretch(1);
    grbInhaltLayout->addLayout(methode);

    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { zeileGewechselt(); });
    connect(cdsDaten, &TClientDataSet::reset, this, [this] { zeileGewechselt(); });
    setExitCheck(editNummer, [this] { return editNummerExit(); });
    resize(760, 560);
}

int TfrmInventarplan::DoIt()
{
    int nummer = -1;
    return DoIt(nummer);
}

int TfrmInventarplan::DoIt(int &aInventarNr)
{
    TfrmInventarplan frm(QApplication::activeWindow());
    frm.iInventarNr = aInventarNr;
    const int ergebnis = frm.exec();
    aInventarNr = frm.iInventarNr;
    return ergebnis;
}

void TfrmInventarplan::cdsDatenBeforeOpen()
{
    qryDaten->sql().clear();
    qryDaten->add(QStringLiteral(" SELECT * FROM INVENTAR_KONTO"));
    qryDaten->add(QStringLiteral(" WHERE VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
}

void TfrmInventarplan::cdsDatenAfterOpen()
{
    cdsDaten->fieldByName(QStringLiteral("ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setInKey(true);
    cdsDaten->fieldByName(QStringLiteral("VEREIN_ID"))->setRequired(true);
    cdsDaten->fieldByName(QStringLiteral("INVENTAR_GROUP_ID"))->setRequired(true);
    cdsDaten->fieldByName(QStringLiteral("NUMMER"))->setDisplayLabel(QStringLiteral("Inventar Nr."));
    cdsDaten->fieldByName(QStringLiteral("AFA"))->setDisplayLabel(QStringLiteral("Afa %"));
    cdsDaten->fieldByName(QStringLiteral("AFA"))->setDisplayFormat(QStringLiteral("###,##0.00"));
    cdsDaten->fieldByName(QStringLiteral("JAHRE"))->setDisplayLabel(QStringLiteral("Jahre"));
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), QStringLiteral("Inventar Nr."), 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 300},
                                   {QStringLiteral("AFA"), QStringLiteral("Afa %"), 70},
                                   {QStringLiteral("JAHRE"), QStringLiteral("Jahre"), 60}});
    // keeps all columns in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
    if (fZielNummer == -1)
        cdsDaten->last();
    else
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(fZielNummer));
    zeileGewechselt();
}

void TfrmInventarplan::FormShow()
{
    TfrmCustomGridEditDialog::FormShow();
    fGruppen = KontenSuche::gruppenTitel(QStringLiteral("INVENTAR_GROUP"));
    fZielNummer = iInventarNr;
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->enableControls();
    disableEdit();
}

int TfrmInventarplan::nummer() const
{
    return cdsDaten->active() && !(cdsDaten->isEmpty() && !bearbeitet(cdsDaten))
               ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger()
               : 0;
}

void TfrmInventarplan::zeileGewechselt()
{
    if (!cdsDaten->active())
        return;
    const bool leer = cdsDaten->isEmpty() && !bearbeitet(cdsDaten);
    lblGruppe->setText(leer ? QString()
                            : fGruppen.value(cdsDaten->fieldByName(QStringLiteral("INVENTAR_GROUP_ID"))->asInteger()));
    if (!editing)
        artZeigen();
}

void TfrmInventarplan::artZeigen()
{
    rbtDegressiv->setVisible(!nurLinear(nummer()));
    // The method of the row shown: without it a change would seem to switch it.
    const bool leer = cdsDaten->isEmpty() && !bearbeitet(cdsDaten);
    const int art = leer ? 0 : cdsDaten->fieldByName(QStringLiteral("ART"))->asInteger();
    for (QRadioButton *r : {rbtLinear, rbtDegressiv, rbtManuell})
        r->setAutoExclusive(false);
    rbtLinear->setChecked(art == 1);
    rbtDegressiv->setChecked(art == 2);
    rbtManuell->setChecked(art == 3);
    for (QRadioButton *r : {rbtLinear, rbtDegressiv, rbtManuell})
        r->setAutoExclusive(true);
}

void TfrmInventarplan::nummerSchuetzen()
{
    QVRUtils::SetReadOnlyLook(editNummer, true);
}

void TfrmInventarplan::erzeugen()
{
    iInventarKonto.reset();
    QVRUtils::MarkFieldRed(editNummer, QString());
    cdsDaten->append();
    const auto setze = [this](const char *feld, const QVariant &wert) {
        cdsDaten->fieldByName(QLatin1String(feld))->setAsVariant(wert);
    };
    setze("ID", InventarBO::getInstance()->getNextInventarKontoID(vereinID()));
    setze("NUMMER", 0);
    setze("BEZEICHNUNG", QString());
    setze("AFA", 0);
    setze("JAHRE", 0);
    setze("ART", 1);
    setze("INVENTAR_GROUP_ID", 0);
    setze("VEREIN_ID", vereinID());
    fNummerVorher = 0;
    artZeigen();
    editNummer->setFocus(Qt::OtherFocusReason);
}

void TfrmInventarplan::aenderen()
{
    TfrmCustomGridEditDialog::aenderen();
    iInventarKonto =
        InventarBO::getInstance()->getInventarKonto(vereinID(), cdsDaten->fieldByName(QStringLiteral("ID"))->asInteger());
    fNummerVorher = nummer();
    nummerSchuetzen();
}

void TfrmInventarplan::verwerfen()
{
    TfrmCustomGridEditDialog::verwerfen();
    QVRUtils::MarkFieldRed(editNummer, QString());
}

bool TfrmInventarplan::editNummerExit()
{
    if (!cdsDaten->active() || !bearbeitet(cdsDaten))
        return true;
    QVRUtils::MarkFieldRed(editNummer, QString());
    TField *fNummer = cdsDaten->fieldByName(QStringLiteral("NUMMER"));
    const int n = fNummer->asInteger();
    InventarBO *bo = InventarBO::getInstance();
    if (cdsDaten->state() == TDataSetState::Insert) {
        if (const auto vorhanden = bo->getInventarKontoByInventarNummer(vereinID(), n)) {
            const QString frage = QStringLiteral("Das Konto \"") + QString::number(n)
                                  + QStringLiteral("\" existiert bereits!\rWollen Sie das Konto aendern?");
            if (QVRUtils::ShowMessageDialog(frage, QVRUtils::mtConfirmation, QVRUtils::mbYesNo) == QVRUtils::mrYes) {
                cdsDaten->cancel();
                cdsDaten->cancelUpdates();
                cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(n));
                cdsDaten->edit();
                iInventarKonto = vorhanden;
                nummerSchuetzen();
            } else {
                fNummer->setAsInteger(fNummerVorher);
            }
        }
    }
    cdsDaten->fieldByName(QStringLiteral("INVENTAR_GROUP_ID"))->setAsInteger(InventarBO::getInventarGroupID(nummer()));
    fNummerVorher = nummer();
    zeileGewechselt();
    artZeigen();
    return true;
}

void TfrmInventarplan::artClick()
{
    if (!editing || !cdsDaten->active() || !bearbeitet(cdsDaten))
        return;
    const int art = rbtDegressiv->isChecked() ? 2 : rbtManuell->isChecked() ? 3 : 1;
    cdsDaten->fieldByName(QStringLiteral("ART"))->setAsInteger(art);
}

bool TfrmInventarplan::meldung(QWidget *feld, const QString &text)
{
    QVRUtils::ShowMessageDialog(text, QVRUtils::mtInformation, QVRUtils::mbOK);
    feld->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TfrmInventarplan::requitedField()
{
    if (!TfrmCustomGridEditDialog::requitedField(cdsDaten))
        return false;
    const int n = nummer();
    if (n < 100 || n > 5050)
        return meldung(editNummer, kNummerUnmoeglich);
    // Compared in cents: 100,00 % is a whole write-off in one year.
    const qint64 afa = QVRFormat::cents(cdsDaten->fieldByName(QStringLiteral("AFA"))->asFloat());
    if (afa < 0 || afa > 10000)
        return meldung(editAfa, kProzentUnmoeglich);
    if (cdsDaten->fieldByName(QStringLiteral("JAHRE"))->asInteger() < 0)
        return meldung(editJahre, kJahreUnmoeglich);
    return true;
}

bool TfrmInventarplan::speichern()
{
    cdsDaten->fieldByName(QStringLiteral("INVENTAR_GROUP_ID"))->setAsInteger(InventarBO::getInventarGroupID(nummer()));
    const std::shared_ptr<InventarKontoDTO> konto = InventarKontoDTOA::toInventarKontoDTO(*cdsDaten);
    InventarBO *bo = InventarBO::getInstance();
    if (cdsDaten->state() == TDataSetState::Edit)
        bo->updateInventarKonto(konto);
    else
        bo->insertInventarKonto(konto);
    cdsDaten->cancel();
    cdsDaten->cancelUpdates();
    fZielNummer = konto->InventarNr;
    return true;
}

void TfrmInventarplan::btnOKClick()
{
    if (cdsDaten->active())
        iInventarNr = nummer();
    TfrmCustomGridEditDialog::btnOKClick();
}

void TfrmInventarplan::btnAbbrechenClick()
{
    iInventarNr = -1;
    TfrmCustomGridEditDialog::btnAbbrechenClick();
}

void TfrmInventarplan::fraGridbtnSuchenClick()
{
    if (editing)
        return;
    if (KontenSuche::suchen(cdsDaten, QStringLiteral("Inventarkonto"), KontenSuche::kNichtGefundenEditor)
        == KontenSuche::TErgebnis::Neu)
        actNeu();
}
