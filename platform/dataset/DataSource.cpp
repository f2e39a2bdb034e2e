/*
 * Relays a dataset's signals to attached controls, folding resets and scrolls into a dataChanged
 * with no field. The stored connection handles let a switch to another dataset cut the links to
 * the old one first. Each relay tests m_enabled when it fires, so disabling needs no disconnect.
 */
#include "platform/dataset/DataSource.h"

#include "platform/dataset/ClientDataSet.h"

TDataSource::TDataSource(QObject *parent) : QObject(parent) {}

TDataSource::TDataSource(TClientDataSet *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

void TDataSource::setDataSet(TClientDataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        auto whole = [this] {
            if (m_enabled)
                emit dataChanged(nullptr);
        };
        m_connections << connect(dataSet, &TClientDataSet::reset, this, whole)
                      << connect(dataSet, &TClientDataSet::scrolled, this, whole)
                      << connect(dataSet, &TClientDataSet::fieldChanged, this, [this](TField *f) {
                             if (m_enabled)
                                 emit dataChanged(f);
                         })
                      << connect(dataSet, &TClientDataSet::stateChanged, this, [this] {
                             if (m_enabled)
                                 emit stateChanged();
                         })
                      << connect(dataSet, &TClientDataSet::updateRecord, this, [this] {
                             if (m_enabled)
                                 emit updateData();
                         })
                      << connect(dataSet, &QObject::destroyed, this, [this] { m_connections.clear(); });
    }
    // Sent even while disabled or when the dataset is now null, so controls drop what they showed
    // of the previous one.
    emit dataSetChanged();
    emit dataChanged(nullptr);
}

void TDataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    // Set before the signals, so that slots asking enabled() see the new state.
    m_enabled = enabled;
    emit dataChanged(nullptr);
    emit stateChanged();
}
