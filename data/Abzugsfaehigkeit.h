#pragma once

#include <QString>

// The one reading of a booking's deduction flags IS_I_ABZUGFAEHIG,
// IS_V_ABZUGFAEHIG and IS_Z_ABZUGFAEHIG: the area I, V or Z deducts its input
// tax (and charges output tax on its income) exactly when its flag is 1; 0,
// a missing flag (NULL) or any other value does not. W has no flag and always
// deducts. Every sum, list, journal and window reads the flags through here
// (the tax layer through tax/SteuerAufteilung).
namespace Abzugsfaehigkeit {

constexpr bool abzugsfaehig(int aFlag) { return aFlag == 1; }
// 1 or 0, to weigh an area's share or tax with.
constexpr int faktor(int aFlag) { return abzugsfaehig(aFlag) ? 1 : 0; }

// aBereich is "I", "V" or "Z"; aAlias the table alias of BUCHUNG.
// "(CASE WHEN B.IS_I_ABZUGFAEHIG = 1 THEN 1 ELSE 0 END)": 1 or 0, never NULL.
QString sqlFaktor(const QString &aBereich, const QString &aAlias = QStringLiteral("B"));
// "B.IS_I_ABZUGFAEHIG = 1"
QString sqlAbzugsfaehig(const QString &aBereich, const QString &aAlias = QStringLiteral("B"));
// "(B.IS_I_ABZUGFAEHIG IS NULL OR B.IS_I_ABZUGFAEHIG <> 1)"
QString sqlNichtAbzugsfaehig(const QString &aBereich, const QString &aAlias = QStringLiteral("B"));

} // namespace Abzugsfaehigkeit
