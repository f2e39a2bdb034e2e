#pragma once

#include <QString>

#include <array>
#include <cstddef>

class BuchungDTO;

// The one reading of a booking's deduction flags IS_I_ABZUGFAEHIG,
// IS_V_ABZUGFAEHIG and IS_Z_ABZUGFAEHIG: the area I, V or Z deducts its input
// tax (and charges output tax on its income) exactly when its flag is 1; 0,
// a missing flag (NULL) or any other value does not. W has no flag and always
// deducts. Every sum, list, journal and window reads the flags through here
// (the tax layer through tax/SteuerAufteilung), and so the deductible share
// of a booking, in percent, in cents and in SQL.
namespace Abzugsfaehigkeit {

constexpr bool abzugsfaehig(int aFlag) { return aFlag == 1; }
// 1 or 0, to weigh an area's share or tax with.
constexpr int faktor(int aFlag) { return abzugsfaehig(aFlag) ? 1 : 0; }

// The areas in the order I, V, Z, W (0 .. 3); aFlags are those of I, V and Z.
constexpr bool bereichAbzugsfaehig(std::size_t aBereich, const std::array<int, 3> &aFlags)
{
    return aBereich == 3 || abzugsfaehig(aFlags[aBereich]);
}

// The sum of the values of the areas that deduct (or, aAbzugsfaehig false,
// of those that do not): a booking's deductible share, amount or tax, in
// whatever unit the values have (percent, cents).
template <typename T>
constexpr T summe(const std::array<T, 4> &aWerte, const std::array<int, 3> &aFlags, bool aAbzugsfaehig = true)
{
    T s{};
    for (std::size_t i = 0; i < aWerte.size(); ++i)
        if (bereichAbzugsfaehig(i, aFlags) == aAbzugsfaehig)
            s += aWerte[i];
    return s;
}

// The deductible share of a booking in percent: W always, I, V and Z when flagged.
double anteil(const BuchungDTO &aBuchung);

// aBereich is "I", "V" or "Z"; aAlias the table alias of BUCHUNG.
// "(CASE WHEN B.IS_I_ABZUGFAEHIG = 1 THEN 1 ELSE 0 END)": 1 or 0, never NULL.
QString sqlFaktor(const QString &aBereich, const QString &aAlias = QStringLiteral("B"));
// "B.IS_I_ABZUGFAEHIG = 1"
QString sqlAbzugsfaehig(const QString &aBereich, const QString &aAlias = QStringLiteral("B"));
// "(B.IS_I_ABZUGFAEHIG IS NULL OR B.IS_I_ABZUGFAEHIG <> 1)"
QString sqlNichtAbzugsfaehig(const QString &aBereich, const QString &aAlias = QStringLiteral("B"));

// The deductible part of one area's column <aBereich>_<aWert> ("ANTEIL",
// "STEUER"), a null column counting 0: "COALESCE(B.W_STEUER, 0)" for W,
// "<sqlFaktor I> * COALESCE(B.I_STEUER, 0)" for I, V and Z.
QString sqlTeil(const QString &aBereich, const QString &aWert, const QString &aAlias = QStringLiteral("B"));
// The SQL form of summe: "(<sqlTeil I> + <sqlTeil V> + <sqlTeil Z> + <sqlTeil W>)"
QString sqlSumme(const QString &aWert, const QString &aAlias = QStringLiteral("B"));

} // namespace Abzugsfaehigkeit
