#pragma once

#include "platform/dataset/ClientDataSet.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

#include <functional>

class QKeyEvent;
class QPaintEvent;

namespace DBControls {
// Where data-aware controls report text that does not fit their field
// (shown in a warning box unless replaced, e.g. by tests).
void setErrorHandler(std::function<void(QWidget *control, const QString &message)> handler);
void reportError(QWidget *control, const QString &message);
} // namespace DBControls

// A column of a TDBGrid.
struct TDBGridColumn
{
    QString fieldName;
    QString title;          // empty: the field's displayLabel
    int width = -1;         // pixels; -1: from the field's displayWidth
    bool visible = true;
};

// Source model of a dataset's visible rows: one column per grid column,
// display text from the fields, the sort order stays in the dataset.
class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(QObject *parent = nullptr);

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return m_source; }
    TClientDataSet *dataSet() const;
    void setColumns(const QList<TDBGridColumn> &columns);   // empty: visible fields
    QList<TDBGridColumn> columns() const;
    TField *fieldOfColumn(int column) const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The dataset's cursor may have moved; emitted after the model is up to date.
    void cursorMoved();

private:
    void connectDataSet();
    void resetAll();
    QList<TDBGridColumn> effectiveColumns() const;

    QPointer<TDataSource> m_source;
    QPointer<TClientDataSet> m_connected;
    QList<QMetaObject::Connection> m_connections;
    QList<TDBGridColumn> m_columns;
    QList<TDBGridColumn> m_effective;
    mutable QList<int> m_fieldIndex;        // field position of each effective column, -1 unknown
    bool m_readOnly = true;
};

// Grid over a data source. The current row follows the dataset's cursor and
// clicking a row moves the cursor. Column title clicks are reported, sorting
// is the dataset's business (an index).
class TDBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return m_model->dataSource(); }
    TDataSetModel *dataSetModel() const { return m_model; }
    void setColumns(const QList<TDBGridColumn> &columns);
    QList<TDBGridColumn> columns() const { return m_model->columns(); }
    void setColumnVisible(const QString &fieldName, bool visible);

    // Several rows may be selected (Ctrl/Shift click); the selection as bookmarks.
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multiSelect; }
    QList<TBookmark> selectedBookmarks() const;
    void setReadOnly(bool readOnly);

    // Keeps the grid at least as wide as all its visible columns, so that the
    // window grows rather than hide a column behind the scroll bar.
    void setShowAllColumns(bool on);
    bool showAllColumns() const { return m_showAllColumns; }
    // The width that shows every visible column whole: columns, frame, row
    // header and the vertical scroll bar.
    int allColumnsWidth() const;

signals:
    void titleClick(const QString &fieldName);
    // Before the grid's own key handling; the event arrives ignored, a
    // handler that accepts it keeps the grid from handling the key.
    void keyDown(QKeyEvent *event);
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Tells the dataset that its rows are shown (TClientDataSet::rowsShown).
    void paintEvent(QPaintEvent *event) override;

private:
    void followCursor();
    void applyColumnWidths();

    TDataSetModel *m_model;
    bool m_multiSelect = false;
    bool m_syncing = false;
    bool m_showAllColumns = false;
    int m_topBeforeInsert = -1;
};

// Common part of the single-field controls.
class TFieldDataLink : public QObject
{
    Q_OBJECT
public:
    explicit TFieldDataLink(QWidget *control);
    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return m_source; }
    void setFieldName(const QString &name);
    QString fieldName() const { return m_fieldName; }
    TField *field() const;
    bool editing() const;                // dataset in edit or insert state
    bool canModify() const;              // field writable and dataset editable
    bool startEdit();                    // autoEdit: puts the dataset into edit state
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    std::function<void()> onShow;        // show the current value
    std::function<void()> onWrite;       // write the pending value (may throw)

private:
    void dataChanged(TField *field);
    void write();

    QWidget *m_control;
    QPointer<TDataSource> m_source;
    QString m_fieldName;
    bool m_modified = false;
};

class TDBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    void setDataSource(TDataSource *source) { m_link->setDataSource(source); }
    TDataSource *dataSource() const { return m_link->dataSource(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    QString dataField() const { return m_link->fieldName(); }
    TField *field() const { return m_link->field(); }
    // Writes pending text to the field; false (and reported) when it does not fit.
    bool updateRecord();
    // Text typed and not yet written to the field.
    bool modified() const { return m_link->modified(); }
    // Property of a control that discards the entry: leaving an edit for it writes nothing.
    static constexpr const char *kVerwirft = "qvrVerwirft";

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void show_();
    TFieldDataLink *m_link;
    // The text last refused: writing it again is refused without a second message.
    QString m_abgelehnt;
    bool m_hatAbgelehnt = false;
};

// Editable combo box writing its text to the field.
class TDBComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget *parent = nullptr);
    void setDataSource(TDataSource *source) { m_link->setDataSource(source); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    TField *field() const { return m_link->field(); }

private:
    void show_();
    TFieldDataLink *m_link;
    bool m_showing = false;
};

// Combo box listing listField of the list source; the chosen row's keyField
// value is written to the data field.
class TDBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);
    void setDataSource(TDataSource *source) { m_link->setDataSource(source); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    TField *field() const { return m_link->field(); }
    void setListSource(TDataSource *source);
    void setKeyField(const QString &name) { m_keyField = name; reload(); }
    void setListField(const QString &name) { m_listField = name; reload(); }
    QVariant keyValue() const;
    void reload();                       // re-read the list source

private:
    void show_();
    QPointer<TDataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    TFieldDataLink *m_link;
    bool m_showing = false;
};

class TDBCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget *parent = nullptr);
    void setDataSource(TDataSource *source) { m_link->setDataSource(source); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    TField *field() const { return m_link->field(); }
    // Values for checked / unchecked (Boolean fields use true / false);
    // for other fields the texts, e.g. "1" and "0".
    void setValueChecked(const QString &value) { m_checked = value; show_(); }
    void setValueUnchecked(const QString &value) { m_unchecked = value; show_(); }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

protected:
    void nextCheckState() override;

private:
    void show_();
    TFieldDataLink *m_link;
    QString m_checked = QStringLiteral("True");
    QString m_unchecked = QStringLiteral("False");
    bool m_readOnly = false;
};

class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);
    void setDataSource(TDataSource *source) { m_link->setDataSource(source); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    TField *field() const { return m_link->field(); }

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void show_();
    TFieldDataLink *m_link;
    bool m_showing = false;
};

// Read-only label showing the field's display text.
class TDBText : public QLabel
{
    Q_OBJECT
public:
    explicit TDBText(QWidget *parent = nullptr);
    void setDataSource(TDataSource *source) { m_link->setDataSource(source); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    TField *field() const { return m_link->field(); }

private:
    TFieldDataLink *m_link;
};
