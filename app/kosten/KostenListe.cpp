/*
 * Gives a window one list of rows over its own query: the statement goes into the query, the rows
 * come through the provider into cds, and dsc passes them to the controls. Formats are set in the
 * AfterOpen hook before nachOeffnen runs, so a window can still override them there.
 */
#include "app/kosten/KostenListe.h"

#include "app/U_CustomGridDialog.h"
#include "platform/format/QVRFormat.h"
#include "common/QVRUtils.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QLineEdit>

TKostenListe::TKostenListe(const QString &name, QObject *parent)
    : QObject(parent)
{
    m_qry = std::make_unique<TSQLQuery>(TfrmCustomGridDialog::mainConnection());
    m_dsp = std::make_unique<TDataSetProvider>(m_qry.get());
    cds = new TClientDataSet(this);
    cds->setObjectName(name);
    cds->setProvider(m_dsp.get());
    cds->AfterOpen = [this](TClientDataSet &) {
        formate();
        if (nachOeffnen)
            nachOeffnen();
    };
    dsc = new TDataSource(cds, this);
}

// Deleted by hand because QObject would delete its children after the members m_qry and m_dsp are
// already gone.
TKostenListe::~TKostenListe()
{
    // The dataset refers to the provider and the query: it goes first.
    delete dsc;
    delete cds;
}

void TKostenListe::oeffnen(const QStringList &sql)
{
    cds->close();
    m_sql = sql;
    m_qry->setSQL(sql);
    cds->open();
}

// A closed list is opened with the remembered statement. An open one drops edits and logged
// changes before the refresh, then formats itself without relying on AfterOpen.
void TKostenListe::neuOeffnen()
{
    if (!cds->active()) {
        oeffnen(m_sql);
        return;
    }
    if (cds->state() == TDataSetState::Edit || cds->state() == TDataSetState::Insert)
        cds->cancel();
    cds->cancelUpdates();
    cds->refresh();
    formate();
}

bool TKostenListe::leer() const
{
    return !cds->active() || cds->isEmpty();
}

void TKostenListe::formate()
{
    for (TField *f : cds->fields()) {
        switch (f->dataType()) {
        case TFieldType::Date:
        case TFieldType::DateTime:
            f->setDisplayFormat(QStringLiteral("dd.mm.yyyy"));
            break;
        case TFieldType::Float:
        case TFieldType::BCD:
            f->setDisplayFormat(QString::fromLatin1(KostenFormate::betrag));
            break;
        default:
            break;
        }
    }
}

namespace KostenFormate {
void feld(TClientDataSet *cds, const QString &name, const QString &titel, int breite)
{
    if (TField *f = cds->findField(name)) {
        f->setDisplayLabel(titel);
        // The default width of -1 leaves the field's own width.
        if (breite > 0)
            f->setDisplayWidth(breite);
    }
}

QString betragText(double betrag)
{
    return QVRFormat::formatFloat(QString::fromLatin1(KostenFormate::betrag), betrag);
}
} // namespace KostenFormate
