#pragma once

#include <QObject>
#include <QPointer>

class TClientDataSet;
class TField;

// Connects data-aware controls to a dataset. Passes on the dataset's
// signals while enabled; controls with autoEdit put the dataset into edit
// state when the user starts typing.
class TDataSource : public QObject
{
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);
    explicit TDataSource(TClientDataSet *dataSet, QObject *parent = nullptr);

    TClientDataSet *dataSet() const { return m_dataSet; }
    void setDataSet(TClientDataSet *dataSet);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }

signals:
    // field = nullptr: the record changed as a whole (scroll, open, post ...).
    void dataChanged(TField *field);
    void stateChanged();
    // The dataset is about to post: controls write their pending text.
    void updateData();
    void dataSetChanged();   // another dataset was set

private:
    QPointer<TClientDataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    bool m_enabled = true;
    bool m_autoEdit = true;
};
