#include "platform/dataset/SQLQuery.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/FirebirdCursor.h"

#include <QSqlError>

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

QString errorText(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (!e.driverText().isEmpty() && !text.contains(e.driverText()))
        text = e.driverText() + QStringLiteral(": ") + text;
    return text;
}

} // namespace

QString SQLText::toPositional(const QString &text, QStringList *names)
{
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // quoted literal or identifier; a doubled quote stays inside
            int j = i + 1;
            while (j < n) {
                if (text.at(j) == c) {
                    if (j + 1 < n && text.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += text.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
            int j = int(text.indexOf(QLatin1Char('\n'), i));
            if (j < 0)
                j = n;
            out += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
            int j = int(text.indexOf(QStringLiteral("*/"), i + 2));
            j = j < 0 ? n : j + 2;
            out += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(text.at(i + 1))) {
            int j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            if (names)
                names->append(text.mid(i + 1, j - i - 1));
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

TSQLQuery::TSQLQuery(const QSqlDatabase &db) : m_db(db) {}

TSQLQuery::~TSQLQuery() = default;

void TSQLQuery::setDatabase(const QSqlDatabase &db)
{
    close();
    m_db = db;
}

void TSQLQuery::setSQL(const QString &text)
{
    m_sql = text.split(QLatin1Char('\n'));
}

QStringList TSQLQuery::paramNames() const
{
    QStringList names;
    SQLText::toPositional(sqlText(), &names);
    QStringList unique;
    for (const QString &name : names) {
        bool seen = false;
        for (const QString &u : unique)
            seen = seen || u.compare(name, Qt::CaseInsensitive) == 0;
        if (!seen)
            unique.append(name);
    }
    return unique;
}

TParam &TSQLQuery::paramByName(const QString &name)
{
    for (TParam &p : m_params)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    m_params.emplace_back(name);
    return m_params.back();
}

QString TSQLQuery::boundText(QVariantList &values) const
{
    values.clear();
    const QString text = sqlText();
    if (m_params.empty())
        return text;   // no parameters set: the text runs as written (procedure bodies may use ':')
    QStringList names;
    const QString positional = SQLText::toPositional(text, &names);
    for (const QString &name : names) {
        const TParam *found = nullptr;
        for (const TParam &p : m_params)
            if (p.name().compare(name, Qt::CaseInsensitive) == 0)
                found = &p;
        if (!found)
            throw EDatabaseError(QStringLiteral("Parameter '%1' hat keinen Wert").arg(name));
        values.append(found->value());
    }
    return positional;
}

void TSQLQuery::prepareAndBind(QSqlQuery &query)
{
    query.setForwardOnly(true);
    QVariantList values;
    const QString text = boundText(values);
    if (m_params.empty()) {
        if (!query.exec(text))
            throw EDatabaseError(errorText(query));
        return;
    }
    if (!query.prepare(text))
        throw EDatabaseError(errorText(query));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError(errorText(query));
}

void TSQLQuery::open()
{
    close();
    if (!m_db.isOpen())
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    m_query = QSqlQuery(m_db);
    prepareAndBind(m_query);
}

void TSQLQuery::close()
{
    if (m_query.isActive())
        m_query.finish();
    m_query = QSqlQuery();
}

QSqlRecord TSQLQuery::columns() const
{
    QString text = m_query.executedQuery();
    if (text.isEmpty())
        text = m_query.lastQuery();
    if (std::optional<QSqlRecord> described = TFirebirdCursor::describe(m_db, text))
        return *described;
    return m_query.record();
}

void TSQLQuery::checkFetched()
{
    if (!m_query.lastError().isValid())
        return;
    const QString text = errorText(m_query);
    close();
    throw EDatabaseError(text);
}

bool TSQLQuery::isActive() const
{
    return m_query.isActive();
}

std::optional<QVariant> TSQLQuery::firstValue()
{
    const QVariantList values = firstColumn(1);
    return values.isEmpty() ? std::nullopt : std::optional<QVariant>(values.first());
}

QVariantList TSQLQuery::firstColumn(int pRows)
{
    close();
    if (!m_db.isOpen())
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    QVariantList column;
    QVariantList values;
    const QString text = boundText(values);
    try {
        TFirebirdCursor direct(m_db);
        if (direct.open(text, values)) {
            while (column.size() != pRows && direct.next())
                column.append(direct.variant(0));
            return column;
        }
    } catch (const EDatabaseError &) {
        // the driver reports the fault as it always has
        column.clear();
    }
    open();
    while (column.size() != pRows && m_query.next())
        column.append(m_query.value(0));
    if (column.size() != pRows)
        checkFetched();
    close();
    return column;
}

int TSQLQuery::execSQL()
{
    close();
    if (!m_db.isOpen())
        throw EDatabaseError(QStringLiteral("Keine Verbindung zur Datenbank"));
    QSqlQuery query(m_db);
    prepareAndBind(query);
    const int rows = query.numRowsAffected();
    return rows < 0 ? 0 : rows;
}

int TSQLQuery::execStatement(const QSqlDatabase &db, const QString &text,
                             const std::vector<std::pair<QString, QVariant>> &values)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList names;
    const QString positional = SQLText::toPositional(text, &names);
    if (!query.prepare(positional))
        throw EDatabaseError(errorText(query));
    for (const QString &name : names) {
        bool bound = false;
        for (const auto &v : values) {
            if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
                query.addBindValue(v.second);
                bound = true;
                break;
            }
        }
        if (!bound)
            throw EDatabaseError(QStringLiteral("Parameter '%1' hat keinen Wert").arg(name));
    }
    if (!query.exec())
        throw EDatabaseError(errorText(query));
    return query.numRowsAffected();
}
