#include "bookkeeping/LaufenderSaldo.h"

#include "platform/format/QVRFormat.h"

#include <algorithm>

void TLaufenderSaldo::setzen(std::vector<std::pair<int, double>> pBuchungen)
{
    std::sort(pBuchungen.begin(), pBuchungen.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    m_ids.clear();
    m_summen.clear();
    // Room for the bookings entered next without moving the sums.
    m_ids.reserve(pBuchungen.size() + 256);
    m_summen.reserve(pBuchungen.size() + 256);
    qint64 summe = 0;
    for (const auto &[id, betrag] : pBuchungen) {
        summe += QVRFormat::cents(betrag);
        if (!m_ids.empty() && m_ids.back() == id) {
            m_summen.back() = summe;      // rows of one ID count together, as the database adds them
            continue;
        }
        m_ids.push_back(id);
        m_summen.push_back(summe);
    }
}

void TLaufenderSaldo::leeren()
{
    m_ids.clear();
    m_summen.clear();
}

double TLaufenderSaldo::bis(int pID) const
{
    const auto it = std::upper_bound(m_ids.begin(), m_ids.end(), pID);
    if (it == m_ids.begin())
        return 0.0;
    return QVRFormat::euros(m_summen[size_t(it - m_ids.begin()) - 1]);
}

double TLaufenderSaldo::gesamt() const
{
    return m_summen.empty() ? 0.0 : QVRFormat::euros(m_summen.back());
}

void TLaufenderSaldo::buchen(int pID, double pBetrag)
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), pID);
    const size_t i = size_t(it - m_ids.begin());
    const qint64 vorher = i == 0 ? 0 : m_summen[i - 1];
    qint64 differenz = QVRFormat::cents(pBetrag);
    if (it != m_ids.end() && *it == pID) {
        differenz -= m_summen[i] - vorher;
    } else {
        m_ids.insert(it, pID);
        m_summen.insert(m_summen.begin() + qsizetype(i), vorher);
    }
    for (size_t k = i; k < m_summen.size(); ++k)
        m_summen[k] += differenz;
}

void TLaufenderSaldo::entfernen(int pID)
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), pID);
    if (it == m_ids.end() || *it != pID)
        return;
    const size_t i = size_t(it - m_ids.begin());
    const qint64 betrag = m_summen[i] - (i == 0 ? 0 : m_summen[i - 1]);
    m_ids.erase(it);
    m_summen.erase(m_summen.begin() + qsizetype(i));
    for (size_t k = i; k < m_summen.size(); ++k)
        m_summen[k] -= betrag;
}
