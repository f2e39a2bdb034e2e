/*
 * Reads the club-years through a chain of query, provider, client dataset and data source, and
 * shows them in a grid owned by the caller. The constructor only wires the chain and sets the
 * columns; rows appear once oeffnen has run, and it can be called again after each change. The
 * other methods test leer first, so they can be called before that.
 */
#include "app/VereinJahrListe.h"

#include "common/QVRVariable.h"
#include "data/DAOFactory_DBX.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SQLQuery.h"

TVereinJahrListe::TVereinJahrListe(TDBGrid *grid, const QString &jahrTitel, const QString &orderBy,
                                   QObject *parent)
    : QObject(parent), m_orderBy(orderBy)
{
    // Without the factory the query gets a default-constructed connection, which is not a valid
    // database.
    m_qry = std::make_unique<TSQLQuery>(DBXDAOFacotry ? DBXDAOFacotry->sccAktDorvo : QSqlDatabase());
    m_dsp = std::make_unique<TDataSetProvider>(m_qry.get());
    m_cds = new TClientDataSet(this);
    m_cds->setObjectName(QStringLiteral("cdsJahr"));
    m_cds->setProvider(m_dsp.get());
    m_dsc = new TDataSource(m_cds, this);
    grid->setDataSource(m_dsc);
    const QList<TDBGridColumn> spalten = {
        {QStringLiteral("REGISTER_JAHR"), jahrTitel, 90, true},
        {QStringLiteral("BEZEICHNUNG"), QStringLiteral("Vereinsart"), 160, true},
        {QStringLiteral("NAME"), QStringLiteral("Name"), 220, true},
        {QStringLiteral("NUMMER"), QStringLiteral("Nummer"), 120, true},
    };
    grid->setColumns(spalten);
    // Every column in view: the dialogs grow to the grid rather than hide a column.
    grid->setShowAllColumns(true);
}

TVereinJahrListe::~TVereinJahrListe()
{
    // The dataset refers to the provider and the query: it goes first.
    delete m_dsc;
    // Deleted by hand because the base class would delete its children only after the unique_ptr
    // members, and with them query and provider, are gone.
    delete m_cds;
}

void TVereinJahrListe::oeffnen()
{
    // Closed first, so that open runs the query again instead of keeping the rows already loaded.
    // The join leaves out a club-year whose type has no row in VEREIN_TYPE.
    m_cds->close();
    // The type table has an ID of its own: only the club-year's ID is selected.
    m_qry->setSQL(QStringLiteral(" SELECT V.ID, V.REGISTER_JAHR, VT.BEZEICHNUNG, V.NAME, V.NUMMER")
                  + QStringLiteral(" FROM VEREIN V, VEREIN_TYPE VT")
                  + QStringLiteral(" WHERE V.VEREIN_TYPE_ID = VT.ID ") + m_orderBy);
    m_cds->open();
}

bool TVereinJahrListe::leer() const
{
    return !m_cds->active() || m_cds->isEmpty();
}

bool TVereinJahrListe::positionieren(int id)
{
    return !leer() && m_cds->locate(QStringLiteral("ID"), QVariant(id));
}

int TVereinJahrListe::ausgewaehlteID() const
{
    // Callers test for a negative ID, so -1 stands for no selection.
    return leer() ? -1 : m_cds->fieldByName(QStringLiteral("ID"))->asInteger();
}

QString TVereinJahrListe::ausgewaehlt(const QString &feld) const
{
    return leer() ? QString() : m_cds->fieldByName(feld)->asString();
}
