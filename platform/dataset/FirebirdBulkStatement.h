#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "platform/dataset/FirebirdParameter.h"

#include <memory>

// A statement without result rows, prepared once through the Firebird client
// library and run inside the transaction the QIBASE connection has open, with
// its values written straight into the parameter buffers: the path for long
// lists of rows, where the SQL layer's binding costs more than the engine.
//
// The driver does not give its transaction handle. The client library numbers
// the transactions it starts in sequence, so the handle is looked for just
// before a transaction started for the purpose, and taken only when the
// engine confirms it: the same attachment and the same transaction number as
// the connection's own statement sees. When that fails, prepare() returns
// nullptr and the caller writes through the driver.
class TFirebirdBulkStatement
{
public:
    ~TFirebirdBulkStatement();
    TFirebirdBulkStatement(const TFirebirdBulkStatement &) = delete;
    TFirebirdBulkStatement &operator=(const TFirebirdBulkStatement &) = delete;

    // The statement with '?' parameters in the connection's running
    // transaction; nullptr when the connection is no QIBASE connection, has
    // no transaction open or a parameter is of a type not written here.
    // Errors of the statement text raise EDatabaseError.
    static std::unique_ptr<TFirebirdBulkStatement> prepare(const QSqlDatabase &db, const QString &sql);

    int parameterCount() const;

    // Parameter i for the next execute(): null, or the value converted to the
    // parameter's type (numbers rounded half up to its scale as the SQL driver rounds,
    // texts in UTF-8, dates as days). A value the parameter cannot hold
    // raises EDatabaseError.
    void setValue(int i, const QVariant &value);
    void setNull(int i);

    // Runs the statement with the values set; raises EDatabaseError with the
    // engine's message when it refuses.
    void execute();

    // The values of one run, filled apart from running them (see
    // TFirebirdParameter::Row).
    using Row = TFirebirdParameter::Row;
    // A row with every parameter null.
    Row newRow() const;
    // As setValue(i, value), into row.
    void setValue(Row &row, int i, const QVariant &value) const;
    void setNull(Row &row, int i) const;
    // Runs the statement with the values of row.
    void execute(const Row &row);

private:
    struct Private;
    explicit TFirebirdBulkStatement(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
