/*
 * Applies the deduction rule to a loaded booking and writes it as SQL text, where sqlSumme adds up
 * sqlTeil terms weighted through sqlFaktor.
 */
#include "data/Abzugsfaehigkeit.h"

#include "data/DTO_Buchung.h"

#include <QStringList>

namespace Abzugsfaehigkeit {

namespace {
QString spalte(const QString &aBereich, const QString &aAlias)
{
    return aAlias + QStringLiteral(".IS_") + aBereich + QStringLiteral("_ABZUGFAEHIG");
}
} // namespace

double anteil(const BuchungDTO &b)
{
    // Shares 40, 30, 20, 10 with flags 1, 0, 1 give 40 + 20 + 10 = 70.
    return summe<double>({b.IAnteil, b.VAnteil, b.ZAnteil, b.WAnteil}, {b.ISIAbzugfaehig, b.ISVAbzugfaehig, b.ISZAbzugfaehig});
}

QString sqlFaktor(const QString &aBereich, const QString &aAlias)
{
    return QStringLiteral("(CASE WHEN ") + sqlAbzugsfaehig(aBereich, aAlias) + QStringLiteral(" THEN 1 ELSE 0 END)");
}

QString sqlAbzugsfaehig(const QString &aBereich, const QString &aAlias)
{
    return spalte(aBereich, aAlias) + QStringLiteral(" = 1");
}

QString sqlNichtAbzugsfaehig(const QString &aBereich, const QString &aAlias)
{
    const QString s = spalte(aBereich, aAlias);
    // NULL <> 1 is unknown in SQL, so without the IS NULL test a row with a missing flag would
    // match neither condition.
    return QStringLiteral("(") + s + QStringLiteral(" IS NULL OR ") + s + QStringLiteral(" <> 1)");
}

QString sqlTeil(const QString &aBereich, const QString &aWert, const QString &aAlias)
{
    const QString spalte = QStringLiteral("COALESCE(%1.%2_%3, 0)").arg(aAlias, aBereich, aWert);
    // W has no flag column to test, so its value enters unweighted.
    return aBereich == QLatin1String("W") ? spalte : sqlFaktor(aBereich, aAlias) + QStringLiteral(" * ") + spalte;
}

QString sqlSumme(const QString &aWert, const QString &aAlias)
{
    QStringList teile;
    for (const char *b : {"I", "V", "Z", "W"})
        teile << sqlTeil(QLatin1String(b), aWert, aAlias);
    // The outer brackets keep the sum whole inside a larger expression.
    return QLatin1Char('(') + teile.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

} // namespace Abzugsfaehigkeit
