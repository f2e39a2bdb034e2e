#pragma once

#include "data/DTO_List.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FirebirdBulkStatement.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>


// Column = value conditions of a keyed lookup, compared exactly (whole value,
// case-sensitive for text). Every value is bound as a parameter.
using TKeyValues = QList<QPair<QString, QVariant>>;

// A query, its provider and a client dataset opened over them: one read.
class TDatenKette
{
public:
    explicit TDatenKette(const QSqlDatabase &db);
    TDatenKette(const TDatenKette &) = delete;
    TDatenKette &operator=(const TDatenKette &) = delete;

    // Sets the text lines and the ":NAME" parameters, opens the dataset and
    // returns it on its first row. Database errors raise EDatabaseError.
    TClientDataSet &open(const QStringList &lines, const QVariantMap &params = {});

    TSQLQuery qry;
    TDataSetProvider dsp;
    TClientDataSet cds;
};

// Shared machinery of the data-access objects: one table, keyed reads and
// writes by direct SQL on the current rows, list reads, sums, the club-year
// generators SEQ_<TABLE>_<VEREIN_ID>.
//
// Rows travel as client-dataset rows so that the record converters stay the
// one place that maps columns to data-object fields: a write gets a row with
// every column of the table in edit state, the derived object fills it
// through the converter, and the base writes every column of it with bound
// parameters. Every write the database refuses raises EDatabaseError with a
// German message; a text longer than its column is refused before writing.
class TBasicDBXDAO
{
public:
    TBasicDBXDAO(const QSqlDatabase &db, const QString &tableName);
    virtual ~TBasicDBXDAO();
    TBasicDBXDAO(const TBasicDBXDAO &) = delete;
    TBasicDBXDAO &operator=(const TBasicDBXDAO &) = delete;

    QSqlDatabase database() const { return fDatabase; }
    QString tableName() const { return fTableName; }

    // "SEQ_" + table + "_" + club-year ID.
    static QString generatorName(const QString &tableName, int vereinID);

    // Ready values as insertValueRows takes them, written part after part
    // into the running transaction through one statement prepared once: for
    // a list that arrives in batches. Moving the generators is the caller's.
    // Made by valueRowWriter().
    class ValueRowWriter
    {
    public:
        // Rows converted and checked, ready for write(). Made by convert(),
        // which touches no database and may run on another thread while
        // write() runs.
        class Batch
        {
        private:
            friend class ValueRowWriter;
            std::vector<TFirebirdBulkStatement::Row> fZeilen;
            std::vector<QVariantList> fWerte; // without the client library's path
        };

        ~ValueRowWriter();
        ValueRowWriter(const ValueRowWriter &) = delete;
        ValueRowWriter &operator=(const ValueRowWriter &) = delete;

        // count rows filled by fill, checked as insertValueRows checks them
        // (the first refusal raises EDatabaseError).
        Batch convert(int count, const std::function<void(int index, QVariantList &values)> &fill) const;
        void write(const Batch &batch);
        void write(int count, const std::function<void(int index, QVariantList &values)> &fill)
        {
            write(convert(count, fill));
        }

    private:
        friend class TBasicDBXDAO;
        explicit ValueRowWriter(TBasicDBXDAO &dao);
        void writeBlocks(const std::vector<QVariantList> &rows);
        // One record's values checked into the batch.
        void convertRow(const QVariantList &values, Batch &batch) const;

        TBasicDBXDAO &fDao;
        std::vector<std::pair<const TField *, int>> fColumns;
        std::unique_ptr<TFirebirdBulkStatement> fDirect;   // null: through the SQL driver
    };
protected:
    // The value of a dataset field as it is bound to an SQL parameter.
    static QVariant fieldBindValue(const TField *field);

    // Fills the row in edit state from a data object (through its converter).
    using RowFill = std::function<void(TClientDataSet &row)>;
    using IndexedRowFill = std::function<void(int index, TClientDataSet &row)>;
    // Converts the dataset's current row into a new data object.
    template <typename T>
    using RowRead = std::function<std::shared_ptr<T>(TClientDataSet &rows)>;
    template <typename T>
    using KeyText = std::function<QString(const T &object)>;

    // insert one: a new row filled by fill, written at once.
    void insertRow(const RowFill &fill);

    // insert list: count rows filled in index order and, in the same
    // transaction (all or none), the generator of each club-year in
    // generatorVereinIDs moved to that club-year's highest ID. With
    // generators, an ID the club-year cannot go on from is refused
    // (listenIDPruefen). count 0 does nothing.
    void insertRows(int count, const IndexedRowFill &fill, const QList<int> &generatorVereinIDs);

    // The table's data columns in table order with their types.
    QList<QPair<QString, TFieldType>> columnTypes();
    // insert list from ready values: fill(i, values) appends row i's value
    // for every column of columnTypes(), in the form fieldBindValue gives;
    // texts are checked against their widths; transaction and generators as
    // insertRows. For lists too long to go through dataset rows.
    using ValueFill = std::function<void(int index, QVariantList &values)>;
    void insertValueRows(int count, const ValueFill &fill, const QList<int> &generatorVereinIDs);

    // Call inside a transaction; outside one every statement commits itself.
    std::unique_ptr<ValueRowWriter> valueRowWriter();

    // update: the first row matching key is filled and written; false (and
    // nothing written) when there is none.
    bool updateRow(const TKeyValues &key, const RowFill &fill);

    // update list keyed by VEREIN_ID and ID: keyOf(i) gives (club-year, ID) of
    // object i; rows found are filled and written in one transaction, objects
    // without a row are skipped. count 0 does nothing.
    void updateRows(int count, const std::function<QPair<int, int>(int index)> &keyOf,
                    const IndexedRowFill &fill);

    // delete one (or every row matching key); a missing row is no error.
    int deleteRows(const TKeyValues &key);
    // delete club-year: every row of the table with this VEREIN_ID.
    int deleteVereinRows(int vereinID);

    // next ID: from GEN_ID(SEQ_<TABLE>_<vereinID>, 1), above the rows of the
    // running transaction (GeneratorNachzug::naechsteID); at the end of the
    // range EDatabaseError.
    int nextID(int vereinID);
    // GEN_ID(generator, step); step 0 reads the current value.
    qint64 generatorValue(const QString &generator, qint64 step);
    // Moves the club-year's generator of this table forward to its highest ID
    // in use, once the running transaction is committed (at once outside one).
    void moveGenerator(int vereinID);
    // The same when the highest ID in use is known.
    void moveGeneratorTo(int vereinID, qint64 highest);

    // get one: the first row matching key converted by read, or nullptr.
    template <typename T>
    std::shared_ptr<T> getRow(const TKeyValues &key, const RowRead<T> &read);

    // get list: the rows of the query in its order, each converted by read
    // and added under keyOf(object).
    template <typename T>
    TDTOList<T> getRows(const QStringList &lines, const QVariantMap &params, const RowRead<T> &read,
                        const KeyText<T> &keyOf);

    // sum: the first column of the query's first row, 0 when null or no row.
    double sumValue(const QStringList &lines, const QVariantMap &params = {});

    // Statements without result set; returns rows affected.
    int execSQL(const QStringList &lines, const QVariantMap &params = {});
    // One schema statement (generators, columns) made of program text only.
    void execDDL(const QString &statement);

    // Runs fn inside one transaction of the connection (or inside the one
    // already running): committed when fn returns, rolled back when it
    // throws (TTransaktion::ausfuehren).
    void inTransaction(const std::function<void()> &fn);

    // Opens "SELECT * FROM <table> WHERE <key>" in chain, positioned on the
    // first row whose key values match exactly; false when none does.
    bool findRow(TDatenKette &chain, const TKeyValues &key);

    // Reads the table's column widths again (after a schema change).
    void resetTableInfo();

    // The lowest ID a list brings into the table.
    virtual qint64 niedrigsteListenID() const { return 1; }
    // An ID of a list that brings its own IDs: from niedrigsteListenID() to
    // GeneratorNachzug::kHoechsteID, the range the generators hand out;
    // any other raises EDatabaseError.
    void listenIDPruefen(const QVariant &pID) const;

private:
    struct TableInfo;
    TableInfo &tableInfo();
    // The row's field of every table column with its text width (-1: no text).
    using RowColumns = std::vector<std::pair<const TField *, int>>;
    RowColumns columnsOf(const TClientDataSet &row);
    QVariantList rowValues(const RowColumns &columns) const;
    // The value to bind for column c: text without the characters XML 1.0
    // cannot hold; text too long for its column or a number outside the
    // column's range raises EDatabaseError naming the field.
    QVariant checkedValue(int c, QVariant value, int width) const;
    void moveGenerators(const QList<int> &vereinIDs);
    // systemFehler: the system's error number the engine gave, 0 without one.
    [[noreturn]] void raiseWriteError(const QString &driverText, int systemFehler = 0) const;

    QSqlDatabase fDatabase;
    QString fTableName;
    std::unique_ptr<TableInfo> fTableInfo;
    std::unique_ptr<TDatenKette> fNewRow;      // empty table copy that gives new rows
};

template <typename T>
std::shared_ptr<T> TBasicDBXDAO::getRow(const TKeyValues &key, const RowRead<T> &read)
{
    TDatenKette chain(fDatabase);
    if (!findRow(chain, key))
        return nullptr;
    return read(chain.cds);
}

template <typename T>
TDTOList<T> TBasicDBXDAO::getRows(const QStringList &lines, const QVariantMap &params,
                                  const RowRead<T> &read, const KeyText<T> &keyOf)
{
    TDTOList<T> list;
    TDatenKette chain(fDatabase);
    TClientDataSet &rows = chain.open(lines, params);
    rows.disableControls();
    for (rows.first(); !rows.eof(); rows.next()) {
        std::shared_ptr<T> object = read(rows);
        const QString key = keyOf(*object);
        list.add(key, std::move(object));
    }
    rows.enableControls();
    return list;
}
