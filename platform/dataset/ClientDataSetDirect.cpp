// Rows read straight from the Firebird client library, and the fields that
// are fetched on demand after them.
#include "platform/dataset/ClientDataSet.h"

#include "platform/dataset/ClientDataSetRows.h"
#include "platform/dataset/FirebirdCursor.h"

#include <QHash>
#include <QMetaObject>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <system_error>
#include <utility>
#include <iterator>

using ClientDataSetRows::notFound;
using ClientDataSetRows::setNullBit;

namespace {

constexpr int kRowsPerStep = 2000;         // one idle step of the background read of later fields
constexpr int kFirstStepDelayMs = 100;     // lets the rows be painted first (without a view to say so)
constexpr int kBlockRows = 64;             // a row read on demand comes with as many neighbours
constexpr qint64 kRangeSpread = 4;         // keys this close (per row) are asked as a range, not as a list
constexpr int kBlocksBeforeAll = 64;       // then the remaining rows are read at once
constexpr size_t kReadAheadRows = 4000;    // a row this close ahead of the background read waits for it
constexpr int kReadAheadStep = 256;
const QString kAlias = QStringLiteral("QVR_ZEILEN");

bool plainName(const QString &name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return identifier.match(name).hasMatch();
}

} // namespace

std::vector<TClientDataSet::DirectColumn> TClientDataSet::directColumns(const TFirebirdCursor &cursor,
                                                                        const std::vector<int> &fields) const
{
    const QStringList names = columnNames(cursor.columnNames());
    using Kind = TFirebirdCursor::Kind;
    using Path = DirectColumn::Path;
    std::vector<DirectColumn> read;
    for (int fi : fields) {
        const TField *f = m_fields[size_t(fi)].get();
        int col = -1;
        for (int k = 0; k < names.size(); ++k)
            if (names[k].compare(f->fieldName(), Qt::CaseInsensitive) == 0)
                col = k;
        if (col < 0)
            throw EDatabaseError(notFound(f->fieldName()));
        const Kind kind = cursor.kind(col);
        Path path = Path::Other;
        switch (f->dataType()) {
        case TFieldType::Integer:
            path = kind == Kind::Integer ? Path::Integer : Path::Other;
            break;
        case TFieldType::Float:
        case TFieldType::BCD:
            path = (kind == Kind::Integer || kind == Kind::Decimal || kind == Kind::Float) ? Path::Number : Path::Other;
            break;
        case TFieldType::Date:
            path = kind == Kind::Date ? Path::Day : Path::Other;
            break;
        case TFieldType::String:
        case TFieldType::Memo:
            path = kind == Kind::Text ? Path::Text : Path::Other;
            break;
        default:
            break;
        }
        read.push_back({fi, col, path, m_layout->cellSlots[size_t(fi)], f});
    }
    return read;
}

void TClientDataSet::readDirect(const TFirebirdCursor &cursor, const std::vector<DirectColumn> &columns,
                                RowValues &values) const
{
    using Path = DirectColumn::Path;
    for (const DirectColumn &c : columns) {
        if (cursor.isNull(c.column))
            continue;
        switch (c.path) {
        case Path::Integer:
            values.word(c.slot) = quint64(cursor.integer(c.column));
            break;
        case Path::Number:
            values.word(c.slot) = std::bit_cast<quint64>(cursor.number(c.column));
            break;
        case Path::Day:
            values.word(c.slot) = std::bit_cast<quint64>(cursor.dayNumber(c.column));
            break;
        case Path::Text:
            values.text(c.slot) = cursor.text(c.column);
            break;
        case Path::Other:
            setCell(values, c.field, c.f->convert(cursor.variant(c.column)));
            continue;
        }
        setNullBit(values.words, c.field, false);
    }
}

namespace {

std::vector<int> dataFields(const std::vector<std::unique_ptr<TField>> &fields)
{
    std::vector<int> data;
    for (const auto &f : fields)
        if (f->fieldKind() == TFieldKind::Data)
            data.push_back(f->index());
    return data;
}

} // namespace

// The rows read straight from the database client library; false when the
// query is for the driver (see TFirebirdCursor). Persistent fields of a query
// without parameters may be read from the end or in two parts.
bool TClientDataSet::fetchRowsDirect(TSQLQuery &query)
{
    if (!m_persistentFields)
        return readAllDirect(query, true, m_records);
    if (!query.hasParams() && fetchRowsLeavingOnDemand(query))
        return true;
    buildLayout();
    resolveSortKeys();
    const QString order = query.hasParams() ? QString() : orderFromEnd();
    if (!order.isEmpty()) {
        if (auto snapshot = TFirebirdSnapshot::begin(query.database())) {
            auto cursor = std::make_unique<TFirebirdCursor>(query.database());
            bool opened = false;
            try {
                opened = cursor->open(QStringLiteral("SELECT * FROM (%1) %2%3").arg(query.sqlText(), kAlias, order),
                                      snapshot);
            } catch (const EDatabaseError &) {
                // the statement does not take the form: read as it is
            }
            if (opened) {
                const std::vector<DirectColumn> columns = directColumns(*cursor, dataFields(m_fields));
                if (!appendDirectRows(*cursor, columns, nullptr, m_records, m_firstRows))
                    keepBehind(std::move(cursor), columns, query.database(), snapshot,
                               QStringLiteral("SELECT * FROM (%1) %2").arg(query.sqlText(), kAlias));
                return true;
            }
        }
    }
    return readAllDirect(query, false, m_records);
}

// Every row of the query appended to out, read in a read-only transaction of
// its own, so that a lookup writes nothing to the database; with
// pFieldsFromColumns the fields are made from the result's columns first.
// False, with out as it was, when the driver is to read: the connection has
// a write transaction open (whose changes the read must see), the statement
// is not of the kinds read here, or the engine refuses it (the driver then
// reports the fault as it always has).
bool TClientDataSet::readAllDirect(TSQLQuery &query, bool pFieldsFromColumns,
                                   std::vector<std::unique_ptr<Record>> &out)
{
    std::vector<std::unique_ptr<Record>> rows;
    try {
        QVariantList values;
        const QString text = query.boundText(values);
        TFirebirdCursor cursor(query.database());
        if (!cursor.open(text, values))
            return false;
        if (pFieldsFromColumns) {
            const std::optional<QSqlRecord> columns = cursor.record();
            if (!columns)
                return false;
            fieldsFromColumns(*columns, true);
            buildLayout();
        }
        appendDirectRows(cursor, directColumns(cursor, dataFields(m_fields)), nullptr, rows);
    } catch (const EDatabaseError &) {
        return false;
    }
    std::move(rows.begin(), rows.end(), std::back_inserter(out));
    return true;
}

// The ORDER BY that reads the rows in the reverse of the index's order (the
// sort keys resolved), or empty when every row is to be read at once.
QString TClientDataSet::orderFromEnd() const
{
    if (m_firstRows <= 0 || m_filtered || m_sortKeys.empty())
        return {};
    QStringList keys;
    for (const auto &[field, descending] : m_sortKeys) {
        const TField *f = m_fields[size_t(field)].get();
        const TFieldType t = f->dataType();
        // the database orders numbers, dates and nulls as the index does; texts it may not
        if (f->fieldKind() != TFieldKind::Data || !plainName(f->fieldName())
            || !(t == TFieldType::Integer || t == TFieldType::Date || t == TFieldType::Float || t == TFieldType::BCD))
            return {};
        keys.append(QStringLiteral("%1.%2 %3").arg(kAlias, f->fieldName(),
                                                   descending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
    }
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

// The rows after the first ones are read on a thread of their own, from
// shortly after the first ones are shown, and go in front of the view
// together once the last is read.
// Where the rows have integer keys the rest is read by a statement of its own
// in the same snapshot (unordered: the database walks no index), passing over
// the rows read first; else the first cursor reads on.
void TClientDataSet::keepBehind(std::unique_ptr<TFirebirdCursor> cursor, const std::vector<DirectColumn> &columns,
                                const QSqlDatabase &db, std::shared_ptr<TFirebirdSnapshot> snapshot,
                                const QString &unordered)
{
    // the natural order follows the index from here on
    std::reverse(m_records.begin(), m_records.end());
    m_behind = std::make_unique<Behind>();
    ++m_behindGeneration;
    m_behind->cursor = std::move(cursor);
    m_behind->columns = columns;
    m_behind->keyFields = integerKeyFields();
    // a row without its key could not be told from the others
    const auto ohneSchluessel = [this](const std::unique_ptr<Record> &r) {
        return keyMissing(r->values, m_behind->keyFields);
    };
    if (snapshot && !m_behind->keyFields.empty() && std::none_of(m_records.begin(), m_records.end(), ohneSchluessel)) {
        m_behind->unordered = unordered;
        m_behind->db = db;
        m_behind->snapshot = std::move(snapshot);
        m_behind->firstKeys.reserve(qsizetype(m_records.size()));
        for (const auto &r : m_records)
            m_behind->firstKeys.insert(r->values.keyOf(*m_layout, m_behind->keyFields));
    }
    m_behindTimer.setSingleShot(true);
    m_behindTimer.callOnTimeout(this, &TClientDataSet::behindStep, Qt::UniqueConnection);
    firstStepAfterTheLoop(m_behindTimer, m_behindFirstStep);
    m_behindWaitsToBeShown = true;
}

// The fields that find a row, when they are all integer fields of the data.
std::vector<int> TClientDataSet::integerKeyFields() const
{
    const std::vector<int> keys = keyFieldIndexes();
    for (int k : keys) {
        const TField *f = m_fields[size_t(k)].get();
        if (f->fieldKind() != TFieldKind::Data || f->dataType() != TFieldType::Integer)
            return {};
    }
    return keys;
}

// A key field is null.
bool TClientDataSet::keyMissing(const RowValues &values, const std::vector<int> &keys)
{
    return std::any_of(keys.begin(), keys.end(), [&](int k) { return ClientDataSetRows::nullBit(values.words, k); });
}

void TClientDataSet::rowsShown()
{
    if (m_onDemand && m_onDemandWaitsToBeShown) {
        // the rows behind are painted: their later fields from the next turn
        m_onDemandWaitsToBeShown = false;
        m_onDemandTimer.start(0);
    }
    if (!m_behind || !m_behindWaitsToBeShown)
        return;
    // from now on, beside the rest of the paint (without a thread to be had
    // from the event loop's next turn)
    m_behindWaitsToBeShown = false;
    m_behindFirstStep = false;
    m_behindTimer.stop();
    if (!startBehindThread())
        m_behindTimer.start(0);
}

// A background read's first step comes kFirstStepDelayMs after the event
// loop next turns, not after the read: a caller that goes on working after
// the open (a window adding its sums) would find the step due before the
// rows read at once are painted.
void TClientDataSet::firstStepAfterTheLoop(QTimer &timer, bool &firstStep)
{
    firstStep = true;
    timer.start(0);
}

// True when this turn of the timer only started the first step's delay.
bool TClientDataSet::firstStepDelayed(QTimer &timer, bool &firstStep)
{
    if (!firstStep)
        return false;
    firstStep = false;
    timer.start(kFirstStepDelayMs);
    return true;
}

// The rest in the database's own order, instead of the first cursor; false
// (the first cursor reading on) when the statement does not take the form.
// Both cursor objects stay in b, to go with it where they were made.
bool TClientDataSet::readBehindUnordered(Behind &b) const
{
    const QString unordered = std::exchange(b.unordered, QString());
    if (!b.unorderedCursor)
        return false;
    TFirebirdCursor &cursor = *b.unorderedCursor;
    try {
        if (!cursor.open(unordered, b.snapshot))
            return false;
    } catch (const EDatabaseError &) {
        return false;
    }
    std::vector<int> fields;
    for (const DirectColumn &c : b.columns)
        fields.push_back(c.field);
    b.columns = directColumns(cursor, fields);
    b.cursor->close();
    std::swap(b.cursor, b.unorderedCursor);
    b.reversed = false;
    return true;
}

// Reads the rows behind here, on from where a read stopped; once the last
// is read they all go in front of the view.
void TClientDataSet::readBehind()
{
    prepareBehindRead();
    openBehindRead(*m_behind);
    if (readBehindRows(*m_behind))
        behindEnded();
}

// What the read of the rows behind takes from the dataset, taken here: the
// form of the rows, the index, and the cursor of the statement to open
// (made where the connection is; it runs in the rows' snapshot).
void TClientDataSet::prepareBehindRead()
{
    Behind &b = *m_behind;
    if (!b.unordered.isEmpty() && !b.unorderedCursor)
        b.unorderedCursor = std::make_unique<TFirebirdCursor>(b.db);
    b.withLater = !m_onDemand;
    b.sortKeys = m_sortKeys;
}

// The statement the rows behind come from, opened in the rows' snapshot,
// and the form of the rows it gives. Runs on the reader's thread too.
void TClientDataSet::openBehindRead(Behind &b) const
{
    if (!b.unordered.isEmpty())
        readBehindUnordered(b);
}

// Reads the cursor's rows into b.rows until it has no more (true) or the
// read is stopped. Touches nothing of the dataset but what stays while the
// rows are read behind: it runs on the reader's thread too.
bool TClientDataSet::readBehindRows(Behind &b) const
{
    const RowValues empty = newValues(b.withLater);
    const auto firstRow = [&b, this](const RowValues &values) {
        return !keyMissing(values, b.keyFields) && b.firstKeys.contains(values.keyOf(*m_layout, b.keyFields));
    };
    std::unique_ptr<Record> r;
    while (!b.stop.load(std::memory_order_relaxed)) {
        if (!b.cursor->next())
            return true;
        if (!r)
            r = std::make_unique<Record>();
        r->values = empty;
        readDirect(*b.cursor, b.columns, r->values);
        // the unordered read passes over the rows read first
        if (!b.reversed && firstRow(r->values))
            continue;
        b.rows.push_back(std::move(r));
    }
    return false;
}

// Puts the rows read behind in the index's order where that needs no more
// than their numbers (as the index has them when the read began): reversed
// from the end, or sorted after the unordered read. Runs on the reader's
// thread too, like readBehindRows; texts and others are left to behindEnded.
void TClientDataSet::sortBehindRows(Behind &b) const
{
    if (b.inOrder)
        return;
    if (b.reversed) {
        std::reverse(b.rows.begin(), b.rows.end());
        b.inOrder = true;
        return;
    }
    // numbers only: their comparison reads no more than the row's words
    for (const auto &[field, descending] : b.sortKeys) {
        const Layout::Slot slot = m_layout->cellSlots[size_t(field)];
        if (slot.later || !(slot.kind == Layout::Int || slot.kind == Layout::Real || slot.kind == Layout::Bool))
            return;
    }
    const auto less = [&](const std::unique_ptr<Record> &x, const std::unique_ptr<Record> &y) {
        for (const auto &[field, descending] : b.sortKeys)
            if (const int c = compareCells(*x, *y, field, false); c != 0)
                return descending ? c > 0 : c < 0;
        return false;
    };
    if (!std::is_sorted(b.rows.begin(), b.rows.end(), less))
        std::stable_sort(b.rows.begin(), b.rows.end(), less);
    b.inOrder = true;
}

// The read behind on a thread of its own.
void TClientDataSet::startBehindRead()
{
    if (!startBehindThread()) {
        // no thread to be had: the rows are read here
        readBehind();
    }
}

// True when the read behind runs on its thread, or has run there.
bool TClientDataSet::startBehindThread()
{
    Behind &b = *m_behind;
    if (b.started)
        return true;
    prepareBehindRead();
    const auto lesen = [this, &b, generation = m_behindGeneration, before = m_beforeReadBehind] {
        if (before)
            before();
        try {
            if (!b.stop.load())
                openBehindRead(b);
            b.ended = readBehindRows(b);
            if (b.ended)
                sortBehindRows(b);
        } catch (...) {
            // left to the readers of all rows, which report it where it matters
        }
        if (!b.stop.load())
            QMetaObject::invokeMethod(this, [this, generation] { behindReadDone(generation); },
                                      Qt::QueuedConnection);
    };
    try {
        b.reader = std::thread(lesen);
    } catch (const std::system_error &) {
        return false;
    }
    b.started = true;
    return true;
}

bool TClientDataSet::readingBehind() const
{
    return m_behind && m_behind->started;
}

void TClientDataSet::behindReadDone(quint64 generation)
{
    if (!m_behind || generation != m_behindGeneration || !m_behind->reader.joinable())
        return;
    m_behind->reader.join();
    if (m_behind->ended)
        behindEnded();
}

void TClientDataSet::registerOnDemand(Record &rec, OnDemand &od) const
{
    rec.pending = int(od.pending.size());
    od.pending.push_back(&rec);
    ++od.left;
    if (!od.slotOfKey.isEmpty())
        od.slotOfKey.insert(od.keyOf(rec.values, *m_layout), rec.pending);
}

// Every row behind is read: they go in front of the view.
void TClientDataSet::behindEnded()
{
    m_behindTimer.stop();
    sortBehindRows(*m_behind);
    std::vector<std::unique_ptr<Record>> rows = std::move(m_behind->rows);
    const bool inOrder = m_behind->inOrder;
    m_behind.reset();                 // closes the cursor
    for (auto &r : rows) {
        r->id = m_nextId++;
        if (m_onDemand)
            registerOnDemand(*r, *m_onDemand);
    }
    if (!inOrder) {
        const auto less = [this](const std::unique_ptr<Record> &x, const std::unique_ptr<Record> &y) {
            return rowLess(x.get(), y.get());
        };
        if (!std::is_sorted(rows.begin(), rows.end(), less))
            std::stable_sort(rows.begin(), rows.end(), less);
    }
    takeBehind(std::move(rows));
    endOnDemandWhenDone();
    if (m_onDemand) {
        pendingInViewOrder();
        // The later fields are read once the rows are painted (a view says
        // so, see rowsShown), not in the turn that paints them; without a
        // view shortly after.
        m_onDemandWaitsToBeShown = true;
        m_onDemandTimer.start(kFirstStepDelayMs);
    }
}

// The rows still to complete, numbered in the view's order: the background
// read of their later fields, in the database's own order, then meets them
// in turn as after a read at once, and a row's neighbours are those shown
// beside it.
void TClientDataSet::pendingInViewOrder()
{
    OnDemand &od = *m_onDemand;
    std::vector<Record *> pending;
    pending.reserve(od.left);
    std::vector<bool> placed(od.pending.size(), false);
    const auto place = [&](Record *r) {
        placed[size_t(r->pending)] = true;
        r->pending = int(pending.size());
        pending.push_back(r);
    };
    for (Record *r : m_view)
        if (r->pending >= 0 && !placed[size_t(r->pending)])
            place(r);
    for (size_t s = 0; s < od.pending.size(); ++s)
        if (od.pending[s] && !placed[s])
            place(od.pending[s]);
    od.pending = std::move(pending);
    od.expected = 0;
    od.slotOfKey.clear();
}

void TClientDataSet::behindStep()
{
    if (!m_behind || firstStepDelayed(m_behindTimer, m_behindFirstStep))
        return;
    m_behindWaitsToBeShown = false;
    try {
        startBehindRead();
    } catch (const EDatabaseError &) {
        // Left to the readers of all rows, which report it where it matters.
    }
}

// Whatever needs every row waits for the read behind, or reads here.
void TClientDataSet::readAllRows()
{
    if (!m_behind)
        return;
    if (m_behind->reader.joinable()) {
        m_behind->reader.join();
        if (m_behind->ended) {
            behindEnded();
            return;
        }
    }
    readBehind();
}

// The rows read behind, in the view's order: in front of the view.
void TClientDataSet::takeBehind(std::vector<std::unique_ptr<Record>> rows)
{
    if (rows.empty())
        return;
    std::vector<Record *> ahead;
    ahead.reserve(rows.size());
    for (auto &r : rows) {
        calcRecord(*r);
        ahead.push_back(r.get());
    }
    const auto less = [this](const Record *a, const Record *b) { return rowLess(a, b); };
    const bool inOrder = std::is_sorted(ahead.begin(), ahead.end(), less)
                         && (m_view.empty() || !less(m_view.front(), ahead.back()));
    m_records.insert(m_records.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    ++m_revision;
    if (!inOrder) {
        // The database ordered them otherwise: the view is built again.
        const Record *keep = (m_cur >= 0 && m_cur < int(m_view.size())) ? m_view[size_t(m_cur)] : nullptr;
        rebuildView(keep);
        m_bof = m_cur <= 0;
        m_eof = m_view.empty();
        notifyReset();
        notifyScroll();
        return;
    }
    const int count = int(ahead.size());
    const bool tell = m_disableCount == 0;
    if (tell)
        emit rowsAboutToBePrepended(count);
    else
        m_pendingReset = true;
    m_view.insert(m_view.begin(), ahead.begin(), ahead.end());
    if (m_cur >= 0)
        m_cur += count;
    m_bof = m_bof && m_cur <= 0;
    if (tell)
        emit rowsPrepended(count);
}

// Up to maxRows (all with -1) rows of the cursor as stored rows, appended
// to out; true when the cursor has no more. With pOnDemand the rows lack
// their second part and are listed there as still to complete.
bool TClientDataSet::appendDirectRows(TFirebirdCursor &cursor, const std::vector<DirectColumn> &columns,
                                      OnDemand *pOnDemand, std::vector<std::unique_ptr<Record>> &out, int maxRows)
{
    const RowValues empty = newValues(!pOnDemand);
    for (int n = 0; maxRows < 0 || n < maxRows; ++n) {
        if (!cursor.next())
            return true;
        auto r = std::make_unique<Record>();
        r->values = empty;
        readDirect(cursor, columns, r->values);
        r->id = m_nextId++;
        if (pOnDemand)
            registerOnDemand(*r, *pOnDemand);
        out.push_back(std::move(r));
    }
    return false;
}

// Reads every row without its fields fetched on demand, in a snapshot that
// stays until those are read too. False (nothing read) when no field is to
// wait, the key is not of integers, or the statement does not take the form.
bool TClientDataSet::fetchRowsLeavingOnDemand(TSQLQuery &query)
{
    if (std::none_of(m_fields.begin(), m_fields.end(), [](const auto &f) {
            return f->fetchOnDemand() && f->fieldKind() == TFieldKind::Data;
        }))
        return false;
    const std::vector<int> keys = keyFieldIndexes();
    if (keys.empty())
        return false;
    std::vector<bool> always(m_fields.size(), false);
    for (int k : keys) {
        const TField *f = m_fields[size_t(k)].get();
        if (f->fieldKind() != TFieldKind::Data || f->dataType() != TFieldType::Integer || !plainName(f->fieldName()))
            return false;
        always[size_t(k)] = true;
    }
    resolveSortKeys();
    for (const auto &[field, descending] : m_sortKeys)
        always[size_t(field)] = true;
    for (const auto &f : m_fields)
        if (f->fieldKind() == TFieldKind::Lookup)
            for (int k : fieldIndexes(f->keyFields()))
                always[size_t(k)] = true;

    std::vector<bool> wait(m_fields.size(), false);
    std::vector<int> now, later;
    QStringList nowNames, laterNames, keyNames;
    for (const auto &f : m_fields) {
        if (f->fieldKind() != TFieldKind::Data)
            continue;
        if (!plainName(f->fieldName()))
            return false;
        const int fi = f->index();
        // a blob, and a text that may be one, comes with the rows: the
        // cursor reading them later could not take it
        wait[size_t(fi)] = f->fetchOnDemand() && !always[size_t(fi)] && f->dataType() != TFieldType::Blob
                           && f->dataType() != TFieldType::Memo;
        (wait[size_t(fi)] ? later : now).push_back(fi);
        (wait[size_t(fi)] ? laterNames : nowNames).append(f->fieldName());
    }
    if (later.empty())
        return false;
    for (int k : keys)
        keyNames.append(m_fields[size_t(k)]->fieldName());

    auto snapshot = TFirebirdSnapshot::begin(query.database());
    if (!snapshot)
        return false;
    const QString sql = query.sqlText();
    const QString order = orderFromEnd();
    auto cursor = std::make_unique<TFirebirdCursor>(query.database());
    try {
        if (!cursor->open(
                QStringLiteral("SELECT %1 FROM (%2) %3%4").arg(nowNames.join(QStringLiteral(", ")), sql, kAlias, order),
                snapshot))
            return false;
    } catch (const EDatabaseError &) {
        return false;                 // the whole statement reports its own fault
    }
    buildLayout(wait);
    const std::vector<DirectColumn> columns = directColumns(*cursor, now);
    auto onDemand = std::make_unique<OnDemand>();
    onDemand->db = query.database();
    onDemand->snapshot = std::move(snapshot);
    onDemand->sql = sql;
    onDemand->keyFields = keys;
    onDemand->fields = later;
    onDemand->fieldList = laterNames.join(QStringLiteral(", "));
    onDemand->keyList = keyNames.join(QStringLiteral(", "));

    const bool ended = appendDirectRows(*cursor, columns, onDemand.get(), m_records, order.isEmpty() ? -1 : m_firstRows);
    if (!ended)
        keepBehind(std::move(cursor), columns, query.database(), onDemand->snapshot,
                   QStringLiteral("SELECT %1 FROM (%2) %3").arg(nowNames.join(QStringLiteral(", ")), sql, kAlias));
    if (onDemand->left == 0 && ended)
        return true;
    m_onDemand = std::move(onDemand);
    // The rest is read in steps while the event loop is idle, from shortly
    // after the rows are shown.
    m_onDemandTimer.setSingleShot(true);
    m_onDemandTimer.callOnTimeout(this, &TClientDataSet::onDemandStep, Qt::UniqueConnection);
    firstStepAfterTheLoop(m_onDemandTimer, m_onDemandFirstStep);
    return true;
}

qsizetype TClientDataSet::rowsToComplete() const
{
    return m_onDemand ? qsizetype(m_onDemand->left) : 0;
}

bool TClientDataSet::onDemandIn(const std::vector<int> &fieldIndexes) const
{
    if (!m_onDemand)
        return false;
    for (int fi : fieldIndexes)
        if (m_layout->cellSlots[size_t(fi)].later)
            return true;
    return false;
}

// The row is complete: it leaves the list of rows still to read.
void TClientDataSet::takeOnDemand(Record &rec)
{
    if (!m_onDemand || rec.pending < 0)
        return;
    m_onDemand->pending[size_t(rec.pending)] = nullptr;
    rec.pending = -1;
    --m_onDemand->left;
}

void TClientDataSet::endOnDemandWhenDone()
{
    if (m_onDemand && m_onDemand->left == 0 && !m_behind) {
        m_onDemandTimer.stop();
        m_onDemand.reset();          // ends the snapshot
    }
}

// The row and its pending neighbours in the order of the first read, in one
// statement by their keys in the rows' snapshot: the key field in which they
// differ as a list, the others equal.
void TClientDataSet::completeRow(Record &rec)
{
    OnDemand &od = *m_onDemand;
    const size_t keyCount = od.keyFields.size();
    auto keyValue = [&](const Record &r, size_t k) {
        return qint64(r.values.word(m_layout->cellSlots[size_t(od.keyFields[k])]));
    };
    std::vector<Record *> near;
    const int at = rec.pending;
    for (int d = 1; int(near.size()) < kBlockRows && (at - d >= 0 || at + d < int(od.pending.size())); ++d)
        for (const int s : {at - d, at + d})
            if (s >= 0 && s < int(od.pending.size()) && od.pending[size_t(s)])
                near.push_back(od.pending[size_t(s)]);
    auto sameBut = [&](const Record &r, size_t varying) {
        for (size_t k = 0; k < keyCount; ++k)
            if (k != varying && keyValue(r, k) != keyValue(rec, k))
                return false;
        return true;
    };
    size_t varying = 0;
    qsizetype best = -1;
    for (size_t k = 0; k < keyCount; ++k) {
        const qsizetype n = std::count_if(near.begin(), near.end(), [&](const Record *r) { return sameBut(*r, k); });
        if (n > best) {
            best = n;
            varying = k;
        }
    }
    QHash<qint64, Record *> block{{keyValue(rec, varying), &rec}};
    for (Record *r : near)
        if (int(block.size()) < kBlockRows && sameBut(*r, varying))
            block.insert(keyValue(*r, varying), r);

    QString where;
    for (size_t k = 0; k < keyCount; ++k)
        if (k != varying)
            where += QStringLiteral(" AND %1.%2 = %3")
                         .arg(kAlias, m_fields[size_t(od.keyFields[k])]->fieldName(), QString::number(keyValue(rec, k)));
    // Neighbours' keys lie close together as a rule: the engine plans a range
    // at once, a list of keys one index lookup each (some milliseconds); the
    // range's rows outside the block are passed over below.
    const auto [kleinster, groesster] = std::minmax_element(block.keyBegin(), block.keyEnd());
    const QString keyName = m_fields[size_t(od.keyFields[varying])]->fieldName();
    if (*groesster - *kleinster < kRangeSpread * qint64(block.size())) {
        where = QStringLiteral(" WHERE %1.%2 BETWEEN %3 AND %4")
                    .arg(kAlias, keyName, QString::number(*kleinster), QString::number(*groesster))
                + where;
    } else {
        QStringList values;
        for (auto it = block.cbegin(); it != block.cend(); ++it)
            values.append(QString::number(it.key()));
        where = QStringLiteral(" WHERE %1.%2 IN (%3)").arg(kAlias, keyName, values.join(QLatin1Char(','))) + where;
    }

    TFirebirdCursor cursor(od.db);
    if (!cursor.open(QStringLiteral("SELECT %1, %2 FROM (%3) %4%5").arg(od.keyList, od.fieldList, od.sql, kAlias, where),
                     od.snapshot))
        throw EDatabaseError(QStringLiteral("Die Zeile kann nicht vollständig gelesen werden"));
    const std::vector<DirectColumn> columns = directColumns(cursor, od.fields);
    while (cursor.next()) {
        if (cursor.isNull(int(varying)))
            continue;
        Record *r = block.value(cursor.integer(int(varying)));
        if (!r || r->pending < 0)
            continue;
        bool same = true;
        for (size_t k = 0; k < keyCount; ++k)
            same = same && !cursor.isNull(int(k)) && cursor.integer(int(k)) == keyValue(*r, k);
        if (!same)
            continue;
        r->values.makeLater(*m_layout);
        readDirect(cursor, columns, r->values);
        takeOnDemand(*r);
    }
    if (rec.pending >= 0)
        throw EDatabaseError(QStringLiteral("Die Zeile ist in der Datenbank nicht mehr vorhanden"));
}

// Reads up to maxRows (all with -1) further rows of the background read and
// completes the rows they belong to.
void TClientDataSet::readOnDemandRows(int maxRows)
{
    OnDemand &od = *m_onDemand;
    if (od.rowsDone)
        return;
    if (!od.rows) {
        od.rows = std::make_unique<TFirebirdCursor>(od.db);
        if (!od.rows->open(QStringLiteral("SELECT %1, %2 FROM (%3) %4").arg(od.keyList, od.fieldList, od.sql, kAlias),
                           od.snapshot)) {
            od.rows.reset();
            od.rowsDone = true;
            return;
        }
        od.rowColumns = directColumns(*od.rows, od.fields);
    }
    TFirebirdCursor &rows = *od.rows;
    const size_t keyCount = od.keyFields.size();
    for (int n = 0; maxRows < 0 || n < maxRows; ++n) {
        if (od.left == 0 || !rows.next()) {
            od.rows.reset();
            od.rowsDone = true;
            return;
        }
        QByteArray key;
        bool nullKey = false;
        for (size_t i = 0; i < keyCount; ++i) {
            nullKey = nullKey || rows.isNull(int(i));
            const qint64 v = rows.integer(int(i));
            key.append(reinterpret_cast<const char *>(&v), sizeof v);
        }
        if (nullKey)
            continue;
        // As a rule the rows come in the order of the first read.
        while (od.expected < od.pending.size() && !od.pending[od.expected])
            ++od.expected;
        Record *rec = nullptr;
        if (od.expected < od.pending.size() && od.keyOf(od.pending[od.expected]->values, *m_layout) == key) {
            rec = od.pending[od.expected++];
        } else {
            if (od.slotOfKey.isEmpty())
                for (size_t s = 0; s < od.pending.size(); ++s)
                    if (od.pending[s])
                        od.slotOfKey.insert(od.keyOf(od.pending[s]->values, *m_layout), int(s));
            const auto it = od.slotOfKey.constFind(key);
            if (it != od.slotOfKey.cend())
                rec = od.pending[size_t(*it)];
        }
        if (!rec)
            continue;               // completed already, or not a row of ours
        rec->values.makeLater(*m_layout);
        readDirect(rows, od.rowColumns, rec->values);
        takeOnDemand(*rec);
    }
}

void TClientDataSet::onDemandStep()
{
    if (!m_onDemand || firstStepDelayed(m_onDemandTimer, m_onDemandFirstStep))
        return;
    if (m_behind) {
        // the rows first
        m_onDemandTimer.start(kFirstStepDelayMs);
        return;
    }
    m_onDemandWaitsToBeShown = false;
    try {
        readOnDemandRows(kRowsPerStep);
    } catch (const EDatabaseError &) {
        // Left to the rows' own reads, which report it where it matters.
        m_onDemand->rows.reset();
        m_onDemand->rowsDone = true;
    }
    if (m_onDemand->left > 0 && !m_onDemand->rowsDone)
        m_onDemandTimer.start(0);
    endOnDemandWhenDone();
}

void TClientDataSet::completeAll()
{
    readAllRows();
    if (!m_onDemand)
        return;
    readOnDemandRows(-1);
    // Rows the read did not meet.
    for (size_t s = 0; m_onDemand && s < m_onDemand->pending.size(); ++s)
        if (Record *rec = m_onDemand->pending[s])
            completeRow(*rec);
    endOnDemandWhenDone();
}

void TClientDataSet::ensureComplete(const Record &rec) const
{
    if (rec.pending < 0 || !m_onDemand)
        return;
    auto *self = const_cast<TClientDataSet *>(this);
    OnDemand &od = *self->m_onDemand;
    // Just ahead of the background read: that reads on to it.
    // (not while rows are still read from the end: the background read
    // starts once they are all there)
    if (!m_behind && !od.rowsDone && size_t(rec.pending) >= od.expected
        && size_t(rec.pending) - od.expected < kReadAheadRows) {
        while (rec.pending >= 0 && !od.rowsDone)
            self->readOnDemandRows(kReadAheadStep);
    }
    if (rec.pending >= 0) {
        if (++od.blocks > kBlocksBeforeAll) {
            self->completeAll();
            return;
        }
        self->completeRow(const_cast<Record &>(rec));
    }
    self->endOnDemandWhenDone();
}
