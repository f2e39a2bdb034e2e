#pragma once

#include "data/DTO_Buchung.h"

#include <QString>

#include <array>

// What the booking summary warns about, from the booking's stored figures:
// a warning mark beside each area (I, V, Z, W) that takes part in the
// booking and gets no input-tax deduction, and one note that says why.
namespace BuchungHinweis {

inline const QString kSteuerfrei = QStringLiteral("Steuerfreier Umsatz ohne Vorsteuerabzug!");
inline const QString kNichtAbzugsfaehig = QStringLiteral("Enthaltene Vorsteuer ist nicht abzugsfähig!");

struct THinweis
{
    std::array<bool, 4> marke{};   // I, V, Z, W
    QString text;                  // empty: no note
};

// A revenue without VAT (counter account 200 and above, amount 0 or more,
// no tax amount, no tax account of a tax-free sale with deduction): the
// areas holding it are marked, note kSteuerfrei. An expense whose tax
// amount is input tax: the areas holding it whose input tax is not
// deductible (the master data's flag for I, V and Z; W always deducts;
// nothing deducts on 939) are marked, and when any is, note
// kNichtAbzugsfaehig. Transfers, opening bookings, taxable sales, expenses
// without tax and fully deductible purchases have neither.
THinweis hinweis(const BuchungDTO &pBuchung);

} // namespace BuchungHinweis
