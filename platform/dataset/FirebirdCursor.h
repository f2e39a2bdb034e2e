#pragma once

#include "platform/dataset/FirebirdStatement.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class TFirebirdSnapshot;

// Reads the rows of a SELECT straight from the Firebird client library of a
// QIBASE connection (TFirebirdStatement), with typed values per column and no
// value objects per cell: the path a client dataset takes for large results. It runs in a
// read-only transaction of its own, which writes nothing to the database, so
// it is used only while the connection has no transaction open
// (ConnectionTransaction: its changes would not be seen), and only for
// statements whose columns are all of the plain types (numbers, dates,
// times, texts, Booleans) and whose parameters take the values given. In
// every other case open() returns false without having read anything, and
// the caller reads through the Qt driver.
class TFirebirdCursor
{
public:
    using Kind = TFirebirdStatement::Kind;

    explicit TFirebirdCursor(const QSqlDatabase &db);
    ~TFirebirdCursor();
    TFirebirdCursor(const TFirebirdCursor &) = delete;
    TFirebirdCursor &operator=(const TFirebirdCursor &) = delete;

    // False: this statement or connection is for the general path. Errors of
    // the statement itself raise EDatabaseError. Given a snapshot, the
    // statement runs in it (and keeps it alive while open) instead of in a
    // transaction of its own.
    bool open(const QString &sql, std::shared_ptr<TFirebirdSnapshot> snapshot = {});
    // The same with the values of the statement's '?' parameters, in order.
    bool open(const QString &sql, const QVariantList &values, std::shared_ptr<TFirebirdSnapshot> snapshot = {});
    bool next();                       // false after the last row; raises on errors
    void close();

    int columnCount() const;
    QStringList columnNames() const;
    Kind kind(int column) const;
    // The columns of the open statement as describe() gives them.
    std::optional<QSqlRecord> record() const;

    bool isNull(int column) const;
    qint64 integer(int column) const;             // Integer
    double number(int column) const;              // Integer, Decimal, Float
    double dayNumber(int column) const;           // Date, Timestamp, Time: days since 30.12.1899
    QString text(int column) const;               // Text
    // The value as the Qt driver gives it (for fields of another type).
    QVariant variant(int column) const;

    // The result columns of a statement (positional placeholders) as the Qt
    // driver's record() describes them: names, value types, required status,
    // table, text length in bytes and decimal places as precision. Read from
    // one prepare in a read-only transaction of its own, where the driver's
    // record() runs a system-table query per column. (Only the length of a
    // scaled number differs: its storage size, not the declared precision.)
    // Empty for other drivers, statements that fail to prepare here, and
    // columns of other types (blobs, arrays): then ask the driver.
    static std::optional<QSqlRecord> describe(const QSqlDatabase &db, const QString &sql);

private:
    bool beginTransaction(std::shared_ptr<TFirebirdSnapshot> snapshot);
    bool prepare(const QString &sql);
    bool execute(const QVariantList &values);

    struct Private;
    std::unique_ptr<Private> d;
};

// A read-only snapshot transaction on the attachment of a QIBASE connection:
// every cursor opened in it sees the rows as they stood when it began, also
// after other transactions committed changes. Begun only while the connection
// has no transaction open (ConnectionTransaction: its changes would not be
// seen).
class TFirebirdSnapshot
{
public:
    // nullptr when the connection is not for the client library's path.
    static std::shared_ptr<TFirebirdSnapshot> begin(const QSqlDatabase &db);
    ~TFirebirdSnapshot();
    TFirebirdSnapshot(const TFirebirdSnapshot &) = delete;
    TFirebirdSnapshot &operator=(const TFirebirdSnapshot &) = delete;

private:
    friend class TFirebirdCursor;
    TFirebirdSnapshot();
    struct Private;
    std::unique_ptr<Private> d;
};
