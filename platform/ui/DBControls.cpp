/*
 * Couples Qt widgets to a dataset: a table model and grid show its rows, and the other controls
 * show or edit one field each. Source signals reach TFieldDataLink, which has the control refresh
 * itself through onShow; entries go back by startEdit() and a write to the field. A modified flag
 * in the link keeps a refresh from replacing text not yet written. In the grid, m_syncing stops
 * the view's cursor and the dataset's cursor from driving each other in a circle. Dataset errors
 * caught in the controls go to reportError(), while those raised in TFieldDataLink::write() travel
 * on to its caller.
 */
#include "platform/ui/DBControls.h"

#include "platform/ui/GanzAuswahl.h"
#include "platform/ui/ShownText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

std::function<void(QWidget *, const QString &)> &errorHandler()
{
    // Being local, the handler is built at first use, whatever order the program's static objects
    // are set up in.
    static std::function<void(QWidget *, const QString &)> handler;
    return handler;
}

// Compares a list key with a field value across types. Two nulls match, but null and 0 do not.
// Numbers of different types compare by value, so an int 5 equals a 64-bit 5. As soon as one side
// is a string the texts decide: "5" matches 5, "05" does not.
bool sameKey(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && bn;
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    if (okA && okB && a.metaType().id() != QMetaType::QString && b.metaType().id() != QMetaType::QString)
        return da == db;
    return a.toString() == b.toString();
}

} // namespace

void DBControls::setErrorHandler(std::function<void(QWidget *, const QString &)> handler)
{
    errorHandler() = std::move(handler);
}

void DBControls::reportError(QWidget *control, const QString &message)
{
    // An empty handler, the state before setErrorHandler() is called, leads to the message box
    // below.
    if (errorHandler()) {
        errorHandler()(control, message);
        return;
    }
    QMessageBox::warning(control ? control->window() : nullptr, QStringLiteral("Fehler"), message);
}

// --- model ---------------------------------------------------------------------

TDataSetModel::TDataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

void TDataSetModel::setDataSource(TDataSource *source)
{
    // Without this the former source would still trigger connectDataSet() here.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &TDataSource::dataSetChanged, this, &TDataSetModel::connectDataSet);
    // Called directly, since no signal announces a dataset the source already had.
    connectDataSet();
}

TClientDataSet *TDataSetModel::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void TDataSetModel::connectDataSet()
{
    // The handles are kept so that exactly the connections to the former dataset are cut.
    // Otherwise its rows would go on being announced as rows of this model.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_connected = dataSet();
    if (TClientDataSet *ds = m_connected) {
        // A model reset makes the views lose their current row, so cursorMoved follows it and the
        // grid selects the dataset's row again.
        m_connections << connect(ds, &TClientDataSet::reset, this, [this] {
            resetAll();
            emit cursorMoved();
        });
        m_connections << connect(ds, &TClientDataSet::scrolled, this, &TDataSetModel::cursorMoved);
        // Qt wants insertions bracketed: begin before the rows exist, end afterwards. A count of 3
        // announces rows 0 to 2.
        m_connections << connect(ds, &TClientDataSet::rowsAboutToBePrepended, this,
                                 [this](int count) { beginInsertRows(QModelIndex(), 0, count - 1); });
        m_connections << connect(ds, &TClientDataSet::rowsPrepended, this, [this] { endInsertRows(); });
        m_connections << connect(ds, &TClientDataSet::rowChanged, this, [this](int row) {
            // A row outside the current view has no index to report and is passed over.
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    resetAll();
}

void TDataSetModel::resetAll()
{
    // The columns change between begin and end, so no view sees old column counts with new fields.
    // The remembered field positions belong to the old columns and go with them.
    beginResetModel();
    m_effective = effectiveColumns();
    m_fieldIndex.clear();
    endResetModel();
}

void TDataSetModel::setColumns(const QList<TDBGridColumn> &columns)
{
    m_columns = columns;
    resetAll();
}

QList<TDBGridColumn> TDataSetModel::columns() const
{
    // Without columns of its own the model hands out the automatic ones, which gives
    // setColumnVisible() a list to start from.
    return m_columns.isEmpty() ? m_effective : m_columns;
}

// Yields the columns really shown; a model column number is an index into this list. Columns that
// were set take precedence, less the hidden ones. Otherwise there is one column for each visible
// field of the dataset, and none without a dataset.
QList<TDBGridColumn> TDataSetModel::effectiveColumns() const
{
    QList<TDBGridColumn> out;
    TClientDataSet *ds = dataSet();
    if (!m_columns.isEmpty()) {
        for (const TDBGridColumn &c : m_columns)
            if (c.visible)
                out.append(c);
        return out;
    }
    if (!ds)
        return out;
    for (TField *f : ds->fields())
        if (f->visible()) {
            TDBGridColumn c;
            c.fieldName = f->fieldName();
            out.append(c);
        }
    return out;
}

TField *TDataSetModel::fieldOfColumn(int column) const
{
    TClientDataSet *ds = dataSet();
    if (!ds || column < 0 || column >= m_effective.size())
        return nullptr;
    // The field's position is kept per column and checked by name, so a
    // painted cell costs no search; fields change only while the dataset is closed.
    const QString &name = m_effective[column].fieldName;
    // After resetAll() the list is empty; it is filled with -1, meaning not looked up yet.
    if (m_fieldIndex.size() != m_effective.size())
        m_fieldIndex = QList<int>(m_effective.size(), -1);
    const int known = m_fieldIndex[column];
    // A remembered position 4 counts only while field 4 still bears the column's name; otherwise
    // the search below finds the field anew.
    if (known >= 0 && known < ds->fieldCount()) {
        TField *f = ds->field(known);
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    TField *f = ds->findField(name);
    m_fieldIndex[column] = f ? f->index() : -1;
    return f;
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    // The rows of a flat table have no children, and Qt expects 0 for them.
    if (parent.isValid())
        return 0;
    TClientDataSet *ds = dataSet();
    return ds && ds->active() ? ds->viewRowCount() : 0;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_effective.size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    TClientDataSet *ds = dataSet();
    TField *f = fieldOfColumn(index.column());
    if (!ds || !f || !index.isValid())
        return QVariant();
    switch (role) {
    // The editor starts from the same text as the cell shows, and setData() hands the edited text
    // to the field's setText().
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ds->displayTextAt(index.row(), f->index());
    case Qt::TextAlignmentRole:
        if (f->isNumeric())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QVariant();
    if (section < 0 || section >= m_effective.size())
        return QVariant();
    // A title set for the column comes first, then the field's label, and the bare field name when
    // the dataset has no such field.
    if (!m_effective[section].title.isEmpty())
        return ShownText::lines(m_effective[section].title);
    TField *f = fieldOfColumn(section);
    return ShownText::lines(f ? f->displayLabel() : m_effective[section].fieldName);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    TField *f = fieldOfColumn(index.column());
    // Lookup fields and read-only fields stay closed to the editor even in a writable grid.
    if (!m_readOnly && f && !f->readOnly() && f->fieldKind() != TFieldKind::Lookup)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TClientDataSet *ds = dataSet();
    TField *f = fieldOfColumn(index.column());
    if (role != Qt::EditRole || !ds || !f || m_readOnly)
        return false;
    try {
        // edit() works on the dataset's current row, so the cursor has to be on the edited cell's
        // row first. The move itself may throw, which is why it stands inside the try block.
        if (ds->currentRow() != index.row())
            ds->setCurrentRow(index.row());
        ds->edit();
        f->setText(value.toString());
    } catch (const EDatabaseError &e) {
        DBControls::reportError(nullptr, e.message());
        return false;
    }
    return true;
}

// --- grid ----------------------------------------------------------------------

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), m_model(new TDataSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // rows as tight as the classic grids: a line of text and a thin margin
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Listeners get the field name rather than the section, which would shift when a column is
        // hidden.
        if (TField *f = m_model->fieldOfColumn(section))
            emit titleClick(f->fieldName());
    });
    connect(m_model, &TDataSetModel::cursorMoved, this, &TDBGrid::followCursor);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDBGrid::applyColumnWidths);
    // Rows put in front keep the shown ones where they are.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int) {
        // Remembers the topmost shown row, or -1 in an empty grid, before the row numbers shift.
        m_topBeforeInsert = first == 0 ? rowAt(0) : -1;
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (first != 0 || m_topBeforeInsert < 0)
            return;
        // Brings the scroll range up to date first; with the old range the target row could lie
        // beyond its end.
        updateGeometries();
        // With row 3 on top and 50 rows put in front, last is 49 and the old top row is now 3 + 49
        // + 1 = 53.
        scrollTo(m_model->index(m_topBeforeInsert + last + 1, qMax(0, currentIndex().column())),
                 QAbstractItemView::PositionAtTop);
        m_topBeforeInsert = -1;
    });
}

void TDBGrid::setDataSource(TDataSource *source)
{
    m_model->setDataSource(source);
    // Setting the source resets the model without emitting cursorMoved, so the current row has to
    // be selected here. setColumns() does the same for the same reason.
    followCursor();
}

void TDBGrid::setColumns(const QList<TDBGridColumn> &columns)
{
    m_model->setColumns(columns);
    followCursor();
}

void TDBGrid::setColumnVisible(const QString &fieldName, bool visible)
{
    // When the columns were automatic, this list becomes the grid's own from here on, with hidden
    // ones kept in it so that they can be shown again. Showing a field not in the list appends it
    // at the end; hiding an unknown one adds nothing.
    QList<TDBGridColumn> cols = m_model->columns();
    bool found = false;
    for (TDBGridColumn &c : cols)
        if (c.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) {
            c.visible = visible;
            found = true;
        }
    if (!found && visible) {
        TDBGridColumn c;
        c.fieldName = fieldName;
        cols.append(c);
    }
    setColumns(cols);
}

void TDBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<TBookmark> TDBGrid::selectedBookmarks() const
{
    QList<TBookmark> out;
    TClientDataSet *ds = m_model->dataSet();
    if (!ds || !selectionModel())
        return out;
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.append(i.row());
    // The selection model promises no order, so the rows are sorted to return the bookmarks from
    // top to bottom.
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        out.append(ds->bookmarkAt(r));
    return out;
}

void TDBGrid::setReadOnly(bool readOnly)
{
    // Both settings are needed: the triggers decide what opens an editor, the model's flags decide
    // which cells allow one.
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

void TDBGrid::followCursor()
{
    TClientDataSet *ds = m_model->dataSet();
    // While currentChanged() is moving the dataset, the resulting cursorMoved ends here, as the
    // view already stands on the new row.
    if (m_syncing || !ds || !selectionModel())
        return;
    m_syncing = true;
    const int row = ds->active() ? ds->currentRow() : -1;
    if (row >= 0 && row < m_model->rowCount()) {
        const int col = qMax(0, currentIndex().column());
        // The column stays where the user had it, limited to the last one. Without columns the
        // number becomes -1 and the index invalid, so nothing is selected.
        const QModelIndex idx = m_model->index(row, qMin(col, m_model->columnCount() - 1));
        if (idx.isValid()) {
            // In a multiple selection, moving to a row already selected must only move the cursor;
            // selecting it anew would drop the other rows.
            if (m_multiSelect && selectionModel()->isRowSelected(row, QModelIndex()))
                selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
            else
                selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollTo(idx);
        }
    } else {
        selectionModel()->clearCurrentIndex();
    }
    m_syncing = false;
}

void TDBGrid::applyColumnWidths()
{
    const QList<TDBGridColumn> cols = m_model->columns();
    // Counts shown columns only, because the model numbers them that way: with A shown, B hidden
    // and C shown, C is column 1.
    int visibleIndex = 0;
    const int charWidth = fontMetrics().averageCharWidth();
    // digits are wider than the average letter: dates and numbers are measured by them
    const int digitWidth = std::max(charWidth, fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const QFontMetrics titleMetrics(horizontalHeader()->font());
    const int titleMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    // the margins the item view leaves on either side of a cell's text, and the grid line
    const int cellMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    for (const TDBGridColumn &c : cols) {
        if (!c.visible)
            continue;
        int width = c.width;
        TField *f = m_model->fieldOfColumn(visibleIndex);
        // A negative width asks for a computed one. A numeric field with display width 8 and a
        // label of 12 characters gets 12 digit widths plus 10 pixels, so 94 at 7 pixels a digit.
        // At most 60 characters are counted, and 10 when the field is missing.
        if (width < 0) {
            const int chars = f ? qMax(f->displayWidth(), int(f->displayLabel().size())) : 10;
            width = qMin(chars, 60) * (f && !f->isText() ? digitWidth : charWidth) + 10;
        }
        // a date is shown whole ("20.01.2015", not "20.01.2…"), also in a column given a width
        if (f && (f->dataType() == TFieldType::Date || f->dataType() == TFieldType::DateTime)) {
            // The zeros stand for digits, to measure the room the longest date text needs in the
            // grid's font.
            const QString muster = f->dataType() == TFieldType::Date ? QStringLiteral("00.00.0000")
                                                                      : QStringLiteral("00.00.0000 00:00:00");
            width = qMax(width, fontMetrics().horizontalAdvance(muster) + cellMargin);
        }
        // every column shows its whole title, also one given a width
        const QString title = m_model->headerData(visibleIndex, Qt::Horizontal, Qt::DisplayRole).toString();
        // A title may have several lines, and the widest of them sets the width.
        for (const QString &line : title.split(QLatin1Char('\n')))
            width = qMax(width, titleMetrics.horizontalAdvance(line) + titleMargin);
        setColumnWidth(visibleIndex, width);
        ++visibleIndex;
    }
    // The minimum width was computed from the old columns and has to follow the new widths.
    if (m_showAllColumns)
        setMinimumWidth(allColumnsWidth());
}

void TDBGrid::setShowAllColumns(bool on)
{
    m_showAllColumns = on;
    setMinimumWidth(on ? allColumnsWidth() : 0);
}

int TDBGrid::allColumnsWidth() const
{
    // Room for the vertical scroll bar is counted even while it is hidden, so its appearance does
    // not cover the last column.
    int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (!verticalHeader()->isHidden())
        width += verticalHeader()->sizeHint().width();
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (!horizontalHeader()->isSectionHidden(column))
            width += columnWidth(column);
    return width;
}

void TDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    TClientDataSet *ds = m_model->dataSet();
    // Leaves out changes made by followCursor() itself, and moves within a row, which do not
    // concern the dataset.
    if (m_syncing || !ds || !ds->active() || !current.isValid() || current.row() == ds->currentRow())
        return;
    m_syncing = true;
    try {
        ds->setCurrentRow(current.row());
    } catch (const EDatabaseError &e) {
        DBControls::reportError(this, e.message());
    }
    // Has to be cleared before followCursor() below, which returns at once while the flag is set.
    m_syncing = false;
    if (ds->currentRow() != current.row())
        followCursor();   // the dataset did not go there (e.g. a failed post)
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    // A key event arrives accepted. Clearing that first makes the flag tell whether a keyDown
    // listener took the key; if none did, the event is accepted again and takes the table's normal
    // way.
    event->ignore();
    emit keyDown(event);
    if (event->isAccepted())
        return;
    event->accept();
    QTableView::keyPressEvent(event);
}

void TDBGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Comes after the painting, so the cells on view have already been fetched through data().
    if (TClientDataSet *ds = m_model->dataSet())
        ds->rowsShown();
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double click on the empty area below the rows opens nothing.
    if (indexAt(event->position().toPoint()).isValid())
        emit rowDoubleClicked();
}

// --- field link ----------------------------------------------------------------

TFieldDataLink::TFieldDataLink(QWidget *control) : QObject(control), m_control(control) {}

void TFieldDataLink::setDataSource(TDataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &TDataSource::dataChanged, this, &TFieldDataLink::dataChanged);
        connect(source, &TDataSource::stateChanged, this, [this] {
            // Once the dataset has left editing, by post or cancel, pending text no longer belongs
            // to an open edit. Dropping the flag first lets onShow() put the field's value in its
            // place.
            if (!editing())
                m_modified = false;
            if (onShow)
                onShow();
        });
        // Through this signal pending text reaches the field when the source asks for outstanding
        // entries.
        connect(source, &TDataSource::updateData, this, &TFieldDataLink::write);
        // A null field stands for the whole record, so the control refreshes whatever field it
        // shows.
        connect(source, &TDataSource::dataSetChanged, this, [this] { dataChanged(nullptr); });
    }
    dataChanged(nullptr);
}

void TFieldDataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    // Text still pending was meant for the former field and must not be written to the new one.
    m_modified = false;
    dataChanged(nullptr);
}

TField *TFieldDataLink::field() const
{
    if (!m_source || !m_source->dataSet() || m_fieldName.isEmpty())
        return nullptr;
    // Looked up by name at each call, so no pointer to a field of an earlier dataset is kept.
    return m_source->dataSet()->findField(m_fieldName);
}

bool TFieldDataLink::editing() const
{
    TClientDataSet *ds = m_source ? m_source->dataSet() : nullptr;
    return ds && (ds->state() == TDataSetState::Edit || ds->state() == TDataSetState::Insert);
}

bool TFieldDataLink::canModify() const
{
    TField *f = field();
    // The source needs no null test of its own, since field() returns null without one.
    return f && !f->readOnly() && f->fieldKind() != TFieldKind::Lookup && m_source->dataSet()->active();
}

bool TFieldDataLink::startEdit()
{
    if (!canModify())
        return false;
    // A dataset already in edit or insert state accepts the entry even with autoEdit off; that
    // setting only governs whether typing may start an edit.
    if (editing())
        return true;
    if (!m_source->autoEdit())
        return false;
    try {
        m_source->dataSet()->edit();
    } catch (const EDatabaseError &e) {
        DBControls::reportError(m_control, e.message());
        return false;
    }
    // The state is asked again rather than assumed, as edit() may return without having changed
    // it.
    return editing();
}

void TFieldDataLink::dataChanged(TField *f)
{
    // A change of another field leaves this control, and its pending text, alone.
    if (f && f != field())
        return;
    // A new value of the field (written by the program or by this control)
    // replaces text still pending in the control.
    m_modified = false;
    if (onShow)
        onShow();
}

void TFieldDataLink::write()
{
    if (!m_modified || !onWrite || !field())
        return;
    onWrite();   // errors reach the one who posts
    // Reached only when onWrite() did not throw; a refused text thus keeps what onWrite() left in
    // the flag.
    m_modified = false;
}

// --- edit ----------------------------------------------------------------------

TDBEdit::TDBEdit(QWidget *parent) : QLineEdit(parent), m_link(new TFieldDataLink(this))
{
    // a number or a date is typed over, not appended to
    new TGanzAuswahl(this, [this] {
        const TField *f = m_link->field();
        return f && (f->isNumeric() || f->dataType() == TFieldType::Date || f->dataType() == TFieldType::DateTime);
    });
    m_link->onShow = [this] { show_(); };
    m_link->onWrite = [this] {
        if (TField *f = m_link->field()) {
            // The text is copied because setting the field can refresh this control and replace
            // what was typed. If the field refuses, flag and text are put back, so the user can
            // correct the entry, and the error goes on to updateRecord() or whoever posts.
            const QString t = text();
            m_link->setModified(false);
            try {
                f->setText(t);
            } catch (...) {
                m_link->setModified(true);
                setText(t);
                throw;
            }
        }
    };
    connect(this, &QLineEdit::textEdited, this, [this] {
        const QString typed = text();
        // The text has changed, so a refusal of it is worth a new message.
        m_hatAbgelehnt = false;
        // When the field may not be changed, its own value replaces the typed text at once.
        if (!m_link->startEdit()) {
            show_();
            return;
        }
        if (text() != typed)
            setText(typed);   // starting the edit showed the field's value
        // Set only after the edit has started: show_() does nothing while it is set, and
        // updateRecord() would take the text as pending.
        m_link->setModified(true);
        // the column takes no more: say so instead of swallowing keys unseen
        if (maxLength() < 32767 && typed.size() >= maxLength())
            QToolTip::showText(mapToGlobal(QPoint(0, height())),
                               QStringLiteral("Höchstens %1 Zeichen").arg(maxLength()), this);
    });
}

void TDBEdit::show_()
{
    // Pending text outranks the field's value until it is written or dropped.
    if (m_link->modified())
        return;
    TField *f = m_link->field();
    if (!f) {
        clear();
        return;
    }
    // A size of 0 gives no limit, and the control's present one stays.
    if (f->dataType() == TFieldType::String && f->size() > 0)
        setMaxLength(f->size());
    // The editing form of the value appears only while the user can work on it here; otherwise the
    // formatted one is shown.
    setText(hasFocus() && m_link->editing() ? f->editText() : f->displayText());
}

// Writes pending text and tells whether the control is free of refused input; with nothing pending
// it returns true. After a refusal the text stays pending, so each later call tries it again.
bool TDBEdit::updateRecord()
{
    if (!m_link->modified())
        return true;
    try {
        m_link->onWrite();
    } catch (const EDatabaseError &e) {
        // a refusal is said once for the text typed, not again each time it is written
        if (!(m_hatAbgelehnt && text() == m_abgelehnt))
            DBControls::reportError(this, e.message());
        // Remembered for the next attempt: leaving the field twice with the same wrong date brings
        // one message, a different wrong date brings another.
        m_abgelehnt = text();
        m_hatAbgelehnt = true;
        return false;
    }
    m_hatAbgelehnt = false;
    return true;
}

void TDBEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // An edit may already be open when the control gets the focus, so the value changes to its
    // editing form here.
    if (!m_link->modified() && m_link->editing())
        show_();
}

void TDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // left for a button that discards the entry: nothing to write or refuse
    if (QWidget *neu = QApplication::focusWidget(); neu && neu->property(kVerwirft).toBool())
        return;
    // After a successful write the formatted value replaces the editing form; a refused text stays
    // visible for correction.
    if (updateRecord())
        show_();
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    // The first Escape takes back only the text typed here and leaves the dataset's edit open.
    // With nothing pending the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && m_link->modified()) {
        m_link->setModified(false);
        show_();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- combo box -------------------------------------------------------------------

TDBComboBox::TDBComboBox(QWidget *parent) : QComboBox(parent), m_link(new TFieldDataLink(this))
{
    setEditable(true);
    m_link->onShow = [this] { show_(); };
    m_link->onWrite = [this] {
        if (TField *f = m_link->field())
            f->setText(currentText());
    };
    connect(this, &QComboBox::currentTextChanged, this, [this] {
        // Set while show_() fills the box; without it, merely showing a value would count as an
        // entry and start an edit.
        if (m_showing)
            return;
        if (!m_link->startEdit()) {
            show_();
            return;
        }
        m_link->setModified(true);
        try {
            m_link->onWrite();
            m_link->setModified(false);
        } catch (const EDatabaseError &e) {
            DBControls::reportError(this, e.message());
        }
    });
}

void TDBComboBox::show_()
{
    if (m_link->modified())
        return;
    m_showing = true;
    TField *f = m_link->field();
    const QString t = f ? f->displayText() : QString();
    // findText() compares exactly, including case. A value missing from the list is shown as free
    // text and not added to it.
    const int i = findText(t);
    if (i >= 0)
        setCurrentIndex(i);
    else
        setEditText(t);
    m_showing = false;
}

// --- lookup combo box ----------------------------------------------------------------

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : QComboBox(parent), m_link(new TFieldDataLink(this))
{
    m_link->onShow = [this] { show_(); };
    // Qt emits activated for a choice by the user, not for setCurrentIndex(), so showing a value
    // writes nothing. The choice goes to the field at once, which is why this control sets no
    // onWrite.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (m_showing)
            return;
        if (!m_link->startEdit()) {
            show_();
            return;
        }
        try {
            // The index comes with the signal, so the choice holds even if starting the edit has
            // set the box back to the old value. The field exists here, since startEdit() fails
            // without one.
            m_link->field()->setAsVariant(itemData(index));
        } catch (const EDatabaseError &e) {
            DBControls::reportError(this, e.message());
            show_();
        }
    });
}

void TDBLookupComboBox::setListSource(TDataSource *source)
{
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source)
        connect(source, &TDataSource::dataChanged, this, [this](TField *f) {
            // Only a change of the whole record rebuilds the list; a single field's change does
            // not.
            if (!f)
                reload();
        });
    reload();
}

void TDBLookupComboBox::reload()
{
    m_showing = true;
    clear();
    TClientDataSet *list = m_listSource ? m_listSource->dataSet() : nullptr;
    if (list && list->active()) {
        TField *key = list->findField(m_keyField);
        // Without a list field the key itself is shown. Each item carries the shown text as its
        // label and the key as its data, which keyValue() and show_() read.
        TField *text = list->findField(m_listField.isEmpty() ? m_keyField : m_listField);
        if (key && text)
            for (int r = 0; r < list->recordCount(); ++r)
                addItem(list->displayTextAt(r, text->index()), list->valueAt(r, key->index()));
    }
    m_showing = false;
    // Clearing the list lost the choice, so the field's key is looked up in the new items.
    show_();
}

QVariant TDBLookupComboBox::keyValue() const
{
    return currentIndex() >= 0 ? itemData(currentIndex()) : QVariant();
}

void TDBLookupComboBox::show_()
{
    m_showing = true;
    TField *f = m_link->field();
    // Stays -1 for a null field or a key that is not in the list, and the box then shows no
    // choice. Among equal keys the first item wins.
    int found = -1;
    if (f && !f->isNull()) {
        const QVariant v = f->asVariant();
        for (int i = 0; i < count() && found < 0; ++i)
            if (sameKey(itemData(i), v))
                found = i;
    }
    setCurrentIndex(found);
    m_showing = false;
}

// --- check box -------------------------------------------------------------------

TDBCheckBox::TDBCheckBox(QWidget *parent) : QCheckBox(parent), m_link(new TFieldDataLink(this))
{
    m_link->onShow = [this] { show_(); };
}

void TDBCheckBox::show_()
{
    TField *f = m_link->field();
    bool on = false;
    if (f && !f->isNull()) {
        // A field of another type holds one of two texts. Only the checked text, in any case, sets
        // the box; null and every other text leave it clear.
        if (f->dataType() == TFieldType::Boolean)
            on = f->asBoolean();
        else
            on = f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    }
    setChecked(on);
}

// Replaces Qt's own toggling on a click. The box is not switched here directly: the opposite value
// goes to the field and show_() reads it back, so a refused write leaves the box showing what the
// field holds.
void TDBCheckBox::nextCheckState()
{
    if (m_readOnly || !m_link->startEdit())
        return;
    // Taken after startEdit(), whose refresh may have changed the box to the field's present
    // value.
    const bool on = !isChecked();
    TField *f = m_link->field();
    try {
        if (f->dataType() == TFieldType::Boolean)
            f->setAsBoolean(on);
        else
            f->setAsString(on ? m_checked : m_unchecked);
    } catch (const EDatabaseError &e) {
        DBControls::reportError(this, e.message());
    }
    show_();
}

// --- memo ----------------------------------------------------------------------

TDBMemo::TDBMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(new TFieldDataLink(this))
{
    m_link->onShow = [this] { show_(); };
    m_link->onWrite = [this] {
        if (TField *f = m_link->field())
            f->setText(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when the program sets the text, and that must not start an edit.
        if (m_showing)
            return;
        if (!m_link->startEdit()) {
            show_();
            return;
        }
        m_link->setModified(true);
    });
}

void TDBMemo::show_()
{
    if (m_link->modified())
        return;
    m_showing = true;
    TField *f = m_link->field();
    const QString t = f ? f->asString() : QString();
    // setPlainText() resets the cursor and the undo history, so an unchanged text is left alone.
    if (toPlainText() != t)
        setPlainText(t);
    m_showing = false;
}

void TDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Without pending text, leaving the memo must not touch the field.
    if (!m_link->modified())
        return;
    try {
        m_link->onWrite();
        // Skipped when onWrite() throws, so this handler does not mark a refused text as written.
        m_link->setModified(false);
    } catch (const EDatabaseError &e) {
        DBControls::reportError(this, e.message());
    }
}

// --- label -----------------------------------------------------------------------

TDBText::TDBText(QWidget *parent) : QLabel(parent), m_link(new TFieldDataLink(this))
{
    // The label only shows its field. With no onWrite set, the link's write() returns without
    // doing anything.
    m_link->onShow = [this] {
        TField *f = m_link->field();
        setText(f ? f->displayText() : QString());
    };
}
