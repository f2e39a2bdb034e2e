#pragma once

#include "platform/dataset/FirebirdParameter.h"

#include <QByteArray>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <ibase.h>

#include <memory>
#include <optional>
#include <vector>

// A read-only snapshot transaction on an attachment of the client library:
// every statement in it sees the database as it stood at the begin. It writes
// nothing, so it is rolled back when it goes. A snapshot rather than a
// read-committed one: the engine marks a read-only read-committed
// transaction committed on the inventory page as it begins, a page the next
// commit of the program then waits to write; a read-only snapshot leaves the
// page alone.
class TFirebirdReadTransaction
{
public:
    // Not begun (handle() 0) when the engine refuses.
    explicit TFirebirdReadTransaction(isc_db_handle attachment);
    ~TFirebirdReadTransaction();
    TFirebirdReadTransaction(const TFirebirdReadTransaction &) = delete;
    TFirebirdReadTransaction &operator=(const TFirebirdReadTransaction &) = delete;

    explicit operator bool() const { return fHandle != 0; }
    isc_tr_handle &handle() { return fHandle; }

private:
    isc_tr_handle fHandle = 0;
};

// One statement of the client library on an attachment: prepared in a
// transaction, its result columns described into buffers that each fetch
// fills, its '?' parameters described for rows of values (TFirebirdParameter),
// executed in a transaction the caller holds. Every failure of the engine
// raises EDatabaseError with its message.
class TFirebirdStatement
{
public:
    // The kinds of result column read here; Other for blobs, arrays and the rest.
    enum class Kind { Integer, Decimal, Float, Date, Timestamp, Time, Text, Bytes, Boolean, Null, Other };

    TFirebirdStatement(isc_db_handle attachment, isc_tr_handle &transaction, const QByteArray &sql);
    ~TFirebirdStatement();
    TFirebirdStatement(const TFirebirdStatement &) = delete;
    TFirebirdStatement &operator=(const TFirebirdStatement &) = delete;

    // True for a SELECT (asked of the engine once).
    bool isSelect();

    int columnCount() const;
    Kind kind(int column) const;
    // True when no column is of the kind Other.
    bool plainColumns() const;
    QStringList columnNames() const;
    // The columns as the Qt driver's record() describes them: names, value
    // types, required status, table, length in bytes and decimal places as
    // precision; nullopt when a column is of a type the driver describes
    // otherwise.
    std::optional<QSqlRecord> record() const;

    // The parameters (described once); nullptr when one is of a type not
    // written here.
    const TFirebirdParameter *parameters();
    // A row holding values for the parameters in order; nullopt when their
    // types, their number or a value does not fit.
    std::optional<TFirebirdParameter::Row> row(const QVariantList &values);

    // Runs the statement in transaction with the values of row (none: the
    // statement has no parameters); a SELECT is fetched next.
    void execute(isc_tr_handle &transaction, const TFirebirdParameter::Row *row = nullptr);
    // The next row into the buffers; false after the last one.
    bool fetch();
    // Runs a SELECT of at most one row with the values of row, its row
    // straight into the buffers (no fetch, nothing left open); false when it
    // gave none.
    bool executeSingleRow(isc_tr_handle &transaction, const TFirebirdParameter::Row *row = nullptr);

    bool isNull(int column) const;
    qint64 integer(int column) const;             // Integer, unscaled
    double number(int column) const;              // Integer, Decimal, Float
    double dayNumber(int column) const;           // Date, Timestamp, Time: days since 30.12.1899
    QString text(int column) const;               // Text
    // The value as the Qt driver gives it; an invalid QVariant for NULL and Other.
    QVariant variant(int column) const;

private:
    [[noreturn]] void raise() const;
    XSQLDA *input(const TFirebirdParameter::Row *row);
    void allocateColumns(int count);
    void describeColumns();
    const XSQLVAR &var(int column) const { return fColumns->sqlvar[column]; }
    const char *data(int column) const { return fBuffers[size_t(column)].data(); }

    isc_db_handle fAttachment;
    isc_stmt_handle fHandle = 0;
    mutable ISC_STATUS fStatus[ISC_STATUS_LENGTH] = {};
    std::vector<char> fColumnStorage;
    XSQLDA *fColumns = nullptr;
    std::vector<std::vector<char>> fBuffers;
    std::vector<short> fIndicators;
    std::vector<Kind> fKinds;
    std::vector<double> fScales;       // a scaled integer column's 10^scale
    std::optional<bool> fSelect;
    bool fParametersDescribed = false;
    std::unique_ptr<TFirebirdParameter> fParameters;
};
