#pragma once

// The row storage of TClientDataSet, shared by its source files.

#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FirebirdCursor.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Where each field keeps its value in a row.
struct TClientDataSet::Layout
{
    enum Kind : quint8 { None, Int, Real, Bool, Text, Other };
    struct Slot
    {
        Kind kind = None;
        // Kept in the row's second part, which is read on demand after the
        // row (numbers and texts only).
        bool later = false;
        int index = -1;                 // into words (after the null bits), texts or others
    };
    std::vector<Slot> cellSlots;        // one per field
    int nullWords = 0;
    int numbers = 0;
    int texts = 0;
    int others = 0;
    int laterNumbers = 0;
    int laterTexts = 0;
};

// The values of one row in the slots of the dataset's layout.
struct TClientDataSet::RowValues
{
    struct Later
    {
        std::vector<quint64> words;
        std::vector<QString> texts;
    };
    using Slot = Layout::Slot;

    std::vector<quint64> words;       // null bits of all fields, then numbers, dates and Booleans
    std::vector<QString> texts;
    std::vector<QVariant> others;     // blobs
    std::unique_ptr<Later> later;     // the second part; none until it is read

    RowValues() = default;
    RowValues(const RowValues &o)
        : words(o.words), texts(o.texts), others(o.others), later(o.later ? std::make_unique<Later>(*o.later) : nullptr)
    {
    }
    RowValues &operator=(const RowValues &o)
    {
        if (this != &o) {
            words = o.words;
            texts = o.texts;
            others = o.others;
            later = o.later ? std::make_unique<Later>(*o.later) : nullptr;
        }
        return *this;
    }
    RowValues(RowValues &&) = default;
    RowValues &operator=(RowValues &&) = default;

    // A slot of the second part reads as zero or empty while that is not there
    // (its null bit is set then); writing to it needs the part (makeLater).
    quint64 word(const Slot &s) const
    {
        if (!s.later)
            return words[size_t(s.index)];
        return later ? later->words[size_t(s.index)] : 0;
    }
    quint64 &word(const Slot &s) { return s.later ? later->words[size_t(s.index)] : words[size_t(s.index)]; }
    const QString &text(const Slot &s) const
    {
        static const QString none;
        if (!s.later)
            return texts[size_t(s.index)];
        return later ? later->texts[size_t(s.index)] : none;
    }
    QString &text(const Slot &s) { return s.later ? later->texts[size_t(s.index)] : texts[size_t(s.index)]; }
    // The values of integer key fields as one byte string.
    QByteArray keyOf(const Layout &layout, const std::vector<int> &keyFields) const
    {
        QByteArray key;
        for (int k : keyFields) {
            const qint64 v = qint64(word(layout.cellSlots[size_t(k)]));
            key.append(reinterpret_cast<const char *>(&v), sizeof v);
        }
        return key;
    }
    void makeLater(const Layout &layout)
    {
        if (later || (layout.laterNumbers == 0 && layout.laterTexts == 0))
            return;
        later = std::make_unique<Later>();
        later->words.assign(size_t(layout.laterNumbers), 0);
        later->texts.resize(size_t(layout.laterTexts));
    }
};

struct TClientDataSet::Record
{
    Record() = default;
    // A copy (the edit buffer) carries the values, not the original ones.
    Record(const Record &other) : id(other.id), status(other.status), values(other.values) {}
    Record &operator=(const Record &) = delete;

    TBookmark id = 0;
    TUpdateStatus status = TUpdateStatus::Unmodified;
    int pending = -1;                 // >= 0: the second part of its values is still to be read
    RowValues values;
    // The values as read or last applied, once they differ from values; null
    // while the row is unchanged (and for new rows).
    std::unique_ptr<RowValues> original;
};

struct TClientDataSet::DirectColumn
{
    enum class Path { Integer, Number, Day, Text, Other };
    int field;
    int column;
    Path path;
    Layout::Slot slot;
    const TField *f;
};

// What is left to read of the fields fetched on demand.
struct TClientDataSet::OnDemand
{
    QSqlDatabase db;
    std::shared_ptr<TFirebirdSnapshot> snapshot;   // the database as the rows were read
    QString sql;                                   // the provider's statement
    std::vector<int> keyFields;                    // integer fields that find a row
    std::vector<int> fields;                       // the fields read on demand
    QString fieldList;                             // their names, "A, B, ..."
    QString keyList;
    std::vector<Record *> pending;                 // rows still to complete, by Record::pending
    size_t left = 0;                               // of them not yet complete
    size_t expected = 0;                           // where the background read should meet its next row
    QHash<QByteArray, int> slotOfKey;              // built when it does not
    std::unique_ptr<TFirebirdCursor> rows;         // the background read of every row
    std::vector<DirectColumn> rowColumns;
    bool rowsDone = false;
    int blocks = 0;                                // rows read on demand with their neighbours

    QByteArray keyOf(const RowValues &values, const Layout &layout) const { return values.keyOf(layout, keyFields); }
};

// The rows still to read of a dataset read from the end.
struct TClientDataSet::Behind
{
    std::unique_ptr<TFirebirdCursor> cursor;       // in the rows' snapshot
    std::vector<DirectColumn> columns;
    bool reversed = true;                          // the cursor reads in the reverse of the index's order
    // Set while the cursor is the one of the first rows and the rows have
    // integer keys: the rest is read by this statement in the database's own
    // order, which walks no index, passing over the rows read first.
    QString unordered;
    // made on the dataset's thread, opened on the reader's; then the first
    // cursor, closed, waits here to go with the rest
    std::unique_ptr<TFirebirdCursor> unorderedCursor;
    QSqlDatabase db;
    std::shared_ptr<TFirebirdSnapshot> snapshot;
    std::vector<int> keyFields;
    QSet<QByteArray> firstKeys;
    std::vector<std::unique_ptr<Record>> rows;     // read, not yet in the view
    bool withLater = true;                         // the rows hold their later fields too
    std::vector<std::pair<int, bool>> sortKeys;    // the index's fields as the read began
    bool inOrder = false;                          // rows are in the index's order

    // The read on a thread of its own. While it runs it alone uses the
    // cursors, unordered, the columns, reversed, rows and inOrder (the engine
    // takes one call of an attachment at a time); ended is read after the
    // join. The cursor objects are made and destroyed on the dataset's thread.
    std::thread reader;
    std::atomic<bool> stop = false;
    bool started = false;
    bool ended = false;                            // the cursor has no more rows

    Behind() = default;
    Behind(const Behind &) = delete;
    Behind &operator=(const Behind &) = delete;
    ~Behind()
    {
        stop = true;
        if (reader.joinable())
            reader.join();
    }
};

namespace ClientDataSetRows {

inline bool nullBit(const std::vector<quint64> &words, int fieldIndex)
{
    return (words[size_t(fieldIndex >> 6)] >> (fieldIndex & 63)) & 1u;
}

inline void setNullBit(std::vector<quint64> &words, int fieldIndex, bool isNull)
{
    const quint64 mask = quint64(1) << (fieldIndex & 63);
    if (isNull)
        words[size_t(fieldIndex >> 6)] |= mask;
    else
        words[size_t(fieldIndex >> 6)] &= ~mask;
}

inline QString notFound(const QString &name)
{
    return QStringLiteral("Feld '%1' nicht gefunden").arg(name);
}

} // namespace ClientDataSetRows
