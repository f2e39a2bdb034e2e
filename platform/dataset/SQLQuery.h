#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// A named parameter of a TSQLQuery (":NAME" in the SQL text).
class TParam
{
public:
    explicit TParam(const QString &name = QString()) : m_name(name) {}
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    void setAsString(const QString &value) { m_value = value; }
    void setAsInteger(int value) { m_value = value; }
    void setAsFloat(double value) { m_value = value; }
    void setAsDate(const QDate &value) { m_value = value; }
    void setAsDateTime(const QDateTime &value) { m_value = value; }
    void clear() { m_value = QVariant(); }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

private:
    QString m_name;
    QVariant m_value;
};

// An SQL statement on a connection. The text is kept as lines ("fragments")
// and joined with line breaks. Values go in as parameters: ":NAME" in the
// text (outside quoted literals) is bound by name, the same name may appear
// several times. Errors raise EDatabaseError with the driver's message.
class TSQLQuery
{
public:
    explicit TSQLQuery(const QSqlDatabase &db = QSqlDatabase());
    ~TSQLQuery();
    TSQLQuery(const TSQLQuery &) = delete;
    TSQLQuery &operator=(const TSQLQuery &) = delete;

    void setDatabase(const QSqlDatabase &db);
    QSqlDatabase database() const { return m_db; }

    // The text lines; sql().append(" FROM BUCHUNG ") / sql().clear().
    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSQL(const QString &text);
    void setSQL(const QStringList &lines) { m_sql = lines; }
    void add(const QString &line) { m_sql.append(line); }
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    // Parameter names in order of first appearance in the current text.
    QStringList paramNames() const;
    // The parameter of that name (case-insensitive), created when missing.
    TParam &paramByName(const QString &name);
    void setParam(const QString &name, const QVariant &value) { paramByName(name).setValue(value); }
    void clearParams() { m_params.clear(); }
    bool hasParams() const { return !m_params.empty(); }

    // The text as it runs, and the values of its '?' placeholders in order:
    // with parameters set, each ":NAME" replaced (a name without a value
    // raises EDatabaseError); without, the text as written and no values.
    QString boundText(QVariantList &values) const;

    // Runs a SELECT; afterwards cursor() is positioned before the first row.
    void open();
    void close();
    bool isActive() const;
    QSqlQuery &cursor() { return m_query; }
    // Raises EDatabaseError when cursor().next() returned false on an error
    // of the engine (an overflow, a division by zero in a row) rather than
    // after the last row (the driver tells it only by lastError()); the
    // query is closed then.
    void checkFetched();
    // The columns of the open result, as cursor().record() gives them but
    // without its per-column catalogue queries where the driver allows.
    QSqlRecord columns() const;

    // Runs a SELECT for the first column of its first row: nullopt without a
    // row, a null QVariant for NULL. Outside the connection's transaction it
    // reads in a read-only transaction of its own (TFirebirdCursor), which
    // writes nothing to the database; inside it, and for statements of other
    // kinds, through the driver.
    std::optional<QVariant> firstValue();
    // The same for the first column of every row (at most pRows of them
    // when given).
    QVariantList firstColumn(int pRows = -1);

    // Runs a statement without result set; returns the rows affected.
    int execSQL();

    // Runs a statement given with its values in order of the ":NAME"
    // placeholders of text (used by the provider).
    static int execStatement(const QSqlDatabase &db, const QString &text,
                             const std::vector<std::pair<QString, QVariant>> &values);

private:
    void prepareAndBind(QSqlQuery &query);

    QSqlDatabase m_db;
    QStringList m_sql;
    std::vector<TParam> m_params;
    QSqlQuery m_query;
};

namespace SQLText {
// The text with ":NAME" placeholders replaced by '?' (quoted literals, quoted
// identifiers and comments are left alone) and the names in order.
QString toPositional(const QString &text, QStringList *names);
} // namespace SQLText
