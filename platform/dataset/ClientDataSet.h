#pragma once

// Entry point of the dataset layer: the in-memory client dataset with its
// fields, the query and provider it opens through, and the data source.

#include "platform/dataset/DataSetProvider.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/SQLQuery.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TFirebirdCursor;
class TFirebirdSnapshot;

// Numeric values match the edit state codes used by the windows (1, 2, 3).
enum class TDataSetState { Inactive = 0, Browse = 1, Edit = 2, Insert = 3, CalcFields = 5, Filter = 6 };

enum class TUpdateStatus { Unmodified, Modified, Inserted, Deleted };

// Options of locate / lookup (combine with |).
constexpr int loCaseInsensitive = 1;
constexpr int loPartialKey = 2;          // text fields: the value is a prefix

// Options of addIndex.
constexpr int ixDescending = 1;
constexpr int ixCaseInsensitive = 2;

using TBookmark = qint64;                // 0 = no record

// Thrown by a Before... event to stop the operation quietly.
class EAbort : public EDatabaseError
{
public:
    EAbort() : EDatabaseError(QString()) {}
};

// An in-memory dataset: rows with typed fields, a cursor, editing with a
// change log, local indexes, filters, calculated and lookup fields.
//
// Opening runs the provider's query (after BeforeOpen, which may set its
// text) and fetches every row. Without persistent fields (addField before
// open) one field is made per column; repeated column names of a join get
// the suffixes "_1", "_2", ... With persistent fields only those columns are
// read, and a declared data field missing from the result raises an error.
// createDataSet() opens an empty dataset of the declared fields without any
// provider.
//
// Editing: edit()/append()/insert() fill an edit buffer, post() stores it in
// the row and logs the change, cancel() drops it. Moving the cursor while
// editing posts a modified record and cancels an unmodified one.
// applyUpdates(maxErrors) writes the log to the provider's table inside one
// transaction and returns the number of rejected rows; when that number is
// above maxErrors (maxErrors -1 = no limit) everything is rolled back and the
// log stays as it was, otherwise the written rows leave the log and the
// rejected ones stay in it. A statement that changes no row counts as rejected.
//
// Rows are stored compactly: every data and calculated field has a typed
// slot (numbers, dates and Booleans in eight bytes, texts as strings) and a
// null bit; the values as read are kept apart only for rows changed since.
//
// Fields marked fetchOnDemand (TField) are not read with the rows when the
// rows come straight from the database client library: open() reads the
// other columns of every row, and the marked ones follow in one snapshot of
// the database, so they are what they were when the rows were read — a
// row's at once when one of them is first asked for (or the row is edited or
// deleted), all rows' in steps while the event loop is idle, and all at once
// when a sort, filter, search or many single rows need them. Key fields (the
// provider's or those inKey, integers), index and lookup key fields are
// always read with the rows, and so are blob and memo fields; without
// integer key fields nothing is deferred.
//
// Read from the end (setReadFromEnd, before open): the rows come straight
// from the database client library in one snapshot, in the reverse of the
// index's order. open() reads the last rows of the index at once, so they
// can be shown, and the others follow in steps while the event loop is idle;
// each step puts its rows in front of those read (rowsAboutToBePrepended,
// rowsPrepended). The rows for views are those read so far; everything else
// answers for all rows: whatever needs rows not yet read (recordCount, recNo,
// first, prior at the first row, bof, locate, lookup, a new index or filter,
// editing, mergeRows, refresh, applyUpdates) reads them all first. Only for
// an index of number and date fields and no filter; otherwise every row is
// read at once.
class TClientDataSet : public QObject
{
    Q_OBJECT
public:
    explicit TClientDataSet(QObject *parent = nullptr);
    ~TClientDataSet() override;

    // --- provider and lifecycle -------------------------------------------
    void setProvider(TDataSetProvider *provider) { m_provider = provider; }
    TDataSetProvider *provider() const { return m_provider; }

    void open();
    void close();
    bool active() const { return m_state != TDataSetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    // Re-runs the query and keeps the cursor on the same record (by key
    // fields, else by position). A pending edit is posted first; raises
    // when the change log is not empty.
    void refresh();
    void createDataSet();
    void emptyDataSet();          // removes all rows, change log included
    // Takes the rows of query (columns named as the data fields) as stored
    // rows: a row with the key of a stored row (provider's keyFields, else
    // the fields marked inKey) replaces its values, any other is added. The
    // cursor goes to the last row taken. Only in browse state. Returns the
    // number of rows read.
    int mergeRows(TSQLQuery &query);
    // firstRows > 0: read from the end (see above), that many rows at once.
    void setReadFromEnd(int firstRows) { m_firstRows = firstRows; }
    bool allRowsRead() const { return !m_behind; }
    // A view has shown the rows read so far: the read of the rows behind
    // begins (without a view to say so, shortly after the event loop's next
    // turn), and once they are shown, the background read of their later
    // fields.
    void rowsShown();
    // The rows behind are being read (on a thread of their own) and follow
    // once the read is done.
    bool readingBehind() const;
    // Runs on the reading thread before it reads the rows behind (a test
    // holds the read back with it).
    void setBeforeReadBehind(std::function<void()> hook) { m_beforeReadBehind = std::move(hook); }
    // Rows whose fields fetched on demand are still to be read.
    qsizetype rowsToComplete() const;
    void readAllRows();

    // --- fields -------------------------------------------------------------
    TField *addField(const QString &name, TFieldType type, int size = 0, bool required = false);
    TField *addCalcField(const QString &name, TFieldType type, int size = 0);
    TField *addLookupField(const QString &name, TFieldType type, int size,
                           TClientDataSet *lookupDataSet, const QString &keyFields,
                           const QString &lookupKeyFields, const QString &lookupResultField);
    void clearFields();           // only while closed
    int fieldCount() const { return int(m_fields.size()); }
    TField *field(int index) const { return m_fields.at(size_t(index)).get(); }
    QList<TField *> fields() const;
    TField *findField(const QString &name) const;       // case-insensitive, nullptr if none
    TField *fieldByName(const QString &name) const;     // raises when missing
    QStringList fieldNames() const;

    // --- state and cursor ---------------------------------------------------
    TDataSetState state() const { return m_state; }
    bool modified() const { return m_modified; }
    bool bof();
    bool eof() const { return m_eof; }
    bool isEmpty();
    int recordCount();      // rows visible through filter, incl. a pending insert
    int recNo();                  // 1-based, 0 when empty or inactive
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    TBookmark bookmark() const;
    bool bookmarkValid(TBookmark bookmark) const;
    void gotoBookmark(TBookmark bookmark);              // raises when not found

    // --- editing --------------------------------------------------------------
    void edit();
    void append();
    void insert();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();       // posts a modified record, cancels an unmodified one

    // --- change log -------------------------------------------------------
    int changeCount() const;
    TUpdateStatus updateStatus() const;                 // of the current record
    int applyUpdates(int maxErrors);
    QString lastApplyError() const { return m_lastApplyError; }
    QStringList applyErrors() const { return m_applyErrors; }
    void cancelUpdates();          // back to the rows as read or last applied
    void mergeChangeLog();         // keep the data, forget the log
    void revertRecord();           // undo the logged change of the current record

    // --- searching ------------------------------------------------------------
    // fields "A;B", one value per field; exact and case-sensitive unless the
    // options say otherwise. Searches in index order; moves the cursor when found.
    bool locate(const QString &fields, const QVariantList &values, int options = 0);
    bool locate(const QString &field, const QVariant &value, int options = 0);
    // The resultFields ("X" or "X;Y" -> list) of the first matching row; the
    // cursor does not move. Invalid QVariant when nothing matches.
    QVariant lookup(const QString &keyFields, const QVariantList &values,
                    const QString &resultFields);

    // --- indexes --------------------------------------------------------------
    void setIndexFieldNames(const QString &fields);     // "A;B" ascending
    QString indexFieldNames() const { return m_indexFieldNames; }
    void addIndex(const QString &name, const QString &fields, int options = 0,
                  const QString &descFields = QString());
    void deleteIndex(const QString &name);
    QStringList indexNames() const;
    void setIndexName(const QString &name);             // "" = natural order
    QString indexName() const { return m_indexName; }

    // --- filter ---------------------------------------------------------------
    // Expression: comparisons FIELD op value (op = < > <= >= <>; value a number,
    // 'text', NULL or another field), joined by AND / OR / NOT and parentheses.
    void setFilter(const QString &expression);          // raises on a syntax error
    QString filter() const { return m_filterText; }
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }
    // OnFilterRecord is called with the row to test as the current record.
    std::function<bool(TClientDataSet &)> OnFilterRecord;
    void refilter();              // after OnFilterRecord's conditions changed

    // --- controls ---------------------------------------------------------------
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // --- rows for views (0-based row in the visible order of the rows read) ----
    int viewRowCount() const;
    int currentRow() const { return m_cur; }
    void setCurrentRow(int row);        // moves the cursor there, as setRecNo does
    QVariant valueAt(int row, int fieldIndex) const;
    QString displayTextAt(int row, int fieldIndex) const;
    TBookmark bookmarkAt(int row) const;
    int rowOfBookmark(TBookmark bookmark) const;        // -1 when not visible

    // --- events -------------------------------------------------------------------
    using TDataSetNotify = std::function<void(TClientDataSet &)>;
    TDataSetNotify BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotify BeforeScroll, AfterScroll;
    TDataSetNotify BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotify BeforeEdit, AfterEdit;
    TDataSetNotify BeforePost, AfterPost;
    TDataSetNotify BeforeCancel, AfterCancel;
    TDataSetNotify BeforeDelete, AfterDelete;
    TDataSetNotify BeforeRefresh, AfterRefresh;
    TDataSetNotify OnCalcFields;

signals:
    void reset();                    // rows, order or fields changed as a whole
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowsAboutToBePrepended(int count);  // rows read from the end come in front
    void rowsPrepended(int count);
    void scrolled();                 // the cursor moved to another record
    void stateChanged();
    void fieldChanged(TField *field);
    void updateRecord();             // before post: controls write pending text

private:
    friend class TField;
    struct RowValues;
    struct Record;
    struct Layout;
    struct Index;
    struct FilterNode;
    struct DirectColumn;
    struct OnDemand;
    struct Behind;

    // field access for TField
    QVariant fieldValue(const TField *field) const;
    void setFieldValue(TField *field, const QVariant &value);
    QVariant rawValue(const Record &rec, int fieldIndex) const;

    // typed row storage: one slot per data or calculated field
    void buildLayout(const std::vector<bool> &later = {});   // later: per field, kept in the second part
    RowValues newValues(bool withLater = true) const;
    QVariant cellValue(const RowValues &values, int fieldIndex) const;
    void setCell(RowValues &values, int fieldIndex, const QVariant &value) const;
    int compareCells(const Record &a, const Record &b, int fieldIndex, bool caseInsensitive) const;
    static const RowValues &originalOf(const Record &rec);
    QVariant lookupValue(const TField *field, const Record &rec) const;
    const Record *activeRecord() const;

    void checkActive() const;
    void checkEditing(const TField *field) const;
    void openCore(bool keepFields);
    void fetchRows();
    bool fetchRowsDirect(TSQLQuery &query);
    bool readAllDirect(TSQLQuery &query, bool pFieldsFromColumns, std::vector<std::unique_ptr<Record>> &out);
    void fieldsFromColumns(const QSqlRecord &rec, bool pUtf8Bytes);
    bool fetchRowsLeavingOnDemand(TSQLQuery &query);
    bool appendDirectRows(TFirebirdCursor &cursor, const std::vector<DirectColumn> &columns, OnDemand *pOnDemand,
                          std::vector<std::unique_ptr<Record>> &out, int maxRows = -1);
    // rows read from the end
    QString orderFromEnd() const;
    void keepBehind(std::unique_ptr<TFirebirdCursor> cursor, const std::vector<DirectColumn> &columns,
                    const QSqlDatabase &db, std::shared_ptr<TFirebirdSnapshot> snapshot, const QString &unordered);
    std::vector<int> integerKeyFields() const;
    static bool keyMissing(const RowValues &values, const std::vector<int> &keyFields);
    void readBehind();
    void prepareBehindRead();
    void openBehindRead(Behind &behind) const;
    bool readBehindUnordered(Behind &behind) const;
    // Threads: prepareBehindRead, startBehindRead, startBehindThread,
    // behindEnded and takeBehind run on the dataset's thread; openBehindRead,
    // readBehindUnordered, readBehindRows and sortBehindRows on the reading
    // thread too, touching only the Behind and what stays unchanged while it
    // reads (the fields' names and types, the layout).
    bool readBehindRows(Behind &behind) const;
    void sortBehindRows(Behind &behind) const;
    void behindStep();
    void startBehindRead();
    bool startBehindThread();
    void behindReadDone(quint64 generation);
    void behindEnded();
    void registerOnDemand(Record &rec, OnDemand &onDemand) const;
    void takeBehind(std::vector<std::unique_ptr<Record>> rows);
    void pendingInViewOrder();
    std::vector<DirectColumn> directColumns(const TFirebirdCursor &cursor, const std::vector<int> &fields) const;
    void readDirect(const TFirebirdCursor &cursor, const std::vector<DirectColumn> &columns,
                    RowValues &values) const;
    // fields fetched on demand
    void ensureComplete(const Record &rec) const;
    void completeAll();
    void completeRow(Record &rec);
    void readOnDemandRows(int maxRows);
    void onDemandStep();
    // the first step of a background read (see ClientDataSetDirect.cpp)
    static void firstStepAfterTheLoop(QTimer &timer, bool &firstStep);
    static bool firstStepDelayed(QTimer &timer, bool &firstStep);
    void takeOnDemand(Record &rec);
    void endOnDemandWhenDone();
    bool onDemandIn(const std::vector<int> &fieldIndexes) const;
    static QStringList columnNames(const QSqlRecord &record);
    static QStringList columnNames(const QStringList &raw);
    void readRows(TSQLQuery &query, const std::vector<int> &columnOfField,
                  std::vector<std::unique_ptr<Record>> &out);
    void calcRecord(Record &rec);
    void calcAll();
    void resolveSortKeys();
    void rebuildView(const Record *keep);
    void reorder();
    void placeRecord(Record *rec, int hintRow);
    bool passesFilter(Record &rec);
    bool rowLess(const Record *a, const Record *b) const;
    void moveTo(int row);
    void startInsert(bool appendAtEnd);
    void abandonInsert();
    void notifyReset();
    void notifyScroll();
    void setState(TDataSetState state);
    void fire(const TDataSetNotify &event);
    void clearRows();
    bool matches(const Record &rec, const std::vector<int> &fieldIdx,
                 const QVariantList &values, int options) const;
    std::vector<int> fieldIndexes(const QString &names) const;
    std::vector<int> keyFieldIndexes() const;
    bool evalFilter(const FilterNode &node, const Record &rec) const;
    qint64 revision() const { return m_revision; }

    TDataSetProvider *m_provider = nullptr;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::unique_ptr<Layout> m_layout;                 // storage of the current fields
    QHash<QString, int> m_fieldIndex;                  // upper-case name -> index
    bool m_persistentFields = false;
    std::vector<std::unique_ptr<Record>> m_records;    // every stored row, in natural order
    std::vector<std::unique_ptr<Record>> m_deleted;    // deleted rows still to apply
    std::vector<Record *> m_view;                      // visible rows in index order
    std::unique_ptr<Record> m_buffer;                  // edit buffer (edit and insert)
    Record *m_editTarget = nullptr;                    // row being edited
    Record *m_calcRecord = nullptr;                    // row of OnCalcFields / OnFilterRecord
    Record *m_insertBefore = nullptr;                  // natural position of a pending insert
    int m_cursorBeforeInsert = -1;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    TDataSetState m_state = TDataSetState::Inactive;
    TDataSetState m_savedState = TDataSetState::Inactive;
    TBookmark m_nextId = 1;
    qint64 m_revision = 0;

    QString m_indexFieldNames;
    QString m_indexName;
    std::vector<std::unique_ptr<Index>> m_indexes;
    std::vector<std::pair<int, bool>> m_sortKeys;      // field index, descending
    std::vector<bool> m_sortCaseInsensitive;

    QString m_filterText;
    std::unique_ptr<FilterNode> m_filterTree;
    bool m_filtered = false;

    int m_disableCount = 0;
    bool m_pendingReset = false;

    QString m_lastApplyError;
    QStringList m_applyErrors;

    struct LookupCache;
    mutable QHash<const TField *, std::shared_ptr<LookupCache>> m_lookupCaches;

    std::unique_ptr<OnDemand> m_onDemand;             // rows with fields still to read
    QTimer m_onDemandTimer;
    bool m_onDemandFirstStep = false;                  // its timer's next turn only starts the delay
    bool m_onDemandWaitsToBeShown = false;             // rows came in front: their paint comes first

    int m_firstRows = 0;                               // read from the end: rows read at once
    std::unique_ptr<Behind> m_behind;                  // rows still to read
    QTimer m_behindTimer;
    bool m_behindFirstStep = false;
    bool m_behindWaitsToBeShown = false;               // no step has run, rowsShown may start one
    std::function<void()> m_beforeReadBehind;
    quint64 m_behindGeneration = 0;                    // counts the reads behind: a late word of one is dropped
};
