#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class TSQLQuery;
class TClientDataSet;

// Links a query to a client dataset: the dataset opens by running the query
// and writes its change log back to one table.
//
// Table: tableName(), or when empty the first name after FROM in the query.
// Rows are found by the dataset's fields marked inKey (TField::setInKey), or
// by the provider's keyFields ("ID;VEREIN_ID") when set; without any key the
// WHERE clause compares every original non-blob value (null as IS NULL).
// Calculated and lookup fields, and fields not in the table, are never
// written; columns read from a join with a "_1" suffix are skipped as well.
class TDataSetProvider
{
public:
    explicit TDataSetProvider(TSQLQuery *query = nullptr) : m_query(query) {}

    void setDataSet(TSQLQuery *query) { m_query = query; }
    TSQLQuery *dataSet() const { return m_query; }

    void setTableName(const QString &name) { m_tableName = name; }
    QString tableName() const { return m_tableName; }
    // The table written to: tableName() or the first table of the query.
    QString updateTableName() const;

    void setKeyFields(const QString &fields) { m_keyFields = fields; }
    QString keyFields() const { return m_keyFields; }

    // Identifiers in generated statements in double quotes.
    void setQuoteIdentifiers(bool on) { m_quoteIdentifiers = on; }
    bool quoteIdentifiers() const { return m_quoteIdentifiers; }
    // After an insert or update, re-read the row from the table by its key.
    void setRefreshChangedRows(bool on) { m_refreshChangedRows = on; }
    bool refreshChangedRows() const { return m_refreshChangedRows; }

private:
    TSQLQuery *m_query;
    QString m_tableName;
    QString m_keyFields;
    bool m_quoteIdentifiers = false;
    bool m_refreshChangedRows = false;
};
