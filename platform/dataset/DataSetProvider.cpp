/*
 * Picks the table that changes are written to: the name set explicitly, else one found in the
 * query text, else empty.
 */
#include "platform/dataset/DataSetProvider.h"

#include "platform/dataset/SQLQuery.h"

#include <QRegularExpression>

QString TDataSetProvider::updateTableName() const
{
    if (!m_tableName.isEmpty())
        return m_tableName;
    if (!m_query)
        return QString();
    // Quoted names keep their case, plain ones are folded to upper case: from "Kunden" gives
    // Kunden, from kunden k gives KUNDEN.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(m_query->sqlText());
    if (!m.hasMatch())
        return QString();
    QString name = m.captured(1);
    if (name.startsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2);
    return name.toUpper();
}
