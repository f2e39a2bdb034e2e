#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// The running balance of a cash or bank account in entry order (by booking
// ID) over the amounts of its counted bookings, added in cents: set up in one
// pass, the balance of any row read without adding from the start, one
// booking added or changed by moving the sums after it.
class TLaufenderSaldo
{
public:
    // Booking IDs with their amounts, in any order.
    void setzen(std::vector<std::pair<int, double>> pBuchungen);
    void leeren();

    // The balance up to and including booking pID; for an ID without booking
    // the sum of the bookings with a lower ID.
    double bis(int pID) const;
    double gesamt() const;
    int anzahl() const { return int(m_ids.size()); }

    // Adds booking pID or changes its amount.
    void buchen(int pID, double pBetrag);
    void entfernen(int pID);

private:
    std::vector<int> m_ids;           // ascending
    std::vector<qint64> m_summen;     // cents up to and including m_ids[i]
};
