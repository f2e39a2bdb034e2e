#include "app/kontenplan/KontenlisteDialog.h"

#include "app/QVRApplication.h"
#include "app/U_Grid.h"
#include "common/QVRVariable.h"
#include "data/DTO_Verein.h"
#include "data/Kontenrollen.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/SQLQuery.h"
#include "platform/ui/DBControls.h"

#include <QVBoxLayout>

TKontenlisteDialog::TKontenlisteDialog(const QString &pNummerTitel, QWidget *parent)
    : TfrmCustomGridDialog(parent), fNummerTitel(pNummerTitel), fKnoepfe(panRight, panRightLayout)
{
    // all three columns stay in view: the dialog grows to them
    fraGrid->dbgDaten->setShowAllColumns(true);
    cdsDaten->BeforeOpen = [this](TClientDataSet &) { cdsDatenBeforeOpen(); };
    connect(cdsDaten, &TClientDataSet::scrolled, this, [this] { zeileGewechselt(); });
}

int TKontenlisteDialog::vereinID() { return QVRVerein ? QVRVerein->ID : -1; }

TQVRButton *TKontenlisteDialog::addKnopf(const char *name, const QString &caption)
{
    return fKnoepfe.add(name, caption);
}

void TKontenlisteDialog::cdsDatenBeforeOpen()
{
    qryDaten->sql().clear();
    // an opened financial account says so instead of showing an empty status
    qryDaten->add(QStringLiteral(" SELECT KONTO.*, CASE WHEN %1 AND COALESCE(STATUS, '') = '' "
                                 "THEN 'eröffnet' ELSE STATUS END AS STATUS_ANZEIGE FROM KONTO ")
                      .arg(Kontenrollen::sqlIn(Kontenrollen::kFinanzkonten, QStringLiteral("NUMMER"))));
    for (const QString &zeile : kontenBedingung())
        qryDaten->add(zeile);
    qryDaten->add(QStringLiteral(" AND VEREIN_ID = ") + QString::number(vereinID()));
    qryDaten->add(QStringLiteral(" ORDER BY NUMMER "));
}

void TKontenlisteDialog::cdsDatenAfterOpen()
{
    fraGrid->dbgDaten->setColumns({{QStringLiteral("NUMMER"), fNummerTitel, 80},
                                   {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Bezeichnung"), 330},
                                   {QStringLiteral("STATUS_ANZEIGE"), QStringLiteral("Status"), 160}});
    if (fZielNummer != -1)
        cdsDaten->locate(QStringLiteral("NUMMER"), QVariant(fZielNummer));
    zeileGewechselt();
}

int TKontenlisteDialog::nummer() const
{
    return cdsDaten->active() && !cdsDaten->isEmpty() ? cdsDaten->fieldByName(QStringLiteral("NUMMER"))->asInteger()
                                                       : -1;
}

bool TKontenlisteDialog::eroeffnet() const
{
    return cdsDaten->fieldByName(QStringLiteral("STATUS"))->asString().isEmpty();
}

void TKontenlisteDialog::neuLaden(int aNummer)
{
    fZielNummer = aNummer;
    cdsDaten->disableControls();
    cdsDaten->close();
    cdsDaten->open();
    cdsDaten->enableControls();
}

void TKontenlisteDialog::fraGriddbgDatenDblClick()
{
    TQVRApplication::runSafely([this] { btnOKClick(); });
}
